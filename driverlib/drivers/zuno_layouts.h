/*
 * Tables of LayoutRow entries describe each ZUNO printout, one table per printout section. Each
 * row gives a printer item number and two further numbers. It also gives a condition tested on the
 * source object and the object fields or literal texts sent as the item's arguments. Reports are
 * split into Open, Item and Close tables that match the Beg, Item and End objects of each report.
 * Conditions are Always, a flag test (If, IfAny), a text test (IfText, IfWithText), or a plain
 * predicate such as AdvertisementShown or ReportTypeIs defined here.
 */
#pragma once
// The layouts of the ZUNO printouts: payment-terminal receipt and reports, loyalty receipt and
// reports, PRP receipt and report. Each table lists its rows in printing order.
#include "driverlib/drivers/printout_layout.h"
#include "driverlib/objects/eft_receipt.h"
#include "driverlib/objects/eft_reconciliation_report.h"
#include "driverlib/objects/eft_reports.h"
#include "driverlib/objects/loyalty_receipt.h"
#include "driverlib/objects/loyalty_reports.h"
#include "driverlib/objects/prp_receipt.h"
#include "driverlib/objects/prp_report.h"
#include "platform/text.h"

namespace tarq::zuno {

// Printout numbers.
inline constexpr int kEFTReceiptPrintout = 100;
inline constexpr int kReportPrintout = 101;
inline constexpr int kPRPReceiptPrintout = 102;
inline constexpr int kLOYReceiptPrintout = 104;
inline constexpr int kLOYSlipPrintout = 105;
inline constexpr int kLOYReportPrintout = 106;
// Unlike the other printout numbers, the options printout is 3, outside the run that starts at
// 100.
inline constexpr int kLOYOptionsPrintout = 3;

// The advertisement row of the loyalty receipt: flagged and not all blank.
inline bool AdvertisementShown(const ITarqFPLOYReceipt& r) {
    // All three texts are trimmed before the test, so a flagged row whose texts are only
    // whitespace is skipped. For example, the flag set with texts "  ", "" and " " gives false.
    return r.AdvertisementFlag &&
           !(trimmed(r.Advertisement1).empty() && trimmed(r.Advertisement2).empty() &&
             trimmed(r.Advertisement3).empty());
}
// The PRP report's heading rows by its type.
template <char Type>
bool ReportTypeIs(const ITarqFPPRPReportBeg& r) {
    // Only a one-character type can match. With "2", the rows templated on '2' print. An empty or
    // two-character type matches none of the ReportTypeIs rows, which leaves only the Always rows
    // of kPRPReportOpen.
    return r.ReportType.size() == 1 && r.ReportType[0] == Type;
}

// ---------------------------------------------------------------- payment terminal

using EFTR = ITarqFPEFTReceipt;
// Item 5 always prints the card fields, and item 33 repeats the same three fields when PANBoldFlag
// is set, so both can print. Items 10 and 11 share TeleBookAmountFlag, as do 14 and 15
// (VoidMsg2Flag) and 18 and 19 (SignFlag), so each pair prints together or not at all.
inline constexpr LayoutRow<EFTR> kEFTReceipt[] = {
    {0, 0, 1, Always, {&EFTR::MerchName, &EFTR::MerchAddress, &EFTR::MerchCity, &EFTR::TerminalId}},
    {1, 0, 0, If<&EFTR::MerchIdFlag>, {&EFTR::MerchId}},
    {31, 1, 1, If<&EFTR::AmountAcceptFlag>},
    {2, 0, 1, If<&EFTR::TransFlag>, {&EFTR::TransNumber}},
    {3, 0, 1, If<&EFTR::VoidMsg1Flag>},
    {4, 0, 1, If<&EFTR::OrgTransFlag>, {&EFTR::OrgTransNumber}},
    {5, 0, 1, Always, {&EFTR::CardType, &EFTR::ExpDate, &EFTR::PAN}},
    {33, 0, 1, If<&EFTR::PANBoldFlag>, {&EFTR::CardType, &EFTR::ExpDate, &EFTR::PAN}},
    {6, 0, 1, If<&EFTR::PurchaseAmountFlag>, {&EFTR::Amount}},
    {7, 0, 1, If<&EFTR::TipFlag>},
    {8, 0, 1, If<&EFTR::TotalFlag>},
    {9, 0, 1, If<&EFTR::PreauthAmountFlag>, {&EFTR::Amount}},
    {10, 0, 0, If<&EFTR::TeleBookAmountFlag>},
    {11, 0, 1, If<&EFTR::TeleBookAmountFlag>, {&EFTR::Amount}},
    {12, 0, 1, If<&EFTR::CashAdvAmountFlag>, {&EFTR::Amount}},
    {13, 0, 1, If<&EFTR::RefundAmountFlag>, {&EFTR::Amount}},
    {24, 0, 1, If<&EFTR::DuplicateFlag>},
    {25, 0, 1, If<&EFTR::RefusalReasonFlag>, {&EFTR::RefusalReason}},
    {26, 0, 1, If<&EFTR::EnlargedRefusalReasonFlag>, {&EFTR::RefusalReason}},
    {14, 0, 1, If<&EFTR::VoidMsg2Flag>},
    {15, 0, 1, If<&EFTR::VoidMsg2Flag>},
    {16, 0, 1, If<&EFTR::CustTextPurchFlag>},
    {17, 0, 1, If<&EFTR::CustTextRefundFlag>},
    {18, 0, 3, If<&EFTR::SignFlag>},
    {19, 0, 1, If<&EFTR::SignFlag>},
    {27, 0, 1, If<&EFTR::IdentityFlag>},
    {20, 0, 1, If<&EFTR::PINFlag>},
    {21, 0, 1, If<&EFTR::AuthCodeFlag>, {&EFTR::AuthCode}},
    {22, 0, 1, Always, {&EFTR::Date, &EFTR::Time, &EFTR::OperatorId}},
    {32, 0, 1, If<&EFTR::MsgNumberFlag>, {&EFTR::MsgNumber}},
    {23, 0, 1, If<&EFTR::FooterMsgFlag>, {&EFTR::FooterMsg}},
    {28, 0, 0, If<&EFTR::RetainRecMsg1Flag>},
    {29, 0, 1, If<&EFTR::RetainRecMsg2Flag>},
    {30, 0, 1, If<&EFTR::SorryMsgFlag>},
};

using SumB = ITarqFPEFTSummaryReportBeg;
using SumI = ITarqFPEFTSummaryReportItem;
using SumE = ITarqFPEFTSummaryReportEnd;
// The merchant id row prints when either MerchIdFlag or MerchIdBoldFlag is set, and it passes
// MerchIdBoldFlag as the row's sixth value. The detailed, PeKaO and reconciliation openings repeat
// the same pattern.
inline constexpr LayoutRow<SumB> kEFTSummaryOpen[] = {
    {0, 0, 1, Always, {&SumB::MerchName, &SumB::MerchAddress, &SumB::MerchCity, &SumB::TerminalId}},
    {1,
     0,
     1,
     IfAny<&SumB::MerchIdFlag, &SumB::MerchIdBoldFlag>,
     {&SumB::MerchId},
     &SumB::MerchIdBoldFlag},
    {25, 0, 0, Always, {&SumB::HostName}},
};
// The header message and both quantity/amount pairs print for every item. The separator and the
// balance print only under their own flags.
inline constexpr LayoutRow<SumI> kEFTSummaryItem[] = {
    {26, 1, 0, Always, {&SumI::SecHeaderMsg}},
    {9, 0, 0, Always, {&SumI::QuantityDB, &SumI::AmountDB}},
    {10, 0, 0, Always, {&SumI::QuantityCR, &SumI::AmountCR}},
    {11, 0, 0, If<&SumI::SeparatorFlag>},
    {12, 0, 0, If<&SumI::BalanceFlag>, {&SumI::BalanceAmount}},
};
inline constexpr LayoutRow<SumE> kEFTSummaryClose[] = {
    {20, 1, 1, Always, {&SumE::Date, &SumE::Time, &SumE::OperatorId}},
};

using DetB = ITarqFPEFTDetailedReportBeg;
using DetI = ITarqFPEFTDetailedReportItem;
using DetE = ITarqFPEFTDetailedReportEnd;
// After the host name, item 27 adds a row driven by NoTransFlag; the reconciliation opening ends
// with the same row.
inline constexpr LayoutRow<DetB> kEFTDetailedOpen[] = {
    {0, 0, 1, Always, {&DetB::MerchName, &DetB::MerchAddress, &DetB::MerchCity, &DetB::TerminalId}},
    {1,
     0,
     1,
     IfAny<&DetB::MerchIdFlag, &DetB::MerchIdBoldFlag>,
     {&DetB::MerchId},
     &DetB::MerchIdBoldFlag},
    {21, 0, 1, Always, {&DetB::HostName}},
    {27, 0, 1, If<&DetB::NoTransFlag>},
};
// Every row is unconditional. Item 24 carries seven fields in the order listed, from ReadMode to
// Amount.
inline constexpr LayoutRow<DetI> kEFTDetailedItem[] = {
    {22, 0, 0, Always, {&DetI::TransNumber, &DetI::IssuerName, &DetI::Date, &DetI::Time}},
    {23, 0, 0, Always, {&DetI::PAN}},
    {24,
     0,
     1,
     Always,
     {&DetI::ReadMode, &DetI::CardholderVerify, &DetI::AuthMode, &DetI::TransModeName,
      &DetI::AuthCode, &DetI::VoidChar, &DetI::Amount}},
};
inline constexpr LayoutRow<DetE> kEFTDetailedClose[] = {
    {20, 0, 1, Always, {&DetE::Date, &DetE::Time, &DetE::OperatorId}},
};

using PkB = ITarqFPEFTPeKaOReportBeg;
using PkI = ITarqFPEFTPeKaOReportItem;
using PkE = ITarqFPEFTPeKaOReportEnd;
// The merchant id is the only conditional row here. Item 3 appears twice, before and after the
// totals rows 9, 10 and 12, with 0 and then 1 as its third value.
inline constexpr LayoutRow<PkB> kEFTPeKaOOpen[] = {
    {0, 0, 1, Always, {&PkB::MerchName, &PkB::MerchAddress, &PkB::MerchCity, &PkB::TerminalId}},
    {1,
     0,
     1,
     IfAny<&PkB::MerchIdFlag, &PkB::MerchIdBoldFlag>,
     {&PkB::MerchId},
     &PkB::MerchIdBoldFlag},
    {8, 0, 1, Always},
    {3, 0, 0, Always},
    {9, 0, 0, Always, {&PkB::QuantityDB, &PkB::AmountDB}},
    {10, 0, 1, Always, {&PkB::QuantityCR, &PkB::AmountCR}},
    {12, 0, 0, Always, {&PkB::BalanceAmount}},
    {3, 0, 1, Always},
};
inline constexpr LayoutRow<PkI> kEFTPeKaOItem[] = {
    {26, 0, 0, Always, {&PkI::SecHeaderMsg}},
    {9, 0, 0, Always, {&PkI::QuantityDB, &PkI::AmountDB}},
    {10, 0, 1, Always, {&PkI::QuantityCR, &PkI::AmountCR}},
};
// Item 30 follows the date row only when ZeroiseMsgFlag is set.
inline constexpr LayoutRow<PkE> kEFTPeKaOClose[] = {
    {20, 0, 1, Always, {&PkE::Date, &PkE::Time, &PkE::OperatorId}},
    {30, 0, 1, If<&PkE::ZeroiseMsgFlag>},
};

using RcB = ITarqFPEFTReconciliationReportBeg;
using RcI = ITarqFPEFTReconciliationReportItem;
using RcE = ITarqFPEFTReconciliationReportEnd;
// The rows guarded by CenterSecFlag, from the first item 11 through item 12, form a host block
// that prints whole or not at all. The terminal block after it (items 11, 6, 11, 31, 9, 10, 11,
// 12, 13) always prints. Item 11 recurs between totals, so each occurrence is marked by its
// position, not its number.
inline constexpr LayoutRow<RcB> kEFTReconciliationOpen[] = {
    {0, 0, 1, Always, {&RcB::MerchName, &RcB::MerchAddress, &RcB::MerchCity, &RcB::TerminalId}},
    {1,
     0,
     1,
     IfAny<&RcB::MerchIdFlag, &RcB::MerchIdBoldFlag>,
     {&RcB::MerchId},
     &RcB::MerchIdBoldFlag},
    {4, 0, 1, If<&RcB::ReconcileRepFlag>},
    {32, 0, 1, If<&RcB::ZeroiseRepFlag>},
    {33, 0, 1, If<&RcB::AnalysisRepFlag>},
    {34, 0, 1, If<&RcB::DuplicateFlag>},
    {35, 0, 1, If<&RcB::ErrorMsgFlag>, {&RcB::ErrorMsg}},
    {11, 0, 0, If<&RcB::CenterSecFlag>},
    {5, 0, 0, If<&RcB::CenterSecFlag>},
    {11, 0, 0, If<&RcB::CenterSecFlag>},
    {9, 0, 0, If<&RcB::CenterSecFlag>, {&RcB::QuantityHostDB, &RcB::AmountHostDB}},
    {10, 0, 0, If<&RcB::CenterSecFlag>, {&RcB::QuantityHostCR, &RcB::AmountHostCR}},
    {11, 0, 0, If<&RcB::CenterSecFlag>},
    {12, 0, 1, If<&RcB::CenterSecFlag>, {&RcB::BalanceAmountHost}},
    {11, 0, 0, Always},
    {6, 0, 0, Always},
    {11, 0, 0, Always},
    {31, 0, 0, Always},
    {9, 0, 0, Always, {&RcB::QuantityTermDB, &RcB::AmountTermDB}},
    {10, 0, 0, Always, {&RcB::QuantityTermCR, &RcB::AmountTermCR}},
    {11, 0, 0, Always},
    {12, 0, 1, Always, {&RcB::BalanceAmountTerm}},
    {13, 0, 0, Always},
    {27, 0, 1, If<&RcB::NoTransFlag>},
};
// Each transaction takes two unconditional rows: item 14 with six fields and item 29 with five.
inline constexpr LayoutRow<RcI> kEFTReconciliationItem[] = {
    {14,
     0,
     0,
     Always,
     {&RcI::TransNumber, &RcI::MsgNumber, &RcI::MsgType, &RcI::PAN, &RcI::ReadMode,
      &RcI::CardholderVerify}},
    {29,
     0,
     1,
     Always,
     {&RcI::Amount, &RcI::AuthMode, &RcI::AuthCode, &RcI::DateTime, &RcI::IssuerName}},
};
// Items 18 and 19 share HoldCardFlag. Item 19 puts nullptr in the sixth place so that it can set
// the seventh value to kLinePerRow.
inline constexpr LayoutRow<RcE> kEFTReconciliationClose[] = {
    {18, 0, 0, If<&RcE::HoldCardFlag>},
    {19, 0, 1, If<&RcE::HoldCardFlag>, {&RcE::HoldCards}, nullptr, kLinePerRow},
    {36, 0, 0, If<&RcE::VersionFlag>, {&RcE::Version}},
    {20, 0, 1, Always, {&RcE::Date, &RcE::Time, &RcE::OperatorId}},
};

// ---------------------------------------------------------------- loyalty

using LoyR = ITarqFPLOYReceipt;
// Items 20 are the underlines that BRENOR and FOSKA printers print as item 254.
inline constexpr LayoutRow<LoyR> kLOYReceiptLines[] = {
    {0, 0, 0, Always, {&LoyR::MerchName, &LoyR::MerchAddress, &LoyR::MerchCity}},
    {3, 0, 1, Always, {&LoyR::TerminalId, &LoyR::POSId}},
    {12, 0, 0, If<&LoyR::TransFlag>, {&LoyR::TransNumber}},
    {5, 0, 0, If<&LoyR::CardFlag>, {&LoyR::PAN}},
    {14, 0, 0, If<&LoyR::CustGroupFlag>, {&LoyR::CustomerGroup}},
    {16, 0, 0, If<&LoyR::AuthCodeFlag>, {&LoyR::AuthCode}},
    {13, 0, 0, If<&LoyR::ParamsFlag>, {&LoyR::Parameters}},
    {20, 0, 0, If<&LoyR::Underline1Flag>},
    {11, 0, 0, If<&LoyR::OrderNumberFlag>, {&LoyR::OrderNumber}},
    {6, 0, 0, If<&LoyR::PointsFlag>, {&LoyR::Points}},
    {7, 0, 0, If<&LoyR::PointsForAmountFlag>, {&LoyR::PointsForAmount}},
    {7, 0, 0, If<&LoyR::PointsForPromFlag>, {&LoyR::PointsForProm}},
    {7, 0, 0, If<&LoyR::PointsForTimeFlag>, {&LoyR::PointsForTime}},
    {7, 0, 0, If<&LoyR::PointsForVisitFlag>, {&LoyR::PointsForVisit}},
    {8, 0, 0, If<&LoyR::PointsTotFlag>, {&LoyR::PointsTot}},
    {9, 0, 0, If<&LoyR::GiftFlag>, {&LoyR::Gift}},
    {20, 0, 0, If<&LoyR::Underline2Flag>},
    {10, 0, 0, If<&LoyR::PointsAccountFlag>, {&LoyR::PointsAccount}},
    {20, 0, 0, If<&LoyR::Underline3Flag>},
    {16,
     0,
     0,
     If<&LoyR::HostResponseFlag>,
     {&LoyR::HostResponse1, &LoyR::HostResponse2, &LoyR::HostResponse3}},
    {21, 1, 1, If<&LoyR::VoidFlag>},
    {16,
     0,
     0,
     AdvertisementShown,
     {&LoyR::Advertisement1, &LoyR::Advertisement2, &LoyR::Advertisement3}},
    {16, 0, 0, If<&LoyR::WWWLoginFlag>, {&LoyR::MID, &LoyR::WWW1, &LoyR::WWW2}},
    {2, 0, 0, Always, {&LoyR::Date, &LoyR::Time}},
};
// In the error variant, the receipt reduces to one unconditional item 16 carrying Parameters.
inline constexpr LayoutRow<LoyR> kLOYReceiptErrors[] = {
    {16, 0, 0, Always, {&LoyR::Parameters}},
};

using LdB = ITarqFPLOYDetailedReportBeg;
using LdI = ITarqFPLOYDetailedReportItem;
using LdE = ITarqFPLOYDetailedReportEnd;
using LsB = ITarqFPLOYSummaryReportBeg;
using LsI = ITarqFPLOYSummaryReportItem;
using LsE = ITarqFPLOYSummaryReportEnd;
// The detailed and summary openings differ only in the third value of the terminal row: 1 here, 0
// in kLOYSummaryOpen. Both carry the detailed and summary title rows, each under its own flag.
inline constexpr LayoutRow<LdB> kLOYDetailedOpen[] = {
    {0, 0, 1, If<&LdB::DetailedReportFlag>},
    {1, 0, 1, If<&LdB::SummaryReportFlag>},
    {2, 0, 0, Always, {&LdB::MerchName, &LdB::MerchAddress, &LdB::MerchCity}},
    {5, 0, 1, Always, {&LdB::TerminalId, &LdB::POSId}},
};
inline constexpr LayoutRow<LdE> kLOYDetailedClose[] = {
    {4, 0, 0, Always, {&LdE::Date, &LdE::Time}},
};
inline constexpr LayoutRow<LsB> kLOYSummaryOpen[] = {
    {0, 0, 1, If<&LsB::DetailedReportFlag>},
    {1, 0, 1, If<&LsB::SummaryReportFlag>},
    {2, 0, 0, Always, {&LsB::MerchName, &LsB::MerchAddress, &LsB::MerchCity}},
    {5, 0, 0, Always, {&LsB::TerminalId, &LsB::POSId}},
};
// The summary close has 1 as its second value, where kLOYDetailedClose has 0.
inline constexpr LayoutRow<LsE> kLOYSummaryClose[] = {
    {4, 1, 0, Always, {&LsE::Date, &LsE::Time}},
};
// Three item-11 rows print in order: the void marker under TransVoidFlag, then the transaction,
// then the order number under its flag. The table ends with an unconditional kBlankItem row, so
// every record ends with it.
inline constexpr LayoutRow<LdI> kLOYDetailedItem[] = {
    {11, 0, 0, If<&LdI::TransVoidFlag>, {&LdI::TransVoid}},
    {11, 0, 0, Always, {&LdI::Transaction}},
    {11, 0, 0, If<&LdI::OrderNumberFlag>, {&LdI::OrderNumber}},
    {9, 0, 0, Always, {&LdI::DateTime}},
    {12, 0, 0, Always, {&LdI::PAN}},
    {14, 0, 0, Always, {&LdI::Parameters}},
    {16, 0, 0, If<&LdI::PointsForCummulFlag>, {&LdI::PointsForCummul}},
    {16, 0, 0, If<&LdI::PointsForCummul2Flag>, {&LdI::PointsForCummul2}},
    {16, 0, 0, If<&LdI::PointsForCummul3Flag>, {&LdI::PointsForCummul3}},
    {16, 0, 0, If<&LdI::PointsForCummulItemFlag>, {&LdI::PointsForCummulItem}},
    {16, 0, 0, If<&LdI::PointsForGiftFlag>, {&LdI::PointsForGift}},
    {17, 0, 0, If<&LdI::GiftFlag>, {&LdI::Gift}},
    {16, 0, 0, If<&LdI::PointsAmountFlag>, {&LdI::PointsAmount}},
    {16, 0, 0, If<&LdI::PointsCorrectFlag>, {&LdI::PointsCorrect}},
    {kBlankItem, 0, 0, Always},
};
// Only the customer group row has 1 as its second value. The ten item-11 rows after
// TransDescription print each under its own flag, while the amount and points rows always print.
inline constexpr LayoutRow<LsI> kLOYSummaryItem[] = {
    {13, 1, 0, If<&LsI::CustomerGroupFlag>, {&LsI::CustomerGroup}},
    {11, 0, 0, Always, {&LsI::TransDescription}},
    {11, 0, 0, If<&LsI::TransCummulTotalFlag>, {&LsI::TransCummulTotal}},
    {11, 0, 0, If<&LsI::TransCummulAmountFlag>, {&LsI::TransCummulAmount}},
    {11, 0, 0, If<&LsI::TransCummulPromFlag>, {&LsI::TransCummulProm}},
    {11, 0, 0, If<&LsI::TransCummulTimeFlag>, {&LsI::TransCummulTime}},
    {11, 0, 0, If<&LsI::TransCummulVisitFlag>, {&LsI::TransCummulVisit}},
    {11, 0, 0, If<&LsI::TransCheckFlag>, {&LsI::TransCheck}},
    {11, 0, 0, If<&LsI::TransGiftFlag>, {&LsI::TransGift}},
    {11, 0, 0, If<&LsI::TransCorrectTotalFlag>, {&LsI::TransCorrectTotal}},
    {11, 0, 0, If<&LsI::TransPlusTotalFlag>, {&LsI::TransPlusTotal}},
    {11, 0, 0, If<&LsI::TransMinusTotalFlag>, {&LsI::TransMinusTotal}},
    {18, 0, 0, Always, {&LsI::Amount}},
    {15, 0, 0, Always, {&LsI::Points}},
};

using LIni = ITarqFPLOYInitializationReport;
using LpB = ITarqFPLOYParametersReportBeg;
using LpI = ITarqFPLOYParametersReportItem;
using LpE = ITarqFPLOYParametersReportEnd;
using LoI = ITarqFPLOYOptionsReportItem;
// Item 20 carries the message with 1 as both its second and third values, between the
// merchant/terminal rows and the date row.
inline constexpr LayoutRow<LIni> kLOYInitialization[] = {
    {0, 0, 0, Always, {&LIni::MerchName, &LIni::MerchAddress, &LIni::MerchCity}},
    {3, 0, 0, Always, {&LIni::TerminalId, &LIni::POSId}},
    {20, 1, 1, Always, {&LIni::Message}},
    {2, 0, 0, Always, {&LIni::Date, &LIni::Time}},
};
inline constexpr LayoutRow<LpB> kLOYParametersOpen[] = {
    {0, 0, 0, Always, {&LpB::MerchName, &LpB::MerchAddress, &LpB::MerchCity}},
    {3, 0, 0, Always, {&LpB::TerminalId, &LpB::POSId}},
};
// Items 21 are the underlines that BRENOR and FOSKA printers print as item 254.
inline constexpr LayoutRow<LpI> kLOYParametersItem[] = {
    {21, 0, 0, If<&LpI::UnderlineBeforeFlag>},
    {kBlankItem, 0, 0, If<&LpI::EmptyLineBeforeFlag>},
    {9, 0, 0, IfText<&LpI::Group>, {&LpI::Group}},
    {4, 0, 0, IfText<&LpI::Name>, {&LpI::Name}},
    {20, 0, 0, IfText<&LpI::Parameter>, {&LpI::Parameter}},
    {21, 0, 0, If<&LpI::UnderlineAfterFlag>},
    {kBlankItem, 0, 0, If<&LpI::EmptyLineAfterFlag>},
};
inline constexpr LayoutRow<LpE> kLOYParametersClose[] = {
    {2, 1, 0, Always, {&LpE::Date, &LpE::Time}},
};
// The number and name row can be wrapped by a kBlankItem row before and after, each under its own
// flag.
inline constexpr LayoutRow<LoI> kLOYOptionsItem[] = {
    {kBlankItem, 0, 0, If<&LoI::EmptyLineBeforeFlag>},
    {0, 0, 0, Always, {&LoI::OptionNumber, &LoI::OptionName}},
    {kBlankItem, 0, 0, If<&LoI::EmptyLineAfterFlag>},
};

using LReg = ITarqFPLOYCustomerRegistration;
using LPwd = ITarqFPLOYCustomerPassword;
// Items 21 are the underlines that BRENOR and FOSKA printers print as item 254.
inline constexpr LayoutRow<LReg> kLOYCustomerRegistration[] = {
    {4, 0, 0, Always, {&LReg::WWWLabel}},
    {20, 0, 0, Always, {&LReg::WWW}},
    {21, 0, 0, Always},
    {4, 0, 0, Always, {&LReg::CustomerIDLabel}},
    {20, 0, 0, Always, {&LReg::CustomerID}},
    {21, 0, 0, Always},
    {4, 0, 0, Always, {&LReg::CustomerPersonalIDLabel}},
    {20, 0, 0, Always, {&LReg::CustomerPersonalID}},
    {21, 0, 0, Always},
    {4, 0, 0, Always, {&LReg::MerchantNameLabel}},
    {20, 0, 0, Always, {&LReg::MerchantName}},
    {21, 0, 0, Always},
    {2, 0, 0, Always, {&LReg::Date, &LReg::Time}},
};
// These rows mix literal texts with fields. LayoutArg pairs CustomerID with a literal suffix for
// item 28, and the first row passes a single-space text ahead of its heading text.
inline constexpr LayoutRow<LPwd> kLOYCustomerPassword[] = {
    {15, 0, 0, Always, {" ", "KOD POTRZEBNY DO ODEBRANIA NAGRODY"}},
    {28, 0, 0, Always, {LayoutArg<LPwd>(&LPwd::CustomerID, " (identyfikator klienta)")}},
    {6, 0, 0, Always, {&LPwd::CustomerPassword}},
    {kUnderlineItem, 0, 0, Always},
    {18, 1, 1, Always, {"     STARANNIE PRZECHOWYWAĆ"}},
};

// ---------------------------------------------------------------- PRP

using PrpR = ITarqFPPRPReceipt;
// The second code row needs both CodeFlag and text in CodePart2. Each advertisement row needs
// AdvertisementFlag and its own text, but the underline after them needs only the flag, so a
// flagged receipt with three empty advertisements still prints that underline. The operator row
// passes an empty text ahead of OperatorName.
inline constexpr LayoutRow<PrpR> kPRPReceiptLines[] = {
    {0, 0, 0, Always, {&PrpR::MerchName, &PrpR::MerchAddress, &PrpR::MerchCity}},
    {3, 0, 0, Always, {&PrpR::TerminalId}},
    {4, 0, 0, Always, {&PrpR::TransNumber}},
    {1, 0, 0, If<&PrpR::OperatorNameFlag>, {"", &PrpR::OperatorName}},
    {13, 0, 0, Always, {&PrpR::ServerTransactionId}},
    {25, 0, 0, Always, {&PrpR::Parameters}},
    {kUnderlineItem, 0, 0, Always},
    {18, 0, 0, If<&PrpR::DemoTransactionFlag>, {&PrpR::DemoTransaction}},
    {kUnderlineItem, 0, 0, If<&PrpR::DemoTransactionFlag>},
    {28, 0, 0, If<&PrpR::PhoneNoFlag>, {&PrpR::PhoneNo}},
    {22, 0, 0, If<&PrpR::CodeFlag>, {&PrpR::CodePart1}},
    {22, 0, 0, IfWithText<&PrpR::CodeFlag, &PrpR::CodePart2>, {&PrpR::CodePart2}},
    {7, 0, 0, Always, {&PrpR::Amount}},
    {21, 0, 0, Always, {&PrpR::Provider}},
    {14, 0, 0, If<&PrpR::SerialFlag>, {&PrpR::Serial}},
    {23, 0, 0, If<&PrpR::ExpiryDateFlag>, {&PrpR::ExpiryDate}},
    {kUnderlineItem, 0, 0, Always},
    {24, 0, 0, If<&PrpR::InstructionsFlag>, {&PrpR::Instructions}, nullptr, kLinePerRow},
    {15,
     0,
     0,
     IfWithText<&PrpR::AdvertisementFlag, &PrpR::Advertisement1>,
     {&PrpR::Advertisement1}},
    {15,
     0,
     0,
     IfWithText<&PrpR::AdvertisementFlag, &PrpR::Advertisement2>,
     {&PrpR::Advertisement2}},
    {15,
     0,
     0,
     IfWithText<&PrpR::AdvertisementFlag, &PrpR::Advertisement3>,
     {&PrpR::Advertisement3}},
    {kUnderlineItem, 0, 0, If<&PrpR::AdvertisementFlag>},
    {25, 0, 0, If<&PrpR::ErrorFlag>, {&PrpR::Error}},
    {2, 0, 0, Always, {&PrpR::Date, &PrpR::Time}},
};
// The error variant keeps only the error row, still under ErrorFlag, so without that flag it
// produces no rows.
inline constexpr LayoutRow<PrpR> kPRPReceiptErrors[] = {
    {25, 0, 0, If<&PrpR::ErrorFlag>, {&PrpR::Error}},
};

using PrpB = ITarqFPPRPReportBeg;
using PrpI = ITarqFPPRPReportItem;
using PrpE = ITarqFPPRPReportEnd;
// The title goes to item 21, 25 or 26 for ReportType '0', '1' or '2', and type '2' adds item 8
// before it. Any other type prints the merchant row and the underline with no title.
inline constexpr LayoutRow<PrpB> kPRPReportOpen[] = {
    {0, 0, 0, Always, {&PrpB::MerchName, &PrpB::MerchAddress, &PrpB::MerchCity, &PrpB::TerminalId}},
    {21, 0, 0, ReportTypeIs<'0'>, {&PrpB::Title}},
    {25, 0, 0, ReportTypeIs<'1'>, {&PrpB::Title}},
    {8, 0, 0, ReportTypeIs<'2'>},
    {26, 0, 0, ReportTypeIs<'2'>, {&PrpB::Title}},
    {kUnderlineItem, 0, 0, Always},
};
// Item 29 receives five arguments, with an empty text in second place between Field12n and
// Field6an.
inline constexpr LayoutRow<PrpI> kPRPReportItem[] = {
    {26, 0, 0, If<&PrpI::NameCenterFlag>, {&PrpI::NameCenter}},
    {17, 0, 0, If<&PrpI::NameLeftFlag>, {&PrpI::NameLeft}},
    {kUnderlineItem, 0, 0, If<&PrpI::UnderlineNameFlag>},
    {29,
     0,
     0,
     If<&PrpI::FieldXFlag>,
     {&PrpI::Field12n, "", &PrpI::Field6an, &PrpI::Field10n, &PrpI::Field15a}},
    {kBlankItem, 0, 0, If<&PrpI::EmptyLineAfterFlag>},
};
inline constexpr LayoutRow<PrpE> kPRPReportClose[] = {
    {kUnderlineItem, 0, 0, Always},
    {20, 0, 0, Always, {&PrpE::Date, &PrpE::Time}},
};

}  // namespace tarq::zuno
