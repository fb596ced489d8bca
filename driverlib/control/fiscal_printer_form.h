#pragma once
// TTarqFiscalPrinterForm: the control's window. It holds the chosen printer driver and the port
// settings, selects drivers by name and keeps the published properties a container persists.
#include <memory>
#include <optional>
#include <string>

#include "driverlib/protocol/driver_registry.h"
#include "driverlib/protocol/fiscal_printer_dm.h"
#include "platform/automation/variant.h"

namespace tarq {

enum TarqFPReceiptMode : std::int32_t { ofprmOnline = 0, ofprmOffline = 1 };

inline constexpr const char* kDefaultPrinterDriver = "FOSKA E PL 1.0";
inline constexpr const char* kDefaultPortConfigString =
    "Speed=9600;DataBits=8;StopBits=1;Parity=N;FlowControl=X;Timeout=5000";
inline constexpr const char* kDefaultPortName = "COM1";

// Driver settings a client made while there was no driver; the first driver takes them.
struct TKeptDriverSettings {
    std::optional<int> Timeout;
    std::optional<bool> LogTransmission;
    std::optional<std::string> LogFolderName;
    std::optional<bool> HuginSveda;
    std::optional<bool> UseExternalDisplay;
};

class TTarqFiscalPrinterForm {
public:
    // The control's fixed size in pixels, whatever the container asks for.
    static constexpr int kSize = 28;

    // Selects the default driver and configuration; `drivers` outlives the form.
    explicit TTarqFiscalPrinterForm(const TDriverRegistry& drivers);
    ~TTarqFiscalPrinterForm();
    TTarqFiscalPrinterForm(const TTarqFiscalPrinterForm&) = delete;
    TTarqFiscalPrinterForm& operator=(const TTarqFiscalPrinterForm&) = delete;

    // Published properties.
    const std::string& GetPortName() const { return FPortName; }
    void SetPortName(const std::string& name);
    // The driver's remembered string; without a driver the one kept for the first driver.
    std::string GetPortConfigString() const;
    void SetPortConfigString(const std::string& config);
    bool GetActive() const;
    void SetActive(bool active);
    const std::string& GetPrinterDriver() const { return FPrinterDriver; }
    // Unknown names change nothing; a known name in any letter case selects its driver and is
    // kept as written. The settings of the old driver (or those kept while there was none)
    // carry over; the port ends closed, as a new driver's channel starts closed.
    void SetPrinterDriver(const std::string& name);
    TarqFPReceiptMode ReceiptMode = ofprmOnline;
    // The current driver; null when none could be created.
    TTarqFiscalPrinterDM* Printer() const { return FPrinter.get(); }
    const TDriverRegistry& Drivers() const { return FDrivers; }
    // What the control keeps for the driver while there is none.
    TKeptDriverSettings& Kept() { return FKept; }
    const TKeptDriverSettings& Kept() const { return FKept; }

    // What the container keeps: the published properties by name, in the order they are
    // restored (the driver first, so the port settings land in it, and the open state last).
    Record SaveProperties() const;
    void LoadProperties(const Record& properties);

    // Every resize request is answered with the fixed size.
    struct Size {
        int width = kSize;
        int height = kSize;
    };
    Size Resize(int width, int height) const;

private:
    TTarqFiscalPrinterProperties KeptSettings() const;

    const TDriverRegistry& FDrivers;
    std::unique_ptr<TTarqFiscalPrinterDM> FPrinter;
    std::string FPortName;
    std::string FPortConfigString;
    std::string FPrinterDriver;
    TKeptDriverSettings FKept;
};

}  // namespace tarq
