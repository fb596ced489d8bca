/*
 * Stores a reconciliation report in one key file split over several sections. The beginning goes
 * in ReportBeg, each item in its own ReportItem section and the end in ReportEnd, with the item
 * count kept in a section of its own. Each class has a layout array of key names and member
 * pointers used for both saving and loading. Every save erases its section before writing. The
 * count is written only by the end's save and returned only by the beginning's load, so a reader
 * loads the beginning first to learn how many item indices to load.
 */
#include "driverlib/objects/eft_reconciliation_report.h"

#include <climits>
#include <cstdio>
#include <optional>

#include "driverlib/objects/document_file.h"

namespace tarq {
namespace {

// The four section names must match between the program that writes the file and the one that
// reads it.
constexpr std::string_view kBegSection = "ReportBeg";
constexpr std::string_view kEndSection = "ReportEnd";
constexpr std::string_view kItemCountSection = "ItemCount";
constexpr std::string_view kItemCountKey = "ItemCount";

// In the order in which they are written.
constexpr DocumentKey<ITarqFPEFTReconciliationReportBeg> kBegLayout[] = {
    {"AmountHostCR", &ITarqFPEFTReconciliationReportBeg::AmountHostCR},
    {"AmountHostDB", &ITarqFPEFTReconciliationReportBeg::AmountHostDB},
    {"AmountTermCR", &ITarqFPEFTReconciliationReportBeg::AmountTermCR},
    {"AmountTermDB", &ITarqFPEFTReconciliationReportBeg::AmountTermDB},
    {"AnalysisRepFlag", &ITarqFPEFTReconciliationReportBeg::AnalysisRepFlag},
    {"BalanceAmountHost", &ITarqFPEFTReconciliationReportBeg::BalanceAmountHost},
    {"BalanceAmountTerm", &ITarqFPEFTReconciliationReportBeg::BalanceAmountTerm},
    {"CenterSecFlag", &ITarqFPEFTReconciliationReportBeg::CenterSecFlag},
    {"DuplicateFlag", &ITarqFPEFTReconciliationReportBeg::DuplicateFlag},
    {"ErrorMsg", &ITarqFPEFTReconciliationReportBeg::ErrorMsg},
    {"ErrorMsgFlag", &ITarqFPEFTReconciliationReportBeg::ErrorMsgFlag},
    {"MerchAddress", &ITarqFPEFTReconciliationReportBeg::MerchAddress},
    {"MerchCity", &ITarqFPEFTReconciliationReportBeg::MerchCity},
    {"MerchId", &ITarqFPEFTReconciliationReportBeg::MerchId},
    {"MerchIdBoldFlag", &ITarqFPEFTReconciliationReportBeg::MerchIdBoldFlag},
    {"MerchIdFlag", &ITarqFPEFTReconciliationReportBeg::MerchIdFlag},
    {"MerchName", &ITarqFPEFTReconciliationReportBeg::MerchName},
    {"NoTransFlag", &ITarqFPEFTReconciliationReportBeg::NoTransFlag},
    {"QuantityHostCR", &ITarqFPEFTReconciliationReportBeg::QuantityHostCR},
    {"QuantityHostDB", &ITarqFPEFTReconciliationReportBeg::QuantityHostDB},
    {"QuantityTermCR", &ITarqFPEFTReconciliationReportBeg::QuantityTermCR},
    {"QuantityTermDB", &ITarqFPEFTReconciliationReportBeg::QuantityTermDB},
    {"ReconcileRepFlag", &ITarqFPEFTReconciliationReportBeg::ReconcileRepFlag},
    {"TerminalId", &ITarqFPEFTReconciliationReportBeg::TerminalId},
    {"ZeroiseRepFlag", &ITarqFPEFTReconciliationReportBeg::ZeroiseRepFlag},
};

// One key list serves every item, and only the section name changes with the index. IssuerName
// sits after TransNumber, out of the alphabetical order of the rest.
constexpr DocumentKey<ITarqFPEFTReconciliationReportItem> kItemLayout[] = {
    {"Amount", &ITarqFPEFTReconciliationReportItem::Amount},
    {"AuthCode", &ITarqFPEFTReconciliationReportItem::AuthCode},
    {"AuthMode", &ITarqFPEFTReconciliationReportItem::AuthMode},
    {"CardholderVerify", &ITarqFPEFTReconciliationReportItem::CardholderVerify},
    {"DateTime", &ITarqFPEFTReconciliationReportItem::DateTime},
    {"MsgNumber", &ITarqFPEFTReconciliationReportItem::MsgNumber},
    {"MsgType", &ITarqFPEFTReconciliationReportItem::MsgType},
    {"PAN", &ITarqFPEFTReconciliationReportItem::PAN},
    {"ReadMode", &ITarqFPEFTReconciliationReportItem::ReadMode},
    {"TransNumber", &ITarqFPEFTReconciliationReportItem::TransNumber},
    {"IssuerName", &ITarqFPEFTReconciliationReportItem::IssuerName},
};

// The key is spelled "OperatorID" while the member and its member-table name are OperatorId; only
// this key spelling appears in the file.
constexpr DocumentKey<ITarqFPEFTReconciliationReportEnd> kEndLayout[] = {
    {"Date", &ITarqFPEFTReconciliationReportEnd::Date},
    {"HoldCardFlag", &ITarqFPEFTReconciliationReportEnd::HoldCardFlag},
    {"HoldCards", &ITarqFPEFTReconciliationReportEnd::HoldCards},
    {"OperatorID", &ITarqFPEFTReconciliationReportEnd::OperatorId},
    {"Time", &ITarqFPEFTReconciliationReportEnd::Time},
    {"Version", &ITarqFPEFTReconciliationReportEnd::Version},
    {"VersionFlag", &ITarqFPEFTReconciliationReportEnd::VersionFlag},
};

// "ReportItem" + the index in four upper-case hexadecimal digits; none outside 0 to FFFF.
std::optional<std::string> itemSection(std::int32_t index) {
    // Limits the index to what four hex digits can hold, so every section name has the same width
    // and two indices never share a section. Example: 0xFFFF is the last valid index; 65536 or -1
    // give no section.
    if (index < 0 || index > 0xFFFF) return std::nullopt;
    // Four digits plus the terminating null; after the range check the formatted value always fits
    // exactly.
    char digits[5];
    // %04X pads with zeros, so index 10 gives "000A" and the section "ReportItem000A". Negatives
    // were rejected above, so the unsigned cast keeps the value.
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(index));
    return "ReportItem" + std::string(digits);
}

// The section replaced by the object's keys.
template <class T, std::size_t N>
void replaceSection(IniContent& file, const std::string& section, const T& object,
                    const DocumentKey<T> (&layout)[N]) {
    // Erasing first keeps keys from an earlier report in this section, including keys no longer in
    // the layout, from surviving into the new one.
    file.eraseSection(section);
    writeDocumentKeys<T>(file, section, object, layout);
}

}  // namespace

