/*
 * Gives the printer status object its starting date and its text and automation forms. The
 * constructor sets LastRecordDate to midnight of today's local date. AsString writes one "Name:
 * value" line for each scalar field, then the tax rate and totals collections in their own text
 * form. interfaceInfo exposes the scalars as writable fields, the two collections through getters
 * only, and AsString as a method.
 */
#include "driverlib/objects/printer_info.h"

#include "driverlib/objects/dump_text.h"
#include "platform/clock.h"

namespace tarq {

ITarqPrnInfo::ITarqPrnInfo() {
    DateTime today = localNow();
    // Zeroing the time parts keeps only the date; for example, 14:35:20.500 becomes 00:00:00.000
    // on the same day.
    today.hour = today.minute = today.second = today.millisecond = 0;
    // If the conversion yields no value, the date falls back to 0.0.
    LastRecordDate = Date{toAutomationDate(today).value_or(0.0)};
}

std::string ITarqPrnInfo::AsString() const {
    const auto flag = [](bool value) { return std::string(value ? "True" : "False"); };
    // Booleans print as "True" or "False", and every line ends in CR LF. The two Ref members are
    // const and set by makeRef when the object is built, so they are used here without a check.
    return "LastError: " + std::to_string(LastError) + "\r\n" +
           "PrinterIsFiscal: " + flag(PrinterIsFiscal) + "\r\n" +
           "ReceiptIsOpen: " + flag(ReceiptIsOpen) + "\r\n" +
           "LastReceiptOK: " + flag(LastReceiptOK) + "\r\n" +
           "RAMResetCount: " + std::to_string(RAMResetCount) + "\r\n" +
           "LastRecordDate: " + dump::dateText(LastRecordDate) + "\r\n" +
           "ReceiptCount: " + std::to_string(ReceiptCount) + "\r\n" +
           "UniqueID: " + dump::quoted(UniqueID) + "\r\n" + "TaxRates: \r\n" +
           TaxRates->AsString() + "Totals: \r\n" + Totals->AsString();
}

const InterfaceInfo& ITarqPrnInfo::interfaceInfo() const {
    using namespace members;
    using T = ITarqPrnInfo;
    // TaxRates and Totals are getters because their Refs are const; clients change the
    // collections' contents, not which collections are held.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("LastError", &T::LastError),
                                         field("PrinterIsFiscal", &T::PrinterIsFiscal),
                                         field("ReceiptIsOpen", &T::ReceiptIsOpen),
                                         field("LastReceiptOK", &T::LastReceiptOK),
                                         field("RAMResetCount", &T::RAMResetCount),
                                         field("LastRecordDate", &T::LastRecordDate),
                                         field("ReceiptCount", &T::ReceiptCount),
                                         field("UniqueID", &T::UniqueID),
                                         get("TaxRates", &T::TaxRates),
                                         get("Totals", &T::Totals),
                                         method("AsString", &T::AsString),
                                     });
    return table;
}

}  // namespace tarq
