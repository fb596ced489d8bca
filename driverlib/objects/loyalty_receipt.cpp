/*
 * Gives the loyalty receipt its name table and its file persistence. SaveToFile and LoadFromFile
 * each hand a lambda to the shared document file helpers, and that lambda walks kLoyaltyLayout,
 * which pairs each file key with a member, inside the single section named by kLoyaltySection.
 * Because both directions use the same table, adding a key to it or removing one changes what is
 * written and what is read back together. The interfaceInfo name table is separate and lists more
 * members than the file layout does.
 */
#include "driverlib/objects/loyalty_receipt.h"

#include "driverlib/objects/document_file.h"

namespace tarq {
namespace {

// Every key is written and read within this section. The layout below lists every member except
// DuplicateFlag and Action, so those two never reach the file. Keys are sorted without regard to
// case, which is why MID follows MerchName and POSID follows PointsTotFlag; adding a new key in
// that order keeps the written file in the same order. The member POSId is stored under the key
// POSID.
constexpr std::string_view kLoyaltySection = "Receipt";

// In the order in which they are written.
constexpr DocumentKey<ITarqFPLOYReceipt> kLoyaltyLayout[] = {
    {"Advertisement1", &ITarqFPLOYReceipt::Advertisement1},
    {"Advertisement2", &ITarqFPLOYReceipt::Advertisement2},
    {"Advertisement3", &ITarqFPLOYReceipt::Advertisement3},
    {"AdvertisementFlag", &ITarqFPLOYReceipt::AdvertisementFlag},
    {"Amount", &ITarqFPLOYReceipt::Amount},
    {"AuthCode", &ITarqFPLOYReceipt::AuthCode},
    {"AuthCodeFlag", &ITarqFPLOYReceipt::AuthCodeFlag},
    {"CardFlag", &ITarqFPLOYReceipt::CardFlag},
    {"CheckHeaderFlag", &ITarqFPLOYReceipt::CheckHeaderFlag},
    {"CummulHeaderFlag", &ITarqFPLOYReceipt::CummulHeaderFlag},
    {"CustGroupFlag", &ITarqFPLOYReceipt::CustGroupFlag},
    {"CustomerGroup", &ITarqFPLOYReceipt::CustomerGroup},
    {"Date", &ITarqFPLOYReceipt::Date},
    {"Gift", &ITarqFPLOYReceipt::Gift},
    {"GiftFlag", &ITarqFPLOYReceipt::GiftFlag},
    {"GiftHeaderFlag", &ITarqFPLOYReceipt::GiftHeaderFlag},
    {"HostResponse1", &ITarqFPLOYReceipt::HostResponse1},
    {"HostResponse2", &ITarqFPLOYReceipt::HostResponse2},
    {"HostResponse3", &ITarqFPLOYReceipt::HostResponse3},
    {"HostResponseFlag", &ITarqFPLOYReceipt::HostResponseFlag},
    {"MerchAddress", &ITarqFPLOYReceipt::MerchAddress},
    {"MerchCity", &ITarqFPLOYReceipt::MerchCity},
    {"MerchName", &ITarqFPLOYReceipt::MerchName},
    {"MID", &ITarqFPLOYReceipt::MID},
    {"OrderNumber", &ITarqFPLOYReceipt::OrderNumber},
    {"OrderNumberFlag", &ITarqFPLOYReceipt::OrderNumberFlag},
    {"PAN", &ITarqFPLOYReceipt::PAN},
    {"Parameters", &ITarqFPLOYReceipt::Parameters},
    {"ParamsFlag", &ITarqFPLOYReceipt::ParamsFlag},
    {"Points", &ITarqFPLOYReceipt::Points},
    {"PointsAccount", &ITarqFPLOYReceipt::PointsAccount},
    {"PointsAccountFlag", &ITarqFPLOYReceipt::PointsAccountFlag},
    {"PointsFlag", &ITarqFPLOYReceipt::PointsFlag},
    {"PointsForAmount", &ITarqFPLOYReceipt::PointsForAmount},
    {"PointsForAmountFlag", &ITarqFPLOYReceipt::PointsForAmountFlag},
    {"PointsForProm", &ITarqFPLOYReceipt::PointsForProm},
    {"PointsForPromFlag", &ITarqFPLOYReceipt::PointsForPromFlag},
    {"PointsForTime", &ITarqFPLOYReceipt::PointsForTime},
    {"PointsForTimeFlag", &ITarqFPLOYReceipt::PointsForTimeFlag},
    {"PointsForVisit", &ITarqFPLOYReceipt::PointsForVisit},
    {"PointsForVisitFlag", &ITarqFPLOYReceipt::PointsForVisitFlag},
    {"PointsTot", &ITarqFPLOYReceipt::PointsTot},
    {"PointsTotFlag", &ITarqFPLOYReceipt::PointsTotFlag},
    {"POSID", &ITarqFPLOYReceipt::POSId},
    {"TerminalId", &ITarqFPLOYReceipt::TerminalId},
    {"Time", &ITarqFPLOYReceipt::Time},
    {"TransFlag", &ITarqFPLOYReceipt::TransFlag},
    {"TransNumber", &ITarqFPLOYReceipt::TransNumber},
    {"Underline1Flag", &ITarqFPLOYReceipt::Underline1Flag},
    {"Underline2Flag", &ITarqFPLOYReceipt::Underline2Flag},
    {"Underline3Flag", &ITarqFPLOYReceipt::Underline3Flag},
    {"VoidFlag", &ITarqFPLOYReceipt::VoidFlag},
    {"WWW1", &ITarqFPLOYReceipt::WWW1},
    {"WWW2", &ITarqFPLOYReceipt::WWW2},
    {"WWWLoginFlag", &ITarqFPLOYReceipt::WWWLoginFlag},
};

}  // namespace

const InterfaceInfo& ITarqFPLOYReceipt::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPLOYReceipt;
    // The table is a function-local static, built once and shared by every receipt. Entries follow
    // declaration order, except that SaveToFile and LoadFromFile sit between Time and POSId; each
    // takes one argument named FileName. DuplicateFlag and Action are listed here, so they can be
    // read and set by name even though the file layout leaves them out.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("CummulHeaderFlag", &T::CummulHeaderFlag),
                                         field("GiftHeaderFlag", &T::GiftHeaderFlag),
                                         field("CheckHeaderFlag", &T::CheckHeaderFlag),
                                         field("TransFlag", &T::TransFlag),
                                         field("CardFlag", &T::CardFlag),
                                         field("CustGroupFlag", &T::CustGroupFlag),
                                         field("AuthCodeFlag", &T::AuthCodeFlag),
                                         field("ParamsFlag", &T::ParamsFlag),
                                         field("Underline1Flag", &T::Underline1Flag),
                                         field("PointsFlag", &T::PointsFlag),
                                         field("PointsForAmountFlag", &T::PointsForAmountFlag),
                                         field("PointsForPromFlag", &T::PointsForPromFlag),
                                         field("PointsForTimeFlag", &T::PointsForTimeFlag),
                                         field("PointsForVisitFlag", &T::PointsForVisitFlag),
                                         field("PointsTotFlag", &T::PointsTotFlag),
                                         field("GiftFlag", &T::GiftFlag),
                                         field("Underline2Flag", &T::Underline2Flag),
                                         field("PointsAccountFlag", &T::PointsAccountFlag),
                                         field("Underline3Flag", &T::Underline3Flag),
                                         field("HostResponseFlag", &T::HostResponseFlag),
                                         field("AdvertisementFlag", &T::AdvertisementFlag),
                                         field("VoidFlag", &T::VoidFlag),
                                         field("DuplicateFlag", &T::DuplicateFlag),
                                         field("MerchName", &T::MerchName),
                                         field("MerchAddress", &T::MerchAddress),
                                         field("MerchCity", &T::MerchCity),
                                         field("TerminalId", &T::TerminalId),
                                         field("TransNumber", &T::TransNumber),
                                         field("PAN", &T::PAN),
                                         field("Amount", &T::Amount),
                                         field("CustomerGroup", &T::CustomerGroup),
                                         field("AuthCode", &T::AuthCode),
                                         field("Parameters", &T::Parameters),
                                         field("Points", &T::Points),
                                         field("PointsForAmount", &T::PointsForAmount),
                                         field("PointsForProm", &T::PointsForProm),
                                         field("PointsForTime", &T::PointsForTime),
                                         field("PointsForVisit", &T::PointsForVisit),
                                         field("PointsTot", &T::PointsTot),
                                         field("Gift", &T::Gift),
                                         field("PointsAccount", &T::PointsAccount),
                                         field("HostResponse1", &T::HostResponse1),
                                         field("HostResponse2", &T::HostResponse2),
                                         field("HostResponse3", &T::HostResponse3),
                                         field("Advertisement1", &T::Advertisement1),
                                         field("Advertisement2", &T::Advertisement2),
                                         field("Advertisement3", &T::Advertisement3),
                                         field("Date", &T::Date),
                                         field("Time", &T::Time),
                                         method("SaveToFile", &T::SaveToFile, {"FileName"}),
                                         method("LoadFromFile", &T::LoadFromFile, {"FileName"}),
                                         field("POSId", &T::POSId),
                                         field("WWWLoginFlag", &T::WWWLoginFlag),
                                         field("MID", &T::MID),
                                         field("WWW1", &T::WWW1),
                                         field("WWW2", &T::WWW2),
                                         field("OrderNumberFlag", &T::OrderNumberFlag),
                                         field("OrderNumber", &T::OrderNumber),
                                         field("Action", &T::Action),
                                     });
    return table;
}

// The method is const because saving only reads members. The lambda only says what goes into the
// section; the bool returned is whatever saveDocumentFile returns, passed through unchanged.
bool ITarqFPLOYReceipt::SaveToFile(const std::string& FileName) const {
    return saveDocumentFile(FileName, [this](IniContent& file) {
        // A std::string is built from the section view on each call. The whole layout table is
        // passed, so every listed key is written in table order.
        writeDocumentKeys<ITarqFPLOYReceipt>(file, std::string(kLoyaltySection), *this, kLoyaltyLayout);
    });
}

// Uses the same section and layout as SaveToFile, so every key that method writes is a key looked
// up here. The bool returned is whatever loadDocumentFile returns. DuplicateFlag and Action are
// not in the layout, so they are not taken from the file.
bool ITarqFPLOYReceipt::LoadFromFile(const std::string& FileName) {
    return loadDocumentFile(FileName, [this](const IniContent& file) {
        // The file content is received as const here, so reading fills only the receipt's members
        // and cannot change the file.
        readDocumentKeys<ITarqFPLOYReceipt>(file, std::string(kLoyaltySection), *this, kLoyaltyLayout);
    });
}

}  // namespace tarq