const InterfaceInfo& ITarqFPEFTReconciliationReportBeg::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPEFTReconciliationReportBeg;
    // StoreFlag is registered here but has no key in kBegLayout, so callers can set it by name but
    // the file methods neither write nor read it. LoadFromFile lists ItemCount as its second
    // parameter, which it sets on return.
    static const InterfaceInfo table(
        kInterfaceName, kInterfaceId,
        {
            field("CenterSecFlag", &T::CenterSecFlag),
            field("NoTransFlag", &T::NoTransFlag),
            field("ReconcileRepFlag", &T::ReconcileRepFlag),
            field("ZeroiseRepFlag", &T::ZeroiseRepFlag),
            field("AnalysisRepFlag", &T::AnalysisRepFlag),
            field("StoreFlag", &T::StoreFlag),
            field("MerchName", &T::MerchName),
            field("MerchAddress", &T::MerchAddress),
            field("MerchCity", &T::MerchCity),
            field("TerminalId", &T::TerminalId),
            field("MerchId", &T::MerchId),
            field("QuantityHostCR", &T::QuantityHostCR),
            field("AmountHostCR", &T::AmountHostCR),
            field("QuantityHostDB", &T::QuantityHostDB),
            field("AmountHostDB", &T::AmountHostDB),
            field("BalanceAmountHost", &T::BalanceAmountHost),
            field("QuantityTermCR", &T::QuantityTermCR),
            field("AmountTermCR", &T::AmountTermCR),
            field("QuantityTermDB", &T::QuantityTermDB),
            field("AmountTermDB", &T::AmountTermDB),
            field("BalanceAmountTerm", &T::BalanceAmountTerm),
            method("SaveToFile", &T::SaveToFile, {"FileName"}),
            method("LoadFromFile", &T::LoadFromFile, {"FileName", "ItemCount"}),
            field("MerchIdFlag", &T::MerchIdFlag),
            field("MerchIdBoldFlag", &T::MerchIdBoldFlag),
            field("DuplicateFlag", &T::DuplicateFlag),
            field("ErrorMsgFlag", &T::ErrorMsgFlag),
            field("ErrorMsg", &T::ErrorMsg),
        });
    return table;
}

