/*
 * Implements the fiscal memory record. Reset returns every stored field to its default and empties
 * the amounts and counters. AsString prints a labelled text dump whose lines depend on RecordType.
 * interfaceInfo exposes the fields and both methods by name through one table shared by every
 * instance.
 */
#include "driverlib/objects/fiscal_memory_record.h"

#include "driverlib/objects/dump_text.h"
#include "driverlib/objects/object_enums.h"

namespace tarq {

void ITarqFPFiscalMemoryRecord::Reset() {
    // Assigning a value-initialized FiscalMemoryRecordFields through the base reference restores
    // the member defaults: -1 counts and dates, a 0.0 rate, an empty name, and 0 for reason and
    // attributes. The DataObject part and the two references are left untouched.
    static_cast<FiscalMemoryRecordFields&>(*this) = {};
    // Amounts and Counters are const references that cannot be reassigned, so the existing
    // collections are cleared in place instead.
    Amounts->Clear();
    Counters->Clear();
}

std::string ITarqFPFiscalMemoryRecord::AsString() const {
    std::string text;
    const auto line = [&](std::string_view label, const std::string& value) {
        text += std::string(label) + ": " + value + "\r\n";
    };
    // Puts the label on a line of its own and then appends the dump with no line ending added
    // after it.
    const auto block = [&](std::string_view label, const std::string& dump) {
        text += std::string(label) + ": \r\n" + dump;
    };

    // Only types from 0 through ofmrtServiceAction are looked up in the name table; anything else
    // prints as a number. For example, the default -1 gives "RecordType: -1" and a CR LF, and then
    // the default branch adds nothing more.
    const bool named = RecordType >= 0 && RecordType <= ofmrtServiceAction;
    line("RecordType", named ? std::string(kFiscalMemoryRecordTypeNames[RecordType])
                             : std::to_string(RecordType));
    // Each group of types prints DateTime first and then only the fields that type fills.
    // ReceiptCount, CancelledReceiptCount, BaseChangeCount and ValuationCount are printed by no
    // case.
    switch (RecordType) {
        case ofmrtDailyReport:
        case ofmrtInvoiceDailyReport:
        case ofmrtDailyReportEx:
            line("DateTime", dump::dateText(DateTime));
            block("Counters", Counters->AsString());
            block("Amounts", Amounts->AsString());
            break;
        case ofmrtPTUChange:
        case ofmrtInvoicePTUChange:
            line("DateTime", dump::dateText(DateTime));
            block("Amounts", Amounts->AsString());
            break;
        case ofmrtRAMReset:
        case ofmrtInvoiceRAMReset:
            line("DateTime", dump::dateText(DateTime));
            line("ResetReason", std::to_string(ResetReason));
            line("ResetNumber", std::to_string(ResetNumber));
            break;
        case ofmrtCurrencyChangeDeclaration:
        case ofmrtCurrencyChange:
            line("DateTime", dump::dateText(DateTime));
            line("CurrencyName", CurrencyName);
            line("CurrencyChangeDateTime", dump::dateText(CurrencyChangeDateTime));
            line("CurrencyChangeRate", dump::fixed(CurrencyChangeRate, 18, 8));
            break;
        case ofmrtECopyCardClosure:
            line("DateTime", dump::dateText(DateTime));
            line("ECopyCardNumber", std::to_string(ECopyCardNumber));
            line("ECopyCardClosureDateTime", dump::dateText(ECopyCardClosureDateTime));
            break;
        case ofmrtServiceAction:
            line("DateTime", dump::dateText(DateTime));
            line("CurrentDateTime", dump::dateText(CurrentDateTime));
            line("ServiceActionReason", std::to_string(ServiceActionReason));
            line("Attributes", std::to_string(Attributes));
            break;
        default:
            break;  // end of data, sale start and unknown types: the type alone
    }
    return text;
}

const InterfaceInfo& ITarqFPFiscalMemoryRecord::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPFiscalMemoryRecord;
    // The table is a function-local static, built once on the first call and returned by reference
    // to every caller. The two collections are registered through get, the plain fields through
    // field and the two methods through method.
    static const InterfaceInfo table(
        kInterfaceName, kInterfaceId,
        {
            field("RecordType", &T::RecordType),
            field("DateTime", &T::DateTime),
            get("Amounts", &T::Amounts),
            field("ReceiptCount", &T::ReceiptCount),
            field("CancelledReceiptCount", &T::CancelledReceiptCount),
            field("BaseChangeCount", &T::BaseChangeCount),
            field("ResetReason", &T::ResetReason),
            field("ResetNumber", &T::ResetNumber),
            method("Reset", &T::Reset),
            method("AsString", &T::AsString),
            field("ValuationCount", &T::ValuationCount),
            field("CurrencyName", &T::CurrencyName),
            field("CurrencyChangeDateTime", &T::CurrencyChangeDateTime),
            field("CurrencyChangeRate", &T::CurrencyChangeRate),
            get("Counters", &T::Counters),
            field("ECopyCardNumber", &T::ECopyCardNumber),
            field("ECopyCardClosureDateTime", &T::ECopyCardClosureDateTime),
            field("CurrentDateTime", &T::CurrentDateTime),
            field("ServiceActionReason", &T::ServiceActionReason),
            field("Attributes", &T::Attributes),
        });
    return table;
}

}  // namespace tarq
