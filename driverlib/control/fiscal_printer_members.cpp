// The member table of ITarqFiscalPrinter: every member with its dispatch id, kind, parameters
// (types from the bound C++ member, names, defaults, directions), whether it needs a driver and
// is quiet without one, and the driver operation it reaches. Groups follow the catalogue.
#include <map>
#include <string>
#include <utility>

#include "driverlib/control/control_identity.h"
#include "driverlib/control/fiscal_printer.h"
#include "driverlib/control/fiscal_printer_members.h"

namespace tarq {
namespace control_members {
namespace {

// Maps each member that reaches the driver to the name of the driver operation it calls. The map
// is a function-local static, so it exists on first use whatever the initialisation order across
// files. Only viaDriver writes it, and only while the control's table is being constructed. The
// key pairs dispatch id with member kind because a property's getter and setter share one id but
// may reach different operations: Timeout's get and put both use id 71, yet they map to GetTimeout
// and SetTimeout respectively.
std::map<std::pair<DispId, MemberKind>, std::string>& operations() {
    // A std::map orders keys by the pair, id first and kind second, and does not move its nodes
    // when new entries are inserted. DriverOperation relies on this when it returns a view into a
    // stored string. Nothing in this file erases an entry. Once the table has been built, no later
    // call writes to the map, so every stored string keeps its address for the rest of the
    // program.
    static std::map<std::pair<DispId, MemberKind>, std::string> byMember;
    return byMember;
}

// The member needs a driver (and says whether it is quiet without one in its own flags).
std::vector<MemberInfo> backed(std::vector<MemberInfo> rows) {
    // Adds kDriverBacked to each row and keeps whatever flags the row already had. For example,
    // backed(put("PortConfigString", 2, ..., kQuiet)) ends up with both kQuiet and kDriverBacked.
    // The rows arrive by value and are returned modified, so this wrapper can sit around any row
    // builder in the table. A row that passes only through backed, and not through viaDriver, gets
    // no entry in the operation map, so DriverOperation answers empty for it. LastCmdOK (9),
    // PrnStatus (20) and the text-section properties are such rows.
    for (MemberInfo& m : rows)
        m.flags |= kDriverBacked;
    // A by-value parameter is moved, not copied, when returned, so the rows leave here without
    // duplicating their parameter lists.
    return rows;
}

// The member reaches the named driver operation.
std::vector<MemberInfo> viaDriver(std::string_view operation, std::vector<MemberInfo> rows) {
    // The operation is recorded before the rows are marked, so every row that has an operation
    // name is also driver-backed; the reverse does not hold. operator[] inserts a new entry or
    // overwrites an existing one, so a repeated id and kind would keep the last name written.
    // Several members share one operation. ProgramTaxRates (47), ProgramTaxRatesEx (16) and
    // ProgramTaxRatesExIR (50) all map to ProgramTaxRatesEx. ReceiptItem (46) and ReceiptItemEx
    // (33) both map to ReceiptItem, and PaymentItem (92) maps to PaymentItemEx. The operation text
    // is copied into the map, so the caller's view need not outlive this call.
    for (const MemberInfo& m : rows)
        operations()[{m.id, m.kind}] = std::string(operation);
    // The flag is added only after the map entries are written; the returned rows carry
    // kDriverBacked on top of their own flags, such as kQuiet.
    return backed(std::move(rows));
}

// The member reaches the driver operation of its own name.
std::vector<MemberInfo> viaDriver(std::vector<MemberInfo> rows) {
    // This overload serves members whose driver operation has the same name as the member. For
    // example, viaDriver(method("Open", 4, ...)) records the key (4, method kind) with the
    // operation Open. The name is taken from the first row, so rows must not be empty, since
    // front() on an empty vector is undefined behaviour. The name is copied into a local string
    // before rows is moved into the other overload, so the operation name never refers into the
    // vector being handed on.
    const std::string name = rows.front().name;
    // A call with only rows picks this overload. A call that passes a string first, such as
    // viaDriver("GetTimeout", ...), picks the two-argument form, which lets a member reach an
    // operation with a different name.
    return viaDriver(name, std::move(rows));
}

}  // namespace
}  // namespace control_members

namespace {

// Builds the member table once, in a function-local static, on the first call from either
// interfaceInfo or DriverOperation. The language runs that initialiser once even when callers
// arrive concurrently. The operation map is filled as a side effect of the viaDriver calls inside
// the initialiser. Rows left unwrapped carry no kDriverBacked flag; examples are PortName, Active,
// PrinterDriver, LibraryVersion, About, the IRTaxRates, IRTaxRateNames and IRTaxRateInfos pairs,
// IRPaymentValues and the Create factories. In parameter lists, a bare string names a required
// parameter, opt gives one a default, out marks it as output, and .as names its automation type.
const InterfaceInfo& controlInterface() {
    using namespace members;
    using namespace control_members;
    using C = TTarqFiscalPrinter;
    // clang-format off
    static const InterfaceInfo table(kControlInterfaceName, kControlInterfaceId, {

    // Port, driver and printer state
    get("PortName", 1, &C::GetPortName, {}),
    put("PortName", 1, &C::SetPortName, {"Value"}),
    get("PortConfigString", 2, &C::GetPortConfigString, {}),
    backed(put("PortConfigString", 2, &C::SetPortConfigString, {"Value"}, kQuiet)),
    viaDriver("GetTimeout", get("Timeout", 71, &C::GetTimeout, {}, kQuiet)),
    viaDriver("SetTimeout", put("Timeout", 71, &C::SetTimeout, {"Value"}, kQuiet)),
    get("Active", 3, &C::GetActive, {}),
    put("Active", 3, &C::SetActive, {"Value"}),
    get("PrinterDriver", 24, &C::GetPrinterDriver, {}),
    put("PrinterDriver", 24, &C::SetPrinterDriver, {"Value"}),
    viaDriver(method("Open", 4, &C::Open, {}, kQuiet)),
    viaDriver(method("Close", 5, &C::Close, {}, kQuiet)),
    viaDriver(method("ResetPort", 67, &C::ResetPort, {}, kQuiet)),
    viaDriver(method("Refresh", 6, &C::Refresh, {}, kQuiet)),
    viaDriver(method("RefreshPrinterInfo", 19, &C::RefreshPrinterInfo, {}, kQuiet)),
    viaDriver(method("ReadPrinterInfo", 237, &C::ReadPrinterInfo, {"Info", Param("InfoType").as("TarqFPInfoType")})),
    viaDriver(method("ReadVersion", 96, &C::ReadVersion, {"Device", "Version"})),
    viaDriver(method("ReadDLEStatus", 201, &C::ReadDLEStatus, {"OnLine", "PaperOut", "Error"})),
    viaDriver(method("ReadDLEStatusV", 300, &C::ReadDLEStatusV, {"OnLine", "PaperOut", "Error"})),
    viaDriver(method("IsSupported", 63, &C::IsSupported, {Param("Feature").as("TarqFPFeature")}, kQuiet)),
    backed(get("LastCmdOK", 9, &C::GetLastCmdOK, {}, kQuiet)),
    backed(get("LastError", 7, &C::GetLastError, {}, kQuiet)),
    viaDriver("GetLastErrorMessage", get("LastErrorMessage", 64, &C::GetLastErrorMessage, {}, kQuiet)),
    backed(get("LastNativeError", 8, &C::GetLastNativeError, {}, kQuiet)),
    viaDriver("GetNativeErrorMessage", get("LastNativeErrorMessage", 65, &C::GetLastNativeErrorMessage, {}, kQuiet)),
    backed(get("PrnStatus", 20, &C::GetPrnStatus, {})),
    viaDriver("GetStatusMessage", get("PrnStatusMessage", 66, &C::GetPrnStatusMessage, {}, kQuiet)),
    backed(get("PrinterIsFiscal", 11, &C::GetPrinterIsFiscal, {}, kQuiet)),
    backed(get("ReceiptIsOpen", 10, &C::GetReceiptIsOpen, {}, kQuiet)),
    backed(get("LastReceiptOK", 18, &C::GetLastReceiptOK, {}, kQuiet)),
    backed(get("LastRecordDate", 62, &C::GetLastRecordDate, {}, kQuiet)),
    backed(get("ReceiptCount", 53, &C::GetReceiptCount, {}, kQuiet)),
    backed(get("PrinterIDNo", 54, &C::GetPrinterIDNo, {}, kQuiet)),
    backed(get("LineCharCount", 248, &C::GetLineCharCount, {})),
    get("LibraryVersion", 319, &C::GetLibraryVersion, {}),
    method("About", 246, &C::About, {}),
    backed(get("LogTransmission", 288, &C::GetLogTransmission, {}, kQuiet)),
    backed(put("LogTransmission", 288, &C::SetLogTransmission, {"Value"}, kQuiet)),
    backed(get("LogFolderName", 289, &C::GetLogFolderName, {}, kQuiet)),
    backed(put("LogFolderName", 289, &C::SetLogFolderName, {"Value"}, kQuiet)),
    backed(get("HuginSveda", 299, &C::GetHuginSveda, {}, kQuiet)),
    backed(put("HuginSveda", 299, &C::SetHuginSveda, {"Value"}, kQuiet)),
    backed(get("UseExternalDisplay", 78, &C::GetUseExternalDisplay, {}, kQuiet)),
    backed(put("UseExternalDisplay", 78, &C::SetUseExternalDisplay, {"Value"}, kQuiet)),
    viaDriver(method("Beep", 25, &C::Beep, {}, kQuiet)),
    viaDriver(method("Feed", 83, &C::Feed, {"LinesCount"})),
    viaDriver(method("OpenDrawer", 39, &C::OpenDrawer, {opt("DrawerID", 0)}, kQuiet)),
    viaDriver(method("ChangeLanguage", 345, &C::ChangeLanguage, {"LanguageID"})),

    // Tax rates and totals
    backed(get("PrnTaxRates", 21, &C::GetPrnTaxRates, {})),
    backed(get("IRPrnTaxRates", 57, &C::GetIRPrnTaxRates, {opt("i", 0)}, kQuiet)),
    backed(get("PrnTaxRateNames", 22, &C::GetPrnTaxRateNames, {})),
    backed(get("IRPrnTaxRateNames", 58, &C::GetIRPrnTaxRateNames, {opt("i", 0)}, kQuiet)),
    backed(get("IRPrnTaxRatesUsed", 60, &C::GetIRPrnTaxRatesUsed, {}, kQuiet)),
    backed(get("PrnSaleTotals", 23, &C::GetPrnSaleTotals, {})),
    backed(get("IRPrnSaleTotals", 59, &C::GetIRPrnSaleTotals, {opt("i", 0)}, kQuiet)),
    backed(get("PrnReturnTotals", 69, &C::GetPrnReturnTotals, {})),
    backed(get("IRPrnReturnTotals", 70, &C::GetIRPrnReturnTotals, {opt("i", 0)}, kQuiet)),
    get("IRTaxRatesUsed", 56, &C::GetIRTaxRatesUsed, {}),
    put("IRTaxRatesUsed", 56, &C::SetIRTaxRatesUsed, {"Value"}),
    get("IRTaxRates", 55, &C::GetIRTaxRates, {opt("i", -1)}),
    put("IRTaxRates", 55, &C::SetIRTaxRates, {opt("i", -1), opt("Value", 0.0)}),
    get("IRTaxRateNames", 48, &C::GetIRTaxRateNames, {opt("i", -1)}),
    put("IRTaxRateNames", 48, &C::SetIRTaxRateNames, {opt("i", -1), opt("Value", "")}),
    get("IRTaxRateInfos", 49, &C::GetIRTaxRateInfos, {opt("i", -1)}),
    put("IRTaxRateInfos", 49, &C::SetIRTaxRateInfos, {opt("i", -1), opt("Value", "")}),
    viaDriver("ProgramTaxRatesEx", method("ProgramTaxRates", 47, &C::ProgramTaxRates, {"TAXARate", opt("TAXBRate", -1.0), opt("TAXCRate", -1.0), opt("TAXDRate", -1.0), opt("TAXERate", -1.0), opt("TAXFRate", -1.0), opt("TAXGRate", -1.0), opt("TAXHRate", -1.0), opt("TAXIRate", -1.0), opt("TAXJRate", -1.0)})),
    viaDriver(method("ProgramTaxRatesEx", 16, &C::ProgramTaxRatesEx, {"Rates", opt("RateNames", Variant()).as("TarqFPTaxRateNames"), opt("RateInfos", Variant()).as("TarqFPTaxRateNames")}, kQuiet)),
    viaDriver("ProgramTaxRatesEx", method("ProgramTaxRatesExIR", 50, &C::ProgramTaxRatesExIR, {})),
    viaDriver(method("SelectTotalsToRead", 334, &C::SelectTotalsToRead, {"TotalsToRead"})),

    // Text sections and header
    backed(get("HeaderTxtSectionCount", 26, &C::GetHeaderTxtSectionCount, {})),
    backed(get("HeaderTxtSections", 27, &C::GetHeaderTxtSections, {opt("i", -1)})),
    backed(put("HeaderTxtSections", 27, &C::SetHeaderTxtSections, {opt("i", -1), opt("Value", "")})),
    backed(get("ItemTxtSectionCount", 28, &C::GetItemTxtSectionCount, {})),
    backed(get("ItemTxtSections", 29, &C::GetItemTxtSections, {opt("i", -1)})),
    backed(put("ItemTxtSections", 29, &C::SetItemTxtSections, {opt("i", -1), opt("Value", "")})),
    backed(get("FooterTxtSectionCount", 30, &C::GetFooterTxtSectionCount, {})),
    backed(get("FooterTxtSections", 31, &C::GetFooterTxtSections, {opt("i", -1)})),
    backed(put("FooterTxtSections", 31, &C::SetFooterTxtSections, {opt("i", -1), opt("Value", "")})),
    backed(get("CashierTxtSectionCount", 37, &C::GetCashierTxtSectionCount, {})),
    backed(get("CashierTxtSections", 38, &C::GetCashierTxtSections, {opt("i", -1)})),
    backed(put("CashierTxtSections", 38, &C::SetCashierTxtSections, {opt("i", -1), opt("Value", "")})),
    viaDriver(method("DefineFooterTxtSection", 225, &C::DefineFooterTxtSection, {"Lines"})),
    viaDriver(method("FooterTextItem", 224, &C::FooterTextItem, {"FooterType", "Text"})),
    viaDriver(method("ProgramHeader", 13, &C::ProgramHeader, {"HeaderValue", opt("HeaderIndex", 0), opt("HeaderOptions", 0)}, kQuiet)),
    viaDriver(method("ProgramIDNo", 12, &C::ProgramIDNo, {"IDNoValue", opt("IDNoIndex", 0), opt("IDNoOptions", 0), opt("IDNoText", "")}, kQuiet)),

    // Clock and configuration
    viaDriver(method("ProgramClock", 14, &C::ProgramClock, {"PresentTime"}, kQuiet)),
    viaDriver(method("ReadClock", 17, &C::ReadClock, {"Clock"}, kQuiet)),
    viaDriver(method("SyncClocks", 15, &C::SyncClocks, {}, kQuiet)),
    viaDriver(method("SetPeriodicalServiceDate", 228, &C::SetPeriodicalServiceDate, {"DaysToService", "PhoneNumber"})),
    viaDriver(method("SetAuthorizationCode", 229, &C::SetAuthorizationCode, {"Code"})),
    viaDriver(method("SetDiscountCalculationMethod", 227, &C::SetDiscountCalculationMethod, {"Method"})),
    viaDriver(method("ReadOptions", 285, &C::ReadOptions, {"Options"})),
    viaDriver(method("WriteOptions", 286, &C::WriteOptions, {"Options"})),
    viaDriver(method("ProgramExchangeRate", 95, &C::ProgramExchangeRate, {"CurrencyName", "ExchangeRate"})),
    viaDriver(method("ReadExchangeRate", 98, &C::ReadExchangeRate, {"CurrencyName", "ExchangeRate"})),

    // Receipts
    viaDriver(method("OpenReceipt", 32, &C::OpenReceipt, {}, kQuiet)),
    viaDriver(method("OpenReceiptEx", 61, &C::OpenReceiptEx, {opt("RcpType", 0).as("TarqFPReceiptType"), opt("RcpMode", 0).as("TarqFPReceiptMode"), opt("ItemsCount", 0)}, kQuiet)),
    viaDriver("ReceiptItem", method("ReceiptItem", 46, &C::ReceiptItem, {"Name", "TaxRate", "Price", "Qtty", "QttyUnit", "ItemValue"}, kQuiet)),
    viaDriver("ReceiptItem", method("ReceiptItemEx", 33, &C::ReceiptItemEx, {"Name", "TaxRate", "Price", "Qtty", "QttyUnit", "Value", opt("Discount", Currency()), opt("DiscountType", 0).as("TarqFPDiscountType")}, kQuiet)),
    viaDriver(method("ReceiptItemEx2", 236, &C::ReceiptItemEx2, {"Name", "TaxRate", "Price", "Qtty", "QttyUnit", "Value", "Discount", Param("DiscountType").as("TarqFPDiscountType"), "DiscountNameIndex", "DiscountName"})),
    viaDriver(method("PrintReceiptItem", 290, &C::PrintReceiptItem, {"Item"})),
    viaDriver(method("AbortReceipt", 34, &C::AbortReceipt, {}, kQuiet)),
    viaDriver(method("CloseReceipt", 35, &C::CloseReceipt, {"TotalSale", "Paid", opt("Discount", Currency()), opt("DiscountType", 0).as("TarqFPDiscountType")}, kQuiet)),
    viaDriver(method("CloseReceiptEx", 36, &C::CloseReceiptEx, {"TotalSale", "Payment", opt("Discount", Currency()), opt("DiscountType", 0).as("TarqFPDiscountType")}, kQuiet)),
    viaDriver(method("CloseReceiptEx2", 72, &C::CloseReceiptEx2, {"ReceiptSummary"})),
    viaDriver("CloseReceiptEx", method("CloseReceiptExIR", 52, &C::CloseReceiptExIR, {"TotalSale", opt("Discount", Currency()), opt("DiscountType", 0).as("TarqFPDiscountType")})),
    get("IRPaymentValues", 51, &C::GetIRPaymentValues, {opt("i", 0).as("TarqFPPaymentValueType")}),
    put("IRPaymentValues", 51, &C::SetIRPaymentValues, {opt("i", 0).as("TarqFPPaymentValueType"), opt("Value", Currency())}),
    viaDriver(method("FinalizeReceipt", 226, &C::FinalizeReceipt, {"EndType"})),
    viaDriver(method("FinalizeReceiptPaymentItems", 223, &C::FinalizeReceiptPaymentItems, {})),
    viaDriver(method("ReadOpenReceiptAmount", 100, &C::ReadOpenReceiptAmount, {"Amount"})),
    viaDriver(method("PrintLastReceiptCopy", 346, &C::PrintLastReceiptCopy, {})),
    viaDriver(method("CardReceipt", 77, &C::CardReceipt, {"CardTransaction", opt("CopyCount", 1), opt("PromptUserOnCopy", 65535)})),

    // Payments, deposits and discounts
    viaDriver("PaymentItemEx", method("PaymentItem", 92, &C::PaymentItem, {"AmountType", "Name", "Value"})),
    viaDriver(method("PaymentItemEx", 99, &C::PaymentItemEx, {"Amount"})),
    viaDriver(method("PaymentCashEUR", 241, &C::PaymentCashEUR, {"EURExchangeRate", "EURReceiptTotal", "EURCash", "EURRest", "Rest"})),
    viaDriver(method("DepositItem", 88, &C::DepositItem, {"DepositType", "Name", "Price", "Quantity", "QuantityUnit", "Value"})),
    viaDriver(method("DepositItem2", 222, &C::DepositItem2, {"DepositType", "Name", "Price", "Quantity", "QuantityUnit", "Value"})),
    viaDriver(method("SetReceiptDiscount", 233, &C::SetReceiptDiscount, {"DiscountType", "DiscountValue", "DiscountName"})),
    viaDriver(method("SetSubtotalDiscount", 235, &C::SetSubtotalDiscount, {"Subtotal", "DiscountType", "DiscountValue", "DiscountNameType", "DiscountName"})),
    viaDriver(method("SetTaxRateDiscount", 234, &C::SetTaxRateDiscount, {"TaxRateName", "TaxRateSale", "DiscountType", "DiscountValue", "DiscountNameType", "DiscountName"})),

    // Reports, cashiers and cash
    viaDriver(method("DailyReport", 41, &C::DailyReport, {}, kQuiet)),
    viaDriver(method("DailyReportEx", 82, &C::DailyReportEx, {opt("PresentDate", Date{})})),
    viaDriver(method("PrintDailyReportX", 343, &C::PrintDailyReportX, {})),
    viaDriver(method("PeriodicalReport", 42, &C::PeriodicalReport, {"FromDate", "ToDate", opt("ReportType", 0).as("TarqFPReportType")}, kQuiet)),
    viaDriver(method("PeriodicalReportByNo", 68, &C::PeriodicalReportByNo, {"FromNo", "ToNo", opt("ReportType", 0).as("TarqFPReportType")}, kQuiet)),
    viaDriver(method("CashierShiftReport", 43, &C::CashierShiftReport, {"ShiftInfo", opt("CashierInfo", "")}, kQuiet)),
    viaDriver(method("CashierShiftReportEx", 76, &C::CashierShiftReportEx, {"CashierReport"})),
    viaDriver(method("CashBalanceReport", 44, &C::CashBalanceReport, {}, kQuiet)),
    viaDriver(method("CashReport", 97, &C::CashReport, {})),
    viaDriver(method("CashPaid", 45, &C::CashPaid, {"Valuie", Param("PayType").as("TarqFPCashPayType")}, kQuiet)),
    viaDriver(method("CashierLogIn", 74, &C::CashierLogIn, {"CashierInfo", "CashInfo"})),
    viaDriver(method("CashierLogOut", 75, &C::CashierLogOut, {})),
    viaDriver(method("ChangeLoginInfo", 84, &C::ChangeLoginInfo, {"NewCashierInfo", "NewCashInfo"})),
    viaDriver(method("RestoreLoginInfo", 85, &C::RestoreLoginInfo, {})),

    // Customer display
    viaDriver(method("DisplayText", 40, &C::DisplayText, {"Text"}, kQuiet)),
    viaDriver(method("DisplayTextEx", 73, &C::DisplayTextEx, {"DisplayIndex", "Text", opt("LineNumber", 1), opt("Scroll", 0)})),

    // Non-fiscal printouts
    viaDriver(method("OpenNonFiscalPrintout", 219, &C::OpenNonFiscalPrintout, {"PrintoutID", "HeaderID"})),
    viaDriver(method("NonFiscalPrintoutItem", 220, &C::NonFiscalPrintoutItem, {"PrintoutID", "ItemID", "Arguments"})),
    viaDriver(method("NonFiscalPrintoutItemEx", 327, &C::NonFiscalPrintoutItemEx, {"PrintoutID", "ItemID", "Flags", "Arguments"})),
    viaDriver(method("CloseNonFiscalPrintout", 221, &C::CloseNonFiscalPrintout, {"PrintoutID", "SystemNumber", "Lines"})),
    viaDriver(method("SQOpenNFPrintout", 340, &C::SQOpenNFPrintout, {"Title", "Flags"})),
    viaDriver(method("SQPrintNFPrintoutLine", 341, &C::SQPrintNFPrintoutLine, {"Text", "Flags"})),
    viaDriver(method("SQCloseNFPrintout", 342, &C::SQCloseNFPrintout, {})),
    viaDriver(method("SQCancelNFPrintout", 349, &C::SQCancelNFPrintout, {})),

    // Reading the last receipt and documents
    viaDriver(method("ReadLastReceipt", 264, &C::ReadLastReceipt, {"Receipt"})),
    viaDriver(method("ReadLastReceiptDeposit", 271, &C::ReadLastReceiptDeposit, {"Index", "Item", "Empty"})),
    viaDriver(method("ReadLastReceiptDeposits", 268, &C::ReadLastReceiptDeposits, {"Receipt"})),
    viaDriver(method("ReadLastReceiptItem", 270, &C::ReadLastReceiptItem, {"Index", "Item", "Empty"})),
    viaDriver(method("ReadLastReceiptItems", 267, &C::ReadLastReceiptItems, {"Receipt"})),
    viaDriver(method("ReadLastReceiptPaymentForm", 272, &C::ReadLastReceiptPaymentForm, {"Index", "Item", "Empty"})),
    viaDriver(method("ReadLastReceiptPaymentForms", 269, &C::ReadLastReceiptPaymentForms, {"Receipt"})),
    viaDriver(method("ReadLastReceiptSummary", 266, &C::ReadLastReceiptSummary, {"Receipt"})),
    viaDriver(method("EFTReadLastReceiptData", 278, &C::EFTReadLastReceiptData, {out("PaymentAmount"), out("DiscountAmount"), out("POSName"), out("CashierName"), out("ReceiptNumber")})),
    viaDriver(method("ReadDocumentInfo", 331, &C::ReadDocumentInfo, {out("Number"), out("ZeroTotals")})),
    viaDriver(method("ReadTransactionInfo", 332, &C::ReadTransactionInfo, {"AmountsToRead", out("TransactionState"), "Amounts"})),
    viaDriver(method("ReadInvoiceItemInfo", 333, &C::ReadInvoiceItemInfo, {"InfoType", "ItemNumber", out("Amount")})),

    // Fiscal memory
    viaDriver(method("SetFirstFiscalMemoryRecordByNo", 94, &C::SetFirstFiscalMemoryRecordByNo, {"Number"})),
    viaDriver(method("SetFirstFiscalMemoryRecordByDate", 91, &C::SetFirstFiscalMemoryRecordByDate, {"DateTime"})),
    viaDriver(method("ReadFiscalMemoryRecord", 93, &C::ReadFiscalMemoryRecord, {"FMRecord"})),
    viaDriver(method("FMReadFirst", 328, &C::FMReadFirst, {"FMRecord", "RangeType", "RangeBeg"})),
    viaDriver(method("FMReadNext", 329, &C::FMReadNext, {"FMRecord"})),
    viaDriver(method("FMEndOfData", 330, &C::FMEndOfData, {})),

    // Electronic copy files
    viaDriver(method("SDReadFirst", 308, &C::SDReadFirst, {"Buffer", "RangeType", "SDFolder", "RangeBeg", "RangeEnd"})),
    viaDriver(method("SDReadNext", 310, &C::SDReadNext, {"Buffer"})),
    viaDriver(method("SDFileName", 311, &C::SDFileName, {})),
    viaDriver(method("SDEndOfFile", 313, &C::SDEndOfFile, {})),
    viaDriver(method("SDEndOfData", 314, &C::SDEndOfData, {})),
    viaDriver(method("SDPacketIndex", 318, &C::SDPacketIndex, {})),
    viaDriver(method("SDReadFile", 315, &C::SDReadFile, {"FileName", "FileData"})),
    viaDriver(method("SDReadIDFile", 316, &C::SDReadIDFile, {"SDIDFile"})),

    // Payment terminal (EFT)
    viaDriver(method("EFTAuthorize", 202, &C::EFTAuthorize, {"Data"})),
    viaDriver(method("EFTControlPanel", 204, &C::EFTControlPanel, {"ErrorCode", "Message"})),
    viaDriver(method("EFTFinalize", 203, &C::EFTFinalize, {"Data"})),
    viaDriver(method("EFTPrintReceipt", 205, &C::EFTPrintReceipt, {"Data"})),
    viaDriver(method("EFTPrintReceiptDuplicate", 218, &C::EFTPrintReceiptDuplicate, {})),
    viaDriver(method("ReadEFTAuthorizationStatus", 101, &C::ReadEFTAuthorizationStatus, {"Status"})),
    viaDriver(method("EFTOpenDetailedReport", 209, &C::EFTOpenDetailedReport, {"Data"})),
    viaDriver(method("EFTPrintDetailedReportItem", 210, &C::EFTPrintDetailedReportItem, {"Data"})),
    viaDriver(method("EFTCloseDetailedReport", 211, &C::EFTCloseDetailedReport, {"Data"})),
    viaDriver(method("EFTOpenSummaryReport", 206, &C::EFTOpenSummaryReport, {"Data"})),
    viaDriver(method("EFTPrintSummaryReportItem", 207, &C::EFTPrintSummaryReportItem, {"Data"})),
    viaDriver(method("EFTCloseSummaryReport", 208, &C::EFTCloseSummaryReport, {"Data"})),
    viaDriver(method("EFTOpenPeKaOReport", 212, &C::EFTOpenPeKaOReport, {"Data"})),
    viaDriver(method("EFTPrintPeKaOReportItem", 213, &C::EFTPrintPeKaOReportItem, {"Data"})),
    viaDriver(method("EFTClosePeKaOReport", 214, &C::EFTClosePeKaOReport, {"Data"})),
    viaDriver(method("EFTOpenReconciliationReport", 215, &C::EFTOpenReconciliationReport, {"Data"})),
    viaDriver(method("EFTPrintReconciliationReportItem", 216, &C::EFTPrintReconciliationReportItem, {"Data"})),
    viaDriver(method("EFTCloseReconciliationReport", 217, &C::EFTCloseReconciliationReport, {"Data"})),
    viaDriver(method("EFTPrintReconciliationReportDuplicate", 263, &C::EFTPrintReconciliationReportDuplicate, {})),

    // Loyalty
    viaDriver(method("LOYOpenReceipt", 295, &C::LOYOpenReceipt, {"Data"})),
    viaDriver(method("LOYPrintReceiptLines", 296, &C::LOYPrintReceiptLines, {"Data"})),
    viaDriver(method("LOYPrintReceiptErrors", 298, &C::LOYPrintReceiptErrors, {"Data"})),
    viaDriver(method("LOYCloseReceipt", 297, &C::LOYCloseReceipt, {"Data"})),
    viaDriver(method("LOYPrintReceipt", 247, &C::LOYPrintReceipt, {"Data"})),
    viaDriver(method("LOYPrintReceiptDuplicate", 255, &C::LOYPrintReceiptDuplicate, {})),
    viaDriver(method("LOYOpenDetailedReport", 249, &C::LOYOpenDetailedReport, {Param("Data").as("TarqFPLOYDetailedReportBeg")})),
    viaDriver(method("LOYPrintDetailedReportItem", 250, &C::LOYPrintDetailedReportItem, {Param("Data").as("TarqFPLOYDetailedReportItem")})),
    viaDriver(method("LOYCloseDetailedReport", 251, &C::LOYCloseDetailedReport, {Param("Data").as("TarqFPLOYDetailedReportEnd")})),
    viaDriver(method("LOYOpenSummaryReport", 252, &C::LOYOpenSummaryReport, {Param("Data").as("TarqFPLOYSummaryReportBeg")})),
    viaDriver(method("LOYPrintSummaryReportItem", 253, &C::LOYPrintSummaryReportItem, {Param("Data").as("TarqFPLOYSummaryReportItem")})),
    viaDriver(method("LOYCloseSummaryReport", 254, &C::LOYCloseSummaryReport, {Param("Data").as("TarqFPLOYSummaryReportEnd")})),
    viaDriver(method("LOYPrintInitializationReport", 256, &C::LOYPrintInitializationReport, {"Data"})),
    viaDriver(method("LOYOpenParametersReport", 257, &C::LOYOpenParametersReport, {Param("Data").as("TarqFPLOYParametersReportBeg")})),
    viaDriver(method("LOYPrintParametersReportItem", 258, &C::LOYPrintParametersReportItem, {Param("Data").as("TarqFPLOYParametersReportItem")})),
    viaDriver(method("LOYCloseParametersReport", 259, &C::LOYCloseParametersReport, {Param("Data").as("TarqFPLOYParametersReportEnd")})),
    viaDriver(method("LOYOpenOptionsReport", 260, &C::LOYOpenOptionsReport, {})),
    viaDriver(method("LOYPrintOptionsReportItem", 261, &C::LOYPrintOptionsReportItem, {"Data"})),
    viaDriver(method("LOYCloseOptionsReport", 262, &C::LOYCloseOptionsReport, {})),
    viaDriver(method("LOYPrintCustomerRegistration", 293, &C::LOYPrintCustomerRegistration, {"Data"})),
    viaDriver(method("LOYPrintCustomerPassword", 294, &C::LOYPrintCustomerPassword, {"Data"})),

    // Pharmacy
    viaDriver(method("MedicineValuation", 80, &C::MedicineValuation, {"Action", "Drug", "Valuation", "Staff", "PrintFlags", "Cut"})),
    viaDriver(method("MedicineOrder", 81, &C::MedicineOrder, {"Order", "Staff", "PrintFlags", "CopyCount"})),
    viaDriver(method("PrescriptionValuation", 86, &C::PrescriptionValuation, {"Action", "Prescription", "Valuation", "Staff", "PrintFlags"})),
    viaDriver(method("PharmacyOpenReceipt", 89, &C::PharmacyOpenReceipt, {})),
    viaDriver(method("PharmacyReceiptItem", 79, &C::PharmacyReceiptItem, {"Name", "TaxRate", "Price", "Qtty", "QttyUnit", "Value", "Charge", "Prescription"})),
    viaDriver(method("PharmacyCloseReceipt", 90, &C::PharmacyCloseReceipt, {"ReceiptSummary"})),
    viaDriver(method("PharmacyCashReport", 87, &C::PharmacyCashReport, {"CashReport"})),

    // PRP printouts
    viaDriver(method("PRPOpenReceipt", 301, &C::PRPOpenReceipt, {"Data"})),
    viaDriver(method("PRPPrintReceiptLines", 302, &C::PRPPrintReceiptLines, {"Data"})),
    viaDriver(method("PRPPrintReceiptErrors", 304, &C::PRPPrintReceiptErrors, {"Data"})),
    viaDriver(method("PRPCloseReceipt", 303, &C::PRPCloseReceipt, {"Data"})),
    viaDriver(method("PRPPrintReceipt", 305, &C::PRPPrintReceipt, {"Data"})),
    viaDriver(method("PRPPrintReceiptDuplicate", 306, &C::PRPPrintReceiptDuplicate, {})),
    viaDriver(method("PRPOpenReport", 307, &C::PRPOpenReport, {Param("Data").as("TarqFPPRPReportBeg")})),
    viaDriver(method("PRPPrintReportItem", 312, &C::PRPPrintReportItem, {"Data"})),
    viaDriver(method("PRPCloseReport", 309, &C::PRPCloseReport, {Param("Data").as("TarqFPPRPReportEnd")})),

    // Invoices
    viaDriver(method("InvoiceOpen", 320, &C::InvoiceOpen, {"Parameters"})),
    viaDriver(method("InvoicePrintItem", 321, &C::InvoicePrintItem, {"Item"})),
    viaDriver(method("InvoiceClose", 322, &C::InvoiceClose, {"Parameters"})),
    viaDriver(method("InvoiceCancel", 323, &C::InvoiceCancel, {})),

    // PLU database
    viaDriver(method("PLUInsert", 335, &C::PLUInsert, {"PLU"})),
    viaDriver(method("PLUDelete", 336, &C::PLUDelete, {"PLUIndex1", "PLUIndex2"})),
    viaDriver(method("PLUReadFirst", 337, &C::PLUReadFirst, {"PLUIndex1", "PLUIndex2", "PLU"})),
    viaDriver(method("PLUReadNext", 338, &C::PLUReadNext, {"PLU"})),
    viaDriver(method("PLUEndOfData", 348, &C::PLUEndOfData, {})),
    viaDriver(method("PLUPrint", 339, &C::PLUPrint, {"PLUIndex1", "PLUIndex2"})),
    viaDriver(method("ReadPLUDBInfo", 344, &C::ReadPLUDBInfo, {out("TotalPLUCount"), out("CurrentPLUCount"), out("Precision")})),

    // PC2 and auxiliary ports
    viaDriver(method("InitPC2Port", 277, &C::InitPC2Port, {})),
    viaDriver(method("SetPC2NotificationMode", 273, &C::SetPC2NotificationMode, {"Action", "Mode", "LockMode"})),
    viaDriver(method("ReadPC2NotificationInfo", 274, &C::ReadPC2NotificationInfo, {"Mode", "LockMode"})),
    viaDriver(method("WaitForPC2Notification", 275, &C::WaitForPC2Notification, {"CheckInterval", "WaitTimeout", "PowerOff"})),
    viaDriver(method("GetPC2NotificationFlags", 283, &C::GetPC2NotificationFlags, {"Flags"})),
    viaDriver(method("AUXPortSetup", 287, &C::AUXPortSetup, {"Port", "ConfigString"})),
    viaDriver(method("AUXPortRead", 279, &C::AUXPortRead, {"Port", "Data", "Length"})),
    viaDriver(method("AUXPortReadQueueLength", 282, &C::AUXPortReadQueueLength, {"Port", "Queue", "Length"})),
    viaDriver(method("AUXPortReset", 281, &C::AUXPortReset, {"Port", "Queue"})),
    viaDriver(method("AUXPortWrite", 280, &C::AUXPortWrite, {"Port", "Data"})),
    viaDriver(method("AUXPortGetLineState", 276, &C::AUXPortGetLineState, {"Port", "Line", out("State")})),
    viaDriver(method("AUXPortSetLineState", 284, &C::AUXPortSetLineState, {"Port", "Line", "State"})),

    // Raw protocol access
    viaDriver(method("Packet", 232, &C::Packet, {"Data", "AddCRC", "AddFrame"})),
    viaDriver(method("Send", 230, &C::Send, {"Packet"})),
    viaDriver(method("Read", 231, &C::Read, {"Packet", "Length", "Terminator"})),

    // Object factories
    method("CreateAmount", 242, &C::CreateAmount, {}),
    method("CreateCardTransaction", 244, &C::CreateCardTransaction, {}),
    method("CreateCashierReport", 239, &C::CreateCashierReport, {}),
    method("CreateFiscalMemoryRecord", 245, &C::CreateFiscalMemoryRecord, {}),
    method("CreatePrnInfo", 238, &C::CreatePrnInfo, {}),
    method("CreateReceipt", 265, &C::CreateReceipt, {}),
    method("CreateReceiptItem", 291, &C::CreateReceiptItem, {}),
    method("CreateReceiptSummary", 240, &C::CreateReceiptSummary, {}),
    method("CreateVariantList", 243, &C::CreateVariantList, {}),
    method("CreateOptions", 292, &C::CreateOptions, {}),
    method("CreateSDIDFile", 317, &C::CreateSDIDFile, {}),
    method("CreateInvoiceOpenParameters", 324, &C::CreateInvoiceOpenParameters, {}),
    method("CreateInvoiceItem", 325, &C::CreateInvoiceItem, {}),
    method("CreateInvoiceCloseParameters", 326, &C::CreateInvoiceCloseParameters, {}),
    method("CreatePLU", 347, &C::CreatePLU, {}),
    });
    // clang-format on
    return table;
}

}  // namespace

// Every control instance returns the same static table. The first call, from whichever instance
// makes it, builds the table and thereby fills the operation map that DriverOperation reads.
const InterfaceInfo& TTarqFiscalPrinter::interfaceInfo() const {
    // The returned reference names a function-local static, so it stays valid for the whole
    // program, and no per-instance copy of the table ever exists.
    return controlInterface();
}

// Answers which driver operation a member reaches, given its dispatch id and kind. The returned
// view points into the string stored in the static map. Map nodes are not moved by inserts, and
// nothing in this file writes the map after the table is built, so the view stays valid for the
// program's lifetime. An empty view means one of three things: the row never went through
// viaDriver (a control-only member or a backed-only row), or the id and kind match no row at all.
std::string_view control_members::DriverOperation(DispId id, MemberKind kind) {
    // Forces the table into existence so the map is complete even if nobody has asked for the
    // interface yet. Without this call, a lookup made before the first interfaceInfo call would
    // find an empty map and answer empty for every member. After the first call the static is
    // already initialised, so this costs only the guard check. The returned table is discarded;
    // only the side effect of filling the map matters here.
    controlInterface();  // built once, which records the operations
    // Looks up the (id, kind) pair. For example, 71 with the put kind finds SetTimeout. The key 33
    // with the method kind finds ReceiptItem, because ReceiptItemEx was registered under that
    // operation. The key 1 with the get kind, which is PortName, finds nothing.
    const auto it = operations().find({id, kind});
    // find is used rather than operator[], which would insert an empty entry for each unknown key.
    // A miss returns a default-constructed, empty view.
    return it == operations().end() ? std::string_view() : std::string_view(it->second);
}

}  // namespace tarq
