/*
 * Declares the enumerations that the data objects use, and name tables for some of them. In each
 * name table, the index equals the enumerator's value, so a name is looked up as table[value]. A
 * static_assert after a table ties its size to the last enumerator plus one, so adding an
 * enumerator without a name stops the build. The flag enumerations assign one bit to each
 * enumerator, so they are combined with | and tested with &. Enumerations without a table get no
 * name from this header.
 */
#pragma once
// Enumerations of the data objects, with the names their dumps print. The objects store them as
// long values, so any number can be held; the names cover the declared ones.
#include <cstdint>
#include <iterator>
#include <string_view>

namespace tarq {

// Only values 0 and 1 are declared.
enum TarqFPDepositType : std::int32_t { ofpdtDepositIn = 0, ofpdtDepositOut = 1 };

// The table has no static_assert, but its two entries line up with values 0 and 1.
inline constexpr std::string_view kDepositTypeNames[] = {"ofpdtDepositIn", "ofpdtDepositOut"};

// The values run without gaps from 0 to 45, which lets a table indexed by value cover them.
enum TarqFPAmountType : std::int32_t {
    ofpatCash = 0,
    ofpatCard = 1,
    ofpatCheque = 2,
    ofpatVoucher = 3,
    ofpatTransfer = 4,
    ofpatDepositsIn = 5,
    ofpatDepositsOut = 6,
    ofpatTotal = 7,
    ofpatRest = 8,
    ofpatIncome = 9,
    ofpatOutcome = 10,
    ofpatCashPaidIn = 11,
    ofpatCashPaidOut = 12,
    ofpatCashLevel = 13,
    ofpatOther = 14,
    ofpatCredit = 15,
    ofpatDisplayed = 16,
    ofpatGrossA = 17,
    ofpatGrossB = 18,
    ofpatGrossC = 19,
    ofpatGrossD = 20,
    ofpatGrossE = 21,
    ofpatGrossF = 22,
    ofpatGrossG = 23,
    ofpatGrossZ = 24,
    ofpatGrossTotal = 25,
    ofpatVATA = 26,
    ofpatVATB = 27,
    ofpatVATC = 28,
    ofpatVATD = 29,
    ofpatVATE = 30,
    ofpatVATF = 31,
    ofpatVATG = 32,
    ofpatVATTotal = 33,
    ofpatAdvance = 34,
    ofpatCashOnBeg = 35,
    ofpatCashOnEnd = 36,
    ofpatCharge = 37,
    ofpatCancelledReceiptsTotal = 38,
    ofpatCashInOtherCurrency = 39,
    ofpatTaxRate = 40,
    ofpatDeposits = 41,
    ofpatCustomerAccount = 42,
    ofpatVoucher2 = 43,
    ofpatCurrency = 44,
    ofpatChargesTotal = 45,
};

// The position matches the value; for example, ofpatVATA is 26, and kAmountTypeNames[26] is
// "ofpatVATA". A stored value outside 0 to 45 has no entry, so its range must be checked before
// indexing.
inline constexpr std::string_view kAmountTypeNames[] = {
    "ofpatCash",
    "ofpatCard",
    "ofpatCheque",
    "ofpatVoucher",
    "ofpatTransfer",
    "ofpatDepositsIn",
    "ofpatDepositsOut",
    "ofpatTotal",
    "ofpatRest",
    "ofpatIncome",
    "ofpatOutcome",
    "ofpatCashPaidIn",
    "ofpatCashPaidOut",
    "ofpatCashLevel",
    "ofpatOther",
    "ofpatCredit",
    "ofpatDisplayed",
    "ofpatGrossA",
    "ofpatGrossB",
    "ofpatGrossC",
    "ofpatGrossD",
    "ofpatGrossE",
    "ofpatGrossF",
    "ofpatGrossG",
    "ofpatGrossZ",
    "ofpatGrossTotal",
    "ofpatVATA",
    "ofpatVATB",
    "ofpatVATC",
    "ofpatVATD",
    "ofpatVATE",
    "ofpatVATF",
    "ofpatVATG",
    "ofpatVATTotal",
    "ofpatAdvance",
    "ofpatCashOnBeg",
    "ofpatCashOnEnd",
    "ofpatCharge",
    "ofpatCancelledReceiptsTotal",
    "ofpatCashInOtherCurrency",
    "ofpatTaxRate",
    "ofpatDeposits",
    "ofpatCustomerAccount",
    "ofpatVoucher2",
    "ofpatCurrency",
    "ofpatChargesTotal",
};
// Fails the build when the table and the enumeration differ in length, although it does not catch
// two names swapped within the table.
static_assert(std::size(kAmountTypeNames) == ofpatChargesTotal + 1);

// The values run without gaps from 0 to 10.
enum TarqFPCounterType : std::int32_t {
    ofpctReceipts = 0,
    ofpctCancelledReceipts = 1,
    ofpctValuations = 2,
    ofpctBaseChanges = 3,
    ofpctRAMResets = 4,
    ofpctInvoices = 5,
    ofpctDailyReports = 6,
    ofpctPrintouts = 7,
    ofpctLastReceipt = 8,
    ofpctLastPrintout = 9,
    ofpctLastInvoice = 10,
};

// Indexed by value, like the other name tables.
inline constexpr std::string_view kCounterTypeNames[] = {
    "ofpctReceipts",    "ofpctCancelledReceipts", "ofpctValuations",   "ofpctBaseChanges",
    "ofpctRAMResets",   "ofpctInvoices",          "ofpctDailyReports", "ofpctPrintouts",
    "ofpctLastReceipt", "ofpctLastPrintout",      "ofpctLastInvoice",
};
// Keeps the eleven names and the eleven values the same length.
static_assert(std::size(kCounterTypeNames) == ofpctLastInvoice + 1);

// No name table exists for this enumeration.
enum TarqFPReceiptState : std::int32_t { rsEmpty = 0, rsOpen = 1, rsClosed = 2, rsCancelled = 3 };

enum TarqFPReceiptType : std::int32_t {
    ofprtSale = 0,
    ofprtReturn = 1,
    ofprtContainerSale = 2,
    ofprtContainerReturn = 3,
};

enum TarqFPDiscountType : std::int32_t { ofpdtPercentage = 0, ofpdtCash = 1 };

enum TarqFPReceiptEndType : std::int32_t {
    ofpretNormal = 0,
    ofpretWithoutCut = 1,
    ofpretBlockMode = 2,
    ofpretNew = 3,
};

enum TarqFPReceiptSummaryType : std::int32_t { ofpstNormal = 0, ofpstShort = 1 };

enum TarqFPCardTransactionType : std::int32_t { ofpcttSale = 0, ofpcttReturn = 1 };

// No enumerator has the value 3, and there is no name table.
enum TarqFPDisplayIndexNames : std::int32_t {
    ofpdinAll = 0,
    ofpdinOperator = 1,
    ofpdinCustomer = 2,
    ofpdinExternal = 4,
};

// The values run without gaps from 0 to 13.
enum TarqFPFiscalMemoryRecordTypes : std::int32_t {
    ofmrtUnknown = 0,
    ofmrtDailyReport = 1,
    ofmrtPTUChange = 2,
    ofmrtRAMReset = 3,
    ofmrtSaleInit = 4,
    ofmrtEndOfData = 5,
    ofmrtInvoiceDailyReport = 6,
    ofmrtInvoicePTUChange = 7,
    ofmrtInvoiceRAMReset = 8,
    ofmrtCurrencyChangeDeclaration = 9,
    ofmrtCurrencyChange = 10,
    ofmrtDailyReportEx = 11,
    ofmrtECopyCardClosure = 12,
    ofmrtServiceAction = 13,
};

// For example, ofmrtEndOfData is 5, and entry 5 here is "ofmrtEndOfData".
inline constexpr std::string_view kFiscalMemoryRecordTypeNames[] = {
    "ofmrtUnknown",
    "ofmrtDailyReport",
    "ofmrtPTUChange",
    "ofmrtRAMReset",
    "ofmrtSaleInit",
    "ofmrtEndOfData",
    "ofmrtInvoiceDailyReport",
    "ofmrtInvoicePTUChange",
    "ofmrtInvoiceRAMReset",
    "ofmrtCurrencyChangeDeclaration",
    "ofmrtCurrencyChange",
    "ofmrtDailyReportEx",
    "ofmrtECopyCardClosure",
    "ofmrtServiceAction",
};
// Ties the fourteen names to the fourteen values.
static_assert(std::size(kFiscalMemoryRecordTypeNames) == ofmrtServiceAction + 1);

enum TarqFPInfoType : std::int32_t { ofpitPrnInfo = 0, ofpitPrnInfoEUR = 1, ofpitReceiptInfo = 2 };

// Bits of an invoice's PrintFlags.
enum TarqFPInvoicePrintFlags : std::int32_t {
    // Each value is a single bit; for example, ipfPaperSizeA4 | ipfSignatureFields is 128 + 512 =
    // 640.
    ipfOriginalAndCopyOnSingleDoc = 1,
    ipfSeparatedOriginalAndCopyDocs = 2,
    ipfSetTopMargin = 4,
    ipfUseInvoiceFormat0 = 8,
    ipfUseInvoiceFormat1 = 16,
    ipfUseInvoiceFormat2 = 32,
    ipfUseInvoiceFormat3 = 64,
    ipfPaperSizeA4 = 128,
    ipfPaperSizeA5 = 256,
    ipfSignatureFields = 512,
    ipfBuyerInfo = 1024,
    ipfBuyerInfoAndName = 2048,
    ipfSellerInfo = 4096,
    ipfSellerInfoAndName = 8192,
    ipfBoldBuyerLabel = 16384,
    ipfBoldSellerLabel = 32768,
    ipfBoldBuyerTaxPayerId = 65536,
    // The highest bit is 1 << 17, well inside the int32 range, so every combination of these flags
    // fits.
    ipfBoldSellerTaxPayerId = 131072,
};

// Bits of an invoice's SummaryFlags.
enum TarqFPInvoiceSummaryFlags : std::int32_t {
    // These two bits can be set together, giving the value 3.
    isfSkipAmountInWords = 1,
    isfSkipGrossAmountsInTaxCalculation = 2,
};

// Bits of the Flags of a non-fiscal printout line.
enum TarqFPNonFiscaPrintoutItemFlags : std::int32_t {
    // The values combine; for example, nfpiBold | nfpiCenter is 1 + 4 = 5.
    nfpiBold = 1,
    nfpiInverse = 2,
    nfpiCenter = 4,
    nfpiRight = 8,
    nfpiUnderline = 16,
};

// Bits of a pharmacy printout's PrintFlags: the optional lines a valuation or order carries.
enum TarqFPPrintFlags : std::int32_t {
    // Fifteen single bits from 1 to 16384, which can be combined freely; for example, ofpfPatient
    // | ofpfDoctor is 128 + 256 = 384.
    ofpfLimit = 1,
    ofpfOverLimit = 2,
    ofpfReimbursement = 4,
    ofpfBasicCharge = 8,
    ofpfExtraCharge = 16,
    ofpfProfit = 32,
    ofpfTaxaLaborum = 64,
    ofpfPatient = 128,
    ofpfDoctor = 256,
    ofpfReimburser = 512,
    ofpfTaker = 1024,
    ofpfMaker = 2048,
    ofpfSeller = 4096,
    ofpfProvince = 8192,
    ofpfAdvance = 16384,
};

// The pharmacy operation a valuation call performs.
enum TarqFPAction : std::int32_t {
    // The values run without gaps from 0 to 7. Each value names one operation and is not a bit to
    // combine.
    ofaMedicineValuation = 0,
    ofaRecipeMedicineValuationKADMETA = 1,
    ofaRecipeMedicineValuationPOSNET = 2,
    ofaMedicineValuationClear = 3,
    ofaMedicineValuationListClear = 4,
    ofaPrescriptionValuationKADMETA = 5,
    ofaPrescriptionValuationPOSNET1 = 6,
    ofaPrescriptionValuationPOSNET2 = 7,
};

}  // namespace tarq
