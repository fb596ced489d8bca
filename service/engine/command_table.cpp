/*
 * Maps each catalogue operation to one constant row: its name, its fixed numbers and number slots
 * (`params`), its command code, its `body` layout read by the rules in command_table.h, and a
 * flags value. Both lookups scan the table from the front and return a pointer into it. The rows
 * live for the whole program, so callers can keep those pointers. Several rows share a code and
 * differ only by params or body: "$w" serves the three non-fiscal report steps and print-barcode,
 * "^x" serves tunnel and both console rows, and "^z" serves both contrast rows. For example,
 * deposit-taken with one amount and texts "A" and "B" gives no numbers, the code "6$d", the amount
 * followed by "/", then each text converted and ended by CR, because "t*" repeats the text item
 * for every text left.
 */
#include "service/engine/command_table.h"

namespace tarq::engine {
namespace {

using O = Operation;

// clang-format off
constexpr CommandRow kCommands[] = {
    // operation                      name                           params  code    body        flags
    {O::BeginTransaction,             "begin-transaction",            "n*",  "$h",   "t*",       3},
    {O::BeginPharmacyTransaction,     "begin-pharmacy-transaction",   "n*",  "$s",   "t*",       3},
    {O::BeginInvoice,                 "begin-invoice",                "n*",  "$h",   "t*",       3},
    {O::DepositTaken,                 "deposit-taken",                "",    "6$d",  "at*",      3},
    {O::DepositTakenVoid,             "deposit-taken-void",           "",    "7$d",  "at*",      3},
    {O::DepositReturned,              "deposit-returned",             "",    "10$d", "at*",      3},
    {O::DepositReturnedVoid,          "deposit-returned-void",        "",    "11$d", "at*",      3},
    {O::EndInvoice,                   "end-invoice",                  "n*",  "$e",   "t*a*",     3},
    {O::EndTransactionWithPayments,   "end-with-payments",            "n*",  "$x",   "t*a*",     3},
    {O::PaymentForm,                  "payment-form",                 "n*",  "$b",   "at*",      3},
    {O::PaymentFormCancel,            "payment-form-cancel",          "n*",  "$b",   "atta",     3},
    {O::EndTransactionWithPayments2,  "end-with-payments-2",          "n*",  "$y",   "t*a*",     3},
    {O::CashIn,                       "cash-in",                      "p",   "#i",   "aoat",     3},
    {O::CashOut,                      "cash-out",                     "p",   "#d",   "aoat",     3},
    {O::PrintCashState,               "print-cash-state",             "p",   "#t",   "o",        3},
    {O::ShiftReport,                  "shift-report",                 "n",   "#k",   "ttc",      3},
    {O::ShiftReportWithPayments,      "shift-report-with-payments",   "n*",  "#f",   "t*a*",     3},
    {O::ShiftReportWithPayments2,     "shift-report-with-payments-2", "n*",  "#m",   "t*a*",     3},
    {O::PeriodicReportByNumbers,      "periodic-report-numbers",      "n",   "#o",   "b*o",      3},
    {O::PeriodicReportByDates,        "periodic-report",              "n*",  "#o",   "o",        3},
    {O::PeriodicReportMonthly,        "periodic-report-monthly",      "n*",  "@b",   "",         3},
    {O::PeriodicReportClearing,       "periodic-report-clearing",     "n*",  "@y",   "",         3},
    {O::DailyReport,                  "daily-report",                 "p",   "#r",   "o",        3},
    {O::DailyReportWithDate,          "daily-report-date",            "n*",  "#r",   "o",        3},
    {O::SetNonFiscalMode,             "non-fiscal-mode",              "n",   "#a",   "",         3},
    {O::DatabaseReport,               "database-report",              "n",   "#b",   "tao",      3},
    {O::SetClock,                     "set-clock",                    "nnnnnZ", "$c", "o",       3},
    {O::SetHeader,                    "set-header",                   "",    "0$f",  "dfo",      3},
    {O::SetTaxNumber,                 "set-tax-number",               "n",   "$n",   "b*",       3},
    {O::Display,                      "display",                      "n",   "$d",   "d",        2},
    {O::OpenDrawer,                   "open-drawer",                  "",    "1$d",  "s",        2},
    {O::FeedPaper,                    "feed-paper",                   "n",   "#l",   "",         3},
    {O::CashierLogin,                 "cashier-login",                "p",   "#p",   "tt",       3},
    {O::CashierLogout,                "cashier-logout",               "p",   "#q",   "tt",       3},
    {O::ReturnDeposit,                "return-deposit",               "p",   "#w",   "t",        3},
    {O::ReturnGoods,                  "return-goods",                 "",    "#z",   "a",        3},
    {O::DescriptorReport,             "descriptor-report",            "",    "#j",   "",         3},
    {O::DescriptorReportOn,           "descriptor-report-on",         "",    "1@d",  "",         3},
    {O::CardSale,                     "card-sale",                    "nn",  "#g",   "t*a",      3},
    {O::CardCredit,                   "card-credit",                  "nn",  "#h",   "t*a",      3},
    {O::SecondPortDirection,          "second-port-direction",        "nn",  "#y",   "",         3},
    {O::SetExchangeRate,              "set-exchange-rate",            "",    "&c",   "ta",       3},
    {O::PharmacyValuation,            "pharmacy-valuation",           "n*",  "*w",   "t*a*",     3},
    {O::ClearValuation,               "clear-valuation",              "",    "*c",   "t",        3},
    {O::ClearAllValuations,           "clear-all-valuations",         "",    "*a",   "",         3},
    {O::PharmacyCashReport,           "pharmacy-cash-report",         "n*",  "*r",   "t*a*",     3},
    {O::CompoundedDrugOrder,          "compounded-drug-order",        "n*",  "*k",   "t*a*",     3},
    {O::PrintDrugDescription,         "print-drug-description",       "",    "*t",   "tdf",      3},
    {O::ClearDrugDescription,         "clear-drug-description",       "",    "*z",   "t",        3},
    {O::PrescriptionValuation,        "prescription-valuation",       "n*",  "*x",   "t*a*",     3},
    {O::PrescriptionValuationR,       "prescription-valuation-r",     "n*",  "@r",   "t*a*",     3},
    {O::CompoundedDrugValuationL,     "compounded-drug-valuation-l",  "n*",  "@l",   "t*a*",     3},
    {O::CompoundedDrugValuationY,     "compounded-drug-valuation-y",  "n*",  "*y",   "t*a*",     3},
    {O::CompoundedDrugValuationN,     "compounded-drug-valuation-n",  "n*",  "*n",   "t*a*",     3},
    {O::ElectronicCopy,               "electronic-copy",              "",    "0^w",  "bbrrbb",   3},
    {O::CurrencyChange,               "currency-change",              "n*",  "^b",   "bbbbbta",  3},
    {O::InvoiceAttributes,            "invoice-attributes",           "n*",  "@c",   "t*",       3},
    {O::SendDescriptor,               "send-descriptor",              "",    "",     "",         3},
    {O::ExtraLineAmount4,             "extra-line-amount-4",          "",    "4$z",  "tta",      3},
    {O::ExtraLineAmount8,             "extra-line-amount-8",          "",    "8$z",  "tta",      3},
    {O::ExtraLineEmpty,               "extra-line-empty",             "",    "12$z", "",         3},
    {O::ExtraLineNumbered,            "extra-line-numbered",          "20n", "$z",   "t",        3},
    {O::ExtraLineNumberedTwoTexts,    "extra-line-numbered-2",        "24n", "$z",   "tt",       3},
    {O::ExtraLineNumberedAmount,      "extra-line-numbered-amount",   "28n", "$z",   "ta",       3},
    {O::ExtraLineFree,                "extra-line-free",              "99n", "$z",   "tt",       3},
    {O::DiscountMethod,               "discount-method",              "n",   "$r",   "",         3},
    {O::InspectionAfterDays,          "inspection-after-days",        "",    "0$o",  "bt",       3},
    {O::InspectionOnDate,             "inspection-on-date",           "",    "1^t",  "bbbt",     3},
    {O::InspectionLockDate,           "inspection-lock-date",         "",    "2^t",  "bbbtt",    3},
    {O::AuthorizationCode,            "authorization-code",           "",    "1$o",  "r",        3},
    {O::TransactionDiscount,          "transaction-discount",         "n",   "$n",   "ta",       3},
    {O::RateDiscount,                 "rate-discount",                "nn",  "$L",   "att",      3},
    {O::SubtotalDiscount,             "subtotal-discount",            "n",   "$Y",   "at",       3},
    {O::NonFiscalReportBegin,         "non-fiscal-report-begin",      "0nn", "$w",   "",         3},
    {O::NonFiscalReportLine,          "non-fiscal-report-line",       "n",   "$w",   "t*",       3},
    {O::NonFiscalReportEnd,           "non-fiscal-report-end",        "1nn", "$w",   "rttt",     3},
    {O::PrescriptionDetails,          "prescription-details",         "n",   "*m",   "t*a*",     3},
    {O::SetPrinterParameters,         "set-printer-parameters",       "",    "^c",   "b*",       3},
    {O::ReadPrinterParameters,        "read-printer-parameters",      "p",   "^c",   "",         3},
    {O::Tunnel,                       "tunnel",                       "nn",  "^x",   "br",       3},
    {O::LastReceiptData,              "last-receipt-data",            "nn",  "?l",   "",         3},
    {O::SetModemLines,                "set-modem-lines",              "0n",  "^m",   "bb",       3},
    {O::ReadModemLines,               "read-modem-lines",             "1n",  "^m",   "0/0/",     3},
    {O::SetEventFlags,                "set-event-flags",              "n",   "^e",   "",         3},
    {O::ReadEvents,                   "read-events",                  "",    "9^e",  "//",       3},
    {O::SecondLinkControl,            "second-link-control",          "nn",  "^s",   "bt",       3},
    {O::ApplicationStatus,            "application-status",           "nnn", "^r",   "at",       3},
    {O::GraphicHeaderBlock,           "graphic-header-block",         "",    "0^f",  "bbbbh",    3},
    {O::DeleteGraphicHeader,          "delete-graphic-header",        "",    "1^f",  "0/0/0/0/e", 3},
    {O::PrintBarcode,                 "print-barcode",                "n",   "$w",   "t",        3},
    {O::NetworkSettings,              "network-settings",             "nn",  "^U",   "1/rbbrrrr", 3},
    {O::NetworkServiceSettings,       "network-service-settings",     "",    "^n",   "",         3},
    {O::PrintoutData,                 "printout-data",                "n",   "^w",   "eeeeebbbre", 3},
    {O::SetSerialNumber,              "set-serial-number",            "",    "^p",   "r",        3},
    {O::SetContrast,                  "set-contrast",                 "",    "^z",   "r",        3},
    {O::SetContrastAndBacklight,      "set-contrast-backlight",       "",    "^z",   "bbb",      3},
    {O::ConsoleStart,                 "console-start",                "3 99 2", "^x", "1/01e",   3},
    {O::ConsoleStop,                  "console-stop",                 "3 99 2", "^x", "1/02e",   3},
    {O::ReadTransmissionLogInfo,      "read-transmission-log-info",   "0n",  "?m",   "",         3},
    {O::ReadTransmissionLogBlock,     "read-transmission-log-block",  "1n",  "?m",   "",         3},
    {O::ClearTransmissionLog,         "clear-transmission-log",       "2n",  "?m",   "",         3},
};
// clang-format on

}  // namespace

// Returns the first row whose op matches, or nullptr when the operation has no row. Callers must
// test for nullptr before reading a layout. The search is a linear scan over kCommands, so its
// cost grows with the table.
const CommandRow* commandRow(Operation op) {
    // A repeated operation would only ever be found at its first row; the rows below it would
    // never be reached.
    for (const auto& row : kCommands)
        if (row.op == op) return &row;
    // This nullptr is also what operationName reports for an operation missing from the table.
    return nullptr;
}

// Finds a row by catalogue name using exact string_view equality, which is case-sensitive and
// whitespace-sensitive. So "Cash-In" or "cash-in " returns nullptr. Because it tests equality
// rather than a prefix, "periodic-report" and "periodic-report-numbers" stay separate rows and
// each name finds only its own.
const CommandRow* commandRow(std::string_view name) {
    for (const auto& row : kCommands)
        if (row.name == name) return &row;
    // Any unknown name ends here with nullptr, which operationByName turns into false.
    return nullptr;
}

// Returns the name as a C string. Each name view is built from a string literal in kCommands, so
// data() points at text that ends with the literal's terminator and lasts for the program. An
// operation without a row gives nullptr, which a caller must not treat as text.
const char* operationName(Operation op) {
    const auto* row = commandRow(op);
    // The test keeps a missing row from being dereferenced; reading row->name on nullptr would be
    // undefined.
    return row ? row->name.data() : nullptr;
}

// Looks the name up and writes the matching operation into op only on success. On failure op keeps
// whatever the caller put there, so the return value, not op, tells whether the name was known.
// For example, "cash-in" sets op to Operation::CashIn and returns true, while "cash in" leaves op
// untouched and returns false.
bool operationByName(const std::string& name, Operation& op) {
    // The view refers to the caller's string without copying it and is used only during this call,
    // while name cannot change.
    const auto* row = commandRow(std::string_view(name));
    if (row) op = row->op;
    // The result repeats the test that guarded the assignment, so true always means op was just
    // written.
    return row != nullptr;
}

}  // namespace tarq::engine
