/*
 * Saves a prepaid code sale receipt to an INI-style file and reads it back, and exposes the
 * receipt to automation. kPrpLayout pairs each stored key with a member pointer. SaveToFile and
 * LoadFromFile pass that layout and the section name to writeDocumentKeys and readDocumentKeys
 * inside saveDocumentFile and loadDocumentFile, and return those calls' bool results. The layout
 * is in alphabetical key order and the automation table has an order of its own, so a new member
 * must be added to both lists.
 */
#include "driverlib/objects/prp_receipt.h"

#include "driverlib/objects/document_file.h"

namespace tarq {
namespace {

// The same section name is used for both saving and loading, so a file written by SaveToFile reads
// back into the same members.
constexpr std::string_view kPrpSection = "Receipt";

// In the order in which they are written.
constexpr DocumentKey<ITarqFPPRPReceipt> kPrpLayout[] = {
    {"Advertisement1", &ITarqFPPRPReceipt::Advertisement1},
    {"Advertisement2", &ITarqFPPRPReceipt::Advertisement2},
    {"Advertisement3", &ITarqFPPRPReceipt::Advertisement3},
    {"AdvertisementFlag", &ITarqFPPRPReceipt::AdvertisementFlag},
    {"Amount", &ITarqFPPRPReceipt::Amount},
    {"CodeFlag", &ITarqFPPRPReceipt::CodeFlag},
    {"CodePart1", &ITarqFPPRPReceipt::CodePart1},
    {"CodePart2", &ITarqFPPRPReceipt::CodePart2},
    {"Date", &ITarqFPPRPReceipt::Date},
    {"DemoTransaction", &ITarqFPPRPReceipt::DemoTransaction},
    {"DemoTransactionFlag", &ITarqFPPRPReceipt::DemoTransactionFlag},
    {"Error", &ITarqFPPRPReceipt::Error},
    {"ErrorFlag", &ITarqFPPRPReceipt::ErrorFlag},
    {"ExpiryDate", &ITarqFPPRPReceipt::ExpiryDate},
    {"ExpiryDateFlag", &ITarqFPPRPReceipt::ExpiryDateFlag},
    {"Instructions", &ITarqFPPRPReceipt::Instructions},
    {"InstructionsFlag", &ITarqFPPRPReceipt::InstructionsFlag},
    {"MerchAddress", &ITarqFPPRPReceipt::MerchAddress},
    {"MerchCity", &ITarqFPPRPReceipt::MerchCity},
    {"MerchName", &ITarqFPPRPReceipt::MerchName},
    {"OfflineTransactionFlag", &ITarqFPPRPReceipt::OfflineTransactionFlag},
    {"OnlineTransactionFlag", &ITarqFPPRPReceipt::OnlineTransactionFlag},
    {"OperatorName", &ITarqFPPRPReceipt::OperatorName},
    {"OperatorNameFlag", &ITarqFPPRPReceipt::OperatorNameFlag},
    {"Parameters", &ITarqFPPRPReceipt::Parameters},
    {"PhoneNo", &ITarqFPPRPReceipt::PhoneNo},
    {"PhoneNoFlag", &ITarqFPPRPReceipt::PhoneNoFlag},
    {"Provider", &ITarqFPPRPReceipt::Provider},
    {"Serial", &ITarqFPPRPReceipt::Serial},
    {"SerialFlag", &ITarqFPPRPReceipt::SerialFlag},
    {"ServerTransactionId", &ITarqFPPRPReceipt::ServerTransactionId},
    {"TerminalID", &ITarqFPPRPReceipt::TerminalId},
    {"Time", &ITarqFPPRPReceipt::Time},
    {"TransNumber", &ITarqFPPRPReceipt::TransNumber},
};

}  // namespace

// Every member except Action has a key in kPrpLayout. The member TerminalId is stored in the file
// under the key "TerminalID".
const InterfaceInfo& ITarqFPPRPReceipt::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPPRPReceipt;
    // SaveToFile and LoadFromFile each take one argument named FileName. Action and CodePart2 come
    // after these two methods, apart from the other fields.
    static const InterfaceInfo table(
        kInterfaceName, kInterfaceId,
        {
            field("OfflineTransactionFlag", &T::OfflineTransactionFlag),
            field("OnlineTransactionFlag", &T::OnlineTransactionFlag),
            field("MerchName", &T::MerchName),
            field("MerchAddress", &T::MerchAddress),
            field("MerchCity", &T::MerchCity),
            field("TerminalId", &T::TerminalId),
            field("TransNumber", &T::TransNumber),
            field("OperatorName", &T::OperatorName),
            field("OperatorNameFlag", &T::OperatorNameFlag),
            field("ServerTransactionId", &T::ServerTransactionId),
            field("Parameters", &T::Parameters),
            field("DemoTransaction", &T::DemoTransaction),
            field("DemoTransactionFlag", &T::DemoTransactionFlag),
            field("PhoneNo", &T::PhoneNo),
            field("PhoneNoFlag", &T::PhoneNoFlag),
            field("CodePart1", &T::CodePart1),
            field("CodeFlag", &T::CodeFlag),
            field("Amount", &T::Amount),
            field("Provider", &T::Provider),
            field("Serial", &T::Serial),
            field("SerialFlag", &T::SerialFlag),
            field("ExpiryDate", &T::ExpiryDate),
            field("ExpiryDateFlag", &T::ExpiryDateFlag),
            field("Instructions", &T::Instructions),
            field("InstructionsFlag", &T::InstructionsFlag),
            field("Advertisement1", &T::Advertisement1),
            field("Advertisement2", &T::Advertisement2),
            field("Advertisement3", &T::Advertisement3),
            field("AdvertisementFlag", &T::AdvertisementFlag),
            field("Date", &T::Date),
            field("Time", &T::Time),
            field("Error", &T::Error),
            field("ErrorFlag", &T::ErrorFlag),
            method("SaveToFile", &T::SaveToFile, {"FileName"}),
            method("LoadFromFile", &T::LoadFromFile, {"FileName"}),
            field("Action", &T::Action),
            field("CodePart2", &T::CodePart2),
        });
    return table;
}

// Writes the keys in kPrpLayout order into the "Receipt" section.
bool ITarqFPPRPReceipt::SaveToFile(const std::string& FileName) const {
    // saveDocumentFile passes the file contents to this callback to be filled, and its result is
    // the value returned.
    return saveDocumentFile(FileName, [this](IniContent& file) {
        writeDocumentKeys<ITarqFPPRPReceipt>(file, std::string(kPrpSection), *this, kPrpLayout);
    });
}

// Reads the same section and keys that SaveToFile writes.
bool ITarqFPPRPReceipt::LoadFromFile(const std::string& FileName) {
    return loadDocumentFile(FileName, [this](const IniContent& file) {
        // Action has no layout entry, so it is not among the keys read.
        readDocumentKeys<ITarqFPPRPReceipt>(file, std::string(kPrpSection), *this, kPrpLayout);
    });
}

}  // namespace tarq