const InterfaceInfo& ITarqFPEFTReconciliationReportItem::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPEFTReconciliationReportItem;
    // Both file methods take ItemIndex, which chooses the item's section through itemSection.
    static const InterfaceInfo table(
        kInterfaceName, kInterfaceId,
        {
            field("TransNumber", &T::TransNumber),
            field("MsgNumber", &T::MsgNumber),
            field("MsgType", &T::MsgType),
            field("PAN", &T::PAN),
            field("ReadMode", &T::ReadMode),
            field("CardholderVerify", &T::CardholderVerify),
            field("Amount", &T::Amount),
            field("AuthMode", &T::AuthMode),
            field("AuthCode", &T::AuthCode),
            field("DateTime", &T::DateTime),
            field("IssuerName", &T::IssuerName),
            method("SaveToFile", &T::SaveToFile, {"FileName", "ItemIndex"}),
            method("LoadFromFile", &T::LoadFromFile, {"FileName", "ItemIndex"}),
        });
    return table;
}

const InterfaceInfo& ITarqFPEFTReconciliationReportEnd::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPEFTReconciliationReportEnd;
    // SaveToFile takes the item count it writes alongside the end section.
    static const InterfaceInfo table(
        kInterfaceName, kInterfaceId,
        {
            field("HoldCardFlag", &T::HoldCardFlag),
            field("HoldCards", &T::HoldCards),
            field("Date", &T::Date),
            field("Time", &T::Time),
            field("OperatorId", &T::OperatorId),
            method("SaveToFile", &T::SaveToFile, {"FileName", "ItemCount"}),
            method("LoadFromFile", &T::LoadFromFile, {"FileName"}),
            field("VersionFlag", &T::VersionFlag),
            field("Version", &T::Version),
        });
    return table;
}

// Rewrites ReportBeg only; the stored item count and all item sections are left as they were.
bool ITarqFPEFTReconciliationReportBeg::SaveToFile(const std::string& FileName) const {
    return saveDocumentFile(FileName, [this](IniContent& file) {
        replaceSection(file, std::string(kBegSection), *this, kBegLayout);
    });
}

bool ITarqFPEFTReconciliationReportBeg::LoadFromFile(const std::string& FileName,
                                                     std::int32_t& ItemCount) {
    // Set before loading, so an unreadable file, a missing count or an out-of-range count all
    // leave -1 for the caller.
    ItemCount = -1;
    return loadDocumentFile(FileName, [&](const IniContent& file) {
        // A missing key gives an empty optional and parsing is skipped.
        const auto count = file.find(std::string(kItemCountSection), std::string(kItemCountKey));
        const auto number = count ? parseIniInteger(*count) : std::nullopt;
        // The range check keeps values that do not fit 32 bits, such as 3000000000, from being
        // narrowed; such values leave -1.
        if (number && *number >= INT32_MIN && *number <= INT32_MAX)
            ItemCount = static_cast<std::int32_t>(*number);
        // Read from the same loaded content as the count, so both come from one load of the file.
        readDocumentKeys<ITarqFPEFTReconciliationReportBeg>(file, std::string(kBegSection), *this,
                                                            kBegLayout);
    });
}

bool ITarqFPEFTReconciliationReportItem::SaveToFile(const std::string& FileName,
                                                    std::int32_t ItemIndex) const {
    // Checked before the file is touched: an index outside 0 to FFFF makes the && return false
    // without calling saveDocumentFile.
    const auto section = itemSection(ItemIndex);
    return section && saveDocumentFile(FileName, [&](IniContent& file) {
               replaceSection(file, *section, *this, kItemLayout);
           });
}

bool ITarqFPEFTReconciliationReportItem::LoadFromFile(const std::string& FileName,
                                                      std::int32_t ItemIndex) {
    // Same index check as saving, so a bad index returns false and leaves the object unchanged.
    const auto section = itemSection(ItemIndex);
    return section && loadDocumentFile(FileName, [&](const IniContent& file) {
               readDocumentKeys<ITarqFPEFTReconciliationReportItem>(file, *section, *this,
                                                                    kItemLayout);
           });
}

bool ITarqFPEFTReconciliationReportEnd::SaveToFile(const std::string& FileName,
                                                   std::int32_t ItemCount) const {
    // Captures by reference so the lambda can reach ItemCount as well as this.
    return saveDocumentFile(FileName, [&](IniContent& file) {
        replaceSection(file, std::string(kEndSection), *this, kEndLayout);
        // Written into the count's own section after ReportEnd is replaced. std::to_string writes
        // the value as given, so a negative count is stored as, for example, "-1".
        file.writeString(std::string(kItemCountSection), std::string(kItemCountKey),
                         std::to_string(ItemCount));
    });
}

// Reads ReportEnd only. The item count is returned solely by the beginning's LoadFromFile.
bool ITarqFPEFTReconciliationReportEnd::LoadFromFile(const std::string& FileName) {
    return loadDocumentFile(FileName, [this](const IniContent& file) {
        readDocumentKeys<ITarqFPEFTReconciliationReportEnd>(file, std::string(kEndSection), *this,
                                                            kEndLayout);
    });
}

}  // namespace tarq
