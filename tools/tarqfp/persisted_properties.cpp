/*
 * Reads and writes the control's persisted properties as one INI section. Loading collects only
 * the keys that are present into a Record, in the order LoadProperties expects. Saving turns each
 * field into text and replaces the file's sections with that single section.
 */
#include "tools/tarqfp/persisted_properties.h"

#include "platform/ini_file.h"

namespace tarq::tarqfp {
namespace {

constexpr const char* kSection = "TTarqFiscalPrinterForm";

}  // namespace

Record LoadPersistedProperties(const std::string& path) {
    const IniFile ini(path);
    Record properties{kSection, {}};
    // The order of LoadProperties: the driver first, the open state last.
    for (const char* name : {"PrinterDriver", "PortName", "PortConfigString"})
        if (ini.valueExists(kSection, name))
            properties.fields.emplace_back(name, ini.readString(kSection, name));
    if (ini.valueExists(kSection, "ReceiptMode"))
        properties.fields.emplace_back(
            "ReceiptMode", static_cast<std::int32_t>(ini.readInteger(kSection, "ReceiptMode", 0)));
    if (ini.valueExists(kSection, "Active"))
        properties.fields.emplace_back("Active", ini.readBool(kSection, "Active", false));
    return properties;
}

void SavePersistedProperties(const std::string& path, const Record& properties) {
    IniSection section{kSection, {}};
    for (const auto& [name, value] : properties.fields) {
        // Booleans are stored as 1 and 0; every other type is written in its own text form.
        const std::string text =
            value.type() == VarType::Bool ? (value.toBool() ? "1" : "0") : value.toString();
        section.values.emplace_back(name, text);
    }
    IniFile(path).replaceSections({section});
}

}  // namespace tarq::tarqfp
