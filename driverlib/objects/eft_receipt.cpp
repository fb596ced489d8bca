/*
 * Stores the receipt's properties in one key-file section, reads them back from it, and exposes
 * them by name through a static member table. kEftLayout pairs each key with a member pointer, and
 * both SaveToFile and LoadFromFile pass that same array to the shared document helpers, so any key
 * in it is written and read alike. The member table is a separate list in a different order. A new
 * property must therefore be added to the class, to the layout to be stored, and to the member
 * table to be reachable by name. Unlike the reconciliation report, saving does not erase the
 * section first.
 */
#include "driverlib/objects/eft_receipt.h"

#include "driverlib/objects/document_file.h"

namespace tarq {
namespace {

// Save and load both use this name, so a file written under one name is not found by a loader
// using another.
constexpr std::string_view kEftSection = "Receipt";

// In the order in which they are written.
constexpr DocumentKey<ITarqFPEFTReceipt> kEftLayout[] = {
    {"Amount", &ITarqFPEFTReceipt::Amount},
    {"AmountAcceptFlag", &ITarqFPEFTReceipt::AmountAcceptFlag},
    {"AuthCode", &ITarqFPEFTReceipt::AuthCode},
    {"AuthCodeFlag", &ITarqFPEFTReceipt::AuthCodeFlag},
    {"CardType", &ITarqFPEFTReceipt::CardType},
    {"CashAdvAmountFlag", &ITarqFPEFTReceipt::CashAdvAmountFlag},
    {"CustTextPurchFlag", &ITarqFPEFTReceipt::CustTextPurchFlag},
    {"CustTextRefundFlag", &ITarqFPEFTReceipt::CustTextRefundFlag},
    {"Date", &ITarqFPEFTReceipt::Date},
    {"DuplicateFlag", &ITarqFPEFTReceipt::DuplicateFlag},
    {"EnlargedRefusalReasonFlag", &ITarqFPEFTReceipt::EnlargedRefusalReasonFlag},
    {"ExpDate", &ITarqFPEFTReceipt::ExpDate},
    {"FooterMsg", &ITarqFPEFTReceipt::FooterMsg},
    {"FooterMsgFlag", &ITarqFPEFTReceipt::FooterMsgFlag},
    {"IdentityFlag", &ITarqFPEFTReceipt::IdentityFlag},
    {"MerchAddress", &ITarqFPEFTReceipt::MerchAddress},
    {"MerchCity", &ITarqFPEFTReceipt::MerchCity},
    {"MerchId", &ITarqFPEFTReceipt::MerchId},
    {"MerchIdFlag", &ITarqFPEFTReceipt::MerchIdFlag},
    {"MerchName", &ITarqFPEFTReceipt::MerchName},
    {"MsgNumber", &ITarqFPEFTReceipt::MsgNumber},
    {"MsgNumberFlag", &ITarqFPEFTReceipt::MsgNumberFlag},
    {"OperatorId", &ITarqFPEFTReceipt::OperatorId},
    {"OrgTransFlag", &ITarqFPEFTReceipt::OrgTransFlag},
    {"OrgTransNumber", &ITarqFPEFTReceipt::OrgTransNumber},
    {"PAN", &ITarqFPEFTReceipt::PAN},
    {"PANBoldFlag", &ITarqFPEFTReceipt::PANBoldFlag},
    {"PINFlag", &ITarqFPEFTReceipt::PINFlag},
    {"PreauthAmountFlag", &ITarqFPEFTReceipt::PreauthAmountFlag},
    {"PurchaseAmountFlag", &ITarqFPEFTReceipt::PurchaseAmountFlag},
    {"RefundAmountFlag", &ITarqFPEFTReceipt::RefundAmountFlag},
    {"RefusalReason", &ITarqFPEFTReceipt::RefusalReason},
    {"RefusalReasonFlag", &ITarqFPEFTReceipt::RefusalReasonFlag},
    {"RetainRecMsg1Flag", &ITarqFPEFTReceipt::RetainRecMsg1Flag},
    {"RetainRecMsg2Flag", &ITarqFPEFTReceipt::RetainRecMsg2Flag},
    {"SignFlag", &ITarqFPEFTReceipt::SignFlag},
    {"SorryMsgFlag", &ITarqFPEFTReceipt::SorryMsgFlag},
    {"TeleBookAmountFlag", &ITarqFPEFTReceipt::TeleBookAmountFlag},
    {"TerminalId", &ITarqFPEFTReceipt::TerminalId},
    {"Time", &ITarqFPEFTReceipt::Time},
    {"TipFlag", &ITarqFPEFTReceipt::TipFlag},
    {"TotalFlag", &ITarqFPEFTReceipt::TotalFlag},
    {"TransFlag", &ITarqFPEFTReceipt::TransFlag},
    {"TransNumber", &ITarqFPEFTReceipt::TransNumber},
    {"VoidMsg1Flag", &ITarqFPEFTReceipt::VoidMsg1Flag},
    {"VoidMsg2Flag", &ITarqFPEFTReceipt::VoidMsg2Flag},
};

}  // namespace

// Entries follow the class declaration order, not the alphabetical key order of kEftLayout.
// SaveToFile and LoadFromFile sit between the string properties and the four properties declared
// last, each taking FileName as its only parameter.
const InterfaceInfo& ITarqFPEFTReceipt::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPEFTReceipt;
    static const InterfaceInfo table(
        kInterfaceName, kInterfaceId,
        {
            field("MerchIdFlag", &T::MerchIdFlag),
            field("TransFlag", &T::TransFlag),
            field("VoidMsg1Flag", &T::VoidMsg1Flag),
            field("OrgTransFlag", &T::OrgTransFlag),
            field("PurchaseAmountFlag", &T::PurchaseAmountFlag),
            field("PreauthAmountFlag", &T::PreauthAmountFlag),
            field("TeleBookAmountFlag", &T::TeleBookAmountFlag),
            field("CashAdvAmountFlag", &T::CashAdvAmountFlag),
            field("RefundAmountFlag", &T::RefundAmountFlag),
            field("TipFlag", &T::TipFlag),
            field("TotalFlag", &T::TotalFlag),
            field("VoidMsg2Flag", &T::VoidMsg2Flag),
            field("CustTextPurchFlag", &T::CustTextPurchFlag),
            field("CustTextRefundFlag", &T::CustTextRefundFlag),
            field("SignFlag", &T::SignFlag),
            field("PINFlag", &T::PINFlag),
            field("AuthCodeFlag", &T::AuthCodeFlag),
            field("FooterMsgFlag", &T::FooterMsgFlag),
            field("DuplicateFlag", &T::DuplicateFlag),
            field("RefusalReasonFlag", &T::RefusalReasonFlag),
            field("EnlargedRefusalReasonFlag", &T::EnlargedRefusalReasonFlag),
            field("IdentityFlag", &T::IdentityFlag),
            field("RetainRecMsg1Flag", &T::RetainRecMsg1Flag),
            field("RetainRecMsg2Flag", &T::RetainRecMsg2Flag),
            field("SorryMsgFlag", &T::SorryMsgFlag),
            field("MerchName", &T::MerchName),
            field("MerchAddress", &T::MerchAddress),
            field("MerchCity", &T::MerchCity),
            field("TerminalId", &T::TerminalId),
            field("MerchId", &T::MerchId),
            field("TransNumber", &T::TransNumber),
            field("OrgTransNumber", &T::OrgTransNumber),
            field("CardType", &T::CardType),
            field("ExpDate", &T::ExpDate),
            field("PAN", &T::PAN),
            field("Amount", &T::Amount),
            field("AuthCode", &T::AuthCode),
            field("Date", &T::Date),
            field("Time", &T::Time),
            field("OperatorId", &T::OperatorId),
            field("FooterMsg", &T::FooterMsg),
            field("RefusalReason", &T::RefusalReason),
            method("SaveToFile", &T::SaveToFile, {"FileName"}),
            method("LoadFromFile", &T::LoadFromFile, {"FileName"}),
            field("AmountAcceptFlag", &T::AmountAcceptFlag),
            field("MsgNumberFlag", &T::MsgNumberFlag),
            field("MsgNumber", &T::MsgNumber),
            field("PANBoldFlag", &T::PANBoldFlag),
        });
    // The same static table object is returned to every caller and every instance.
    return table;
}

// Const because saving only reads the properties. The lambda is handed the file content by
// saveDocumentFile and writes the layout keys into it, and the bool comes straight from
// saveDocumentFile. The section is not erased first, so keys outside kEftLayout are left as they
// were.
bool ITarqFPEFTReceipt::SaveToFile(const std::string& FileName) const {
    return saveDocumentFile(FileName, [this](IniContent& file) {
        // Every property has a key in kEftLayout, so a save covers the whole object.
        writeDocumentKeys<ITarqFPEFTReceipt>(file, std::string(kEftSection), *this, kEftLayout);
    });
}

// Not const: readDocumentKeys fills the properties of *this from the same section and layout the
// save used. The result is whatever loadDocumentFile returns.
bool ITarqFPEFTReceipt::LoadFromFile(const std::string& FileName) {
    return loadDocumentFile(FileName, [this](const IniContent& file) {
        // The key list and section match the save exactly, so a receipt saved and then loaded
        // round-trips through the same key names.
        readDocumentKeys<ITarqFPEFTReceipt>(file, std::string(kEftSection), *this, kEftLayout);
    });
}

}  // namespace tarq
