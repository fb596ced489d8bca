/*
 * Holds at most one driver object, made by a registry entry, and mirrors its port name and
 * configuration string in fields so these properties still answer when no driver exists. Setters
 * store the value and hand it to a live driver. SetPrinterDriver swaps the driver, moves the old
 * driver's settings (or those kept while there was none) into the new one, then re-reads the port
 * fields from it. Properties are saved and loaded by name, with the driver first and Active last.
 */
#include "driverlib/control/fiscal_printer_form.h"

#include <optional>

namespace tarq {

TTarqFiscalPrinterForm::TTarqFiscalPrinterForm(const TDriverRegistry& drivers) : FDrivers(drivers) {
    // The first driver gets KeptSettings, whose port fields are still empty at this point; the
    // next call then puts the default configuration string into that driver.
    SetPrinterDriver(kDefaultPrinterDriver);
    SetPortConfigString(kDefaultPortConfigString);
    FPortName = kDefaultPortName;  // stored only; the driver keeps its own until a put
}

TTarqFiscalPrinterForm::~TTarqFiscalPrinterForm() = default;

void TTarqFiscalPrinterForm::SetPortName(const std::string& name) {
    FPortName = name;
    if (FPrinter) FPrinter->SetPortName(name);
}

std::string TTarqFiscalPrinterForm::GetPortConfigString() const {
    return FPrinter ? FPrinter->GetPortConfigString() : FPortConfigString;
}

void TTarqFiscalPrinterForm::SetPortConfigString(const std::string& config) {
    FPortConfigString = config;
    if (FPrinter) FPrinter->SetPortConfigString(config);
}

bool TTarqFiscalPrinterForm::GetActive() const {
    return FPrinter && FPrinter->GetActive();
}

void TTarqFiscalPrinterForm::SetActive(bool active) {
    if (FPrinter) FPrinter->SetActive(active);
}

void TTarqFiscalPrinterForm::SetPrinterDriver(const std::string& name) {
    const DriverEntry* entry = FDrivers.Find(name);
    // An unknown name, or an entry without a factory, leaves the driver, its name and all settings
    // as they were.
    if (!entry || !entry->create) return;

    std::optional<TTarqFiscalPrinterProperties> settings;
    if (FPrinter) {
        // Saved before reset, because the old driver's state is gone afterwards.
        settings = FPrinter->SaveSettings();
        FPrinter.reset();  // closes the port and frees the channel
    }
    FPrinterDriver = name;
    FPrinter = entry->create();
    if (!FPrinter) return;
    FPrinter->RestoreSettings(settings ? *settings : KeptSettings());
    // Kept values go to one driver only; later switches carry the previous driver's settings
    // instead.
    FKept = {};
    // Re-read so these fields match what the new driver actually holds after RestoreSettings.
    FPortConfigString = FPrinter->GetPortConfigString();
    FPortName = FPrinter->GetPortName();
    FPrinter->SetDriverName(entry->name);
}

TTarqFiscalPrinterProperties TTarqFiscalPrinterForm::KeptSettings() const {
    // The new driver's own settings with what the client set while there was no driver.
    TTarqFiscalPrinterProperties settings = FPrinter->SaveSettings();
    settings.PortName = FPortName;
    settings.PortConfigString = FPortConfigString;
    settings.Timeout = FKept.Timeout;
    // Each optional the client never set falls back to the new driver's own value.
    settings.TraceOn = FKept.LogTransmission.value_or(settings.TraceOn);
    settings.TraceFolder = FKept.LogFolderName.value_or(settings.TraceFolder);
    settings.HuginSveda = FKept.HuginSveda.value_or(settings.HuginSveda);
    settings.UseExternalDisplay = FKept.UseExternalDisplay.value_or(settings.UseExternalDisplay);
    return settings;
}

Record TTarqFiscalPrinterForm::SaveProperties() const {
    return {"TTarqFiscalPrinterForm",
            {{"PrinterDriver", FPrinterDriver},
             {"PortName", FPortName},
             {"PortConfigString", GetPortConfigString()},
             {"ReceiptMode", static_cast<std::int32_t>(ReceiptMode)},
             {"Active", GetActive()}}};
}

void TTarqFiscalPrinterForm::LoadProperties(const Record& properties) {
    // The driver comes first because selecting one overwrites the port fields with the new
    // driver's values.
    if (const Variant* v = properties.find("PrinterDriver")) SetPrinterDriver(v->toString());
    if (const Variant* v = properties.find("PortName")) SetPortName(v->toString());
    if (const Variant* v = properties.find("PortConfigString")) SetPortConfigString(v->toString());
    if (const Variant* v = properties.find("ReceiptMode"))
        ReceiptMode = static_cast<TarqFPReceiptMode>(v->toInt32());
    if (const Variant* v = properties.find("Active")) SetActive(v->toBool());
}

// Both arguments are ignored, and a default Size is kSize by kSize.
TTarqFiscalPrinterForm::Size TTarqFiscalPrinterForm::Resize(int, int) const {
    return {};
}

}  // namespace tarq
