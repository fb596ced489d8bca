#pragma once
// The inputs of the catalogue's command operations. Operations whose text is numbers, a code,
// texts and amounts in a fixed order are rows of one table (command_table.cpp) and take
// CommandArgs; the operations with rules of their own take a struct each.
#include <string>
#include <vector>

namespace tarq::engine {

enum class Operation {
    BeginTransaction,
    BeginPharmacyTransaction,
    BeginInvoice,
    DepositTaken,
    DepositTakenVoid,
    DepositReturned,
    DepositReturnedVoid,
    EndInvoice,
    EndTransactionWithPayments,
    PaymentForm,
    PaymentFormCancel,
    EndTransactionWithPayments2,
    CashIn,
    CashOut,
    PrintCashState,
    ShiftReport,
    ShiftReportWithPayments,
    ShiftReportWithPayments2,
    PeriodicReportByNumbers,
    PeriodicReportByDates,
    PeriodicReportMonthly,
    PeriodicReportClearing,
    DailyReport,
    DailyReportWithDate,
    SetNonFiscalMode,
    DatabaseReport,
    SetClock,
    SetHeader,
    SetTaxNumber,
    Display,
    OpenDrawer,
    FeedPaper,
    CashierLogin,
    CashierLogout,
    ReturnDeposit,
    ReturnGoods,
    DescriptorReport,
    DescriptorReportOn,
    CardSale,
    CardCredit,
    SecondPortDirection,
    SetExchangeRate,
    SendDescriptor,
    PharmacyValuation,
    ClearValuation,
    ClearAllValuations,
    PharmacyCashReport,
    CompoundedDrugOrder,
    PrintDrugDescription,
    ClearDrugDescription,
    PrescriptionValuation,
    PrescriptionValuationR,
    CompoundedDrugValuationL,
    CompoundedDrugValuationY,
    CompoundedDrugValuationN,
    ElectronicCopy,
    CurrencyChange,
    InvoiceAttributes,
    // The operations panel's receipt extras and device pages.
    ExtraLineAmount4,
    ExtraLineAmount8,
    ExtraLineEmpty,
    ExtraLineNumbered,
    ExtraLineNumberedTwoTexts,
    ExtraLineNumberedAmount,
    ExtraLineFree,
    DiscountMethod,
    InspectionAfterDays,
    InspectionOnDate,
    InspectionLockDate,
    AuthorizationCode,
    TransactionDiscount,
    RateDiscount,
    SubtotalDiscount,
    NonFiscalReportBegin,
    NonFiscalReportLine,
    NonFiscalReportEnd,
    PrescriptionDetails,
    SetPrinterParameters,
    ReadPrinterParameters,
    Tunnel,
    LastReceiptData,
    SetModemLines,
    ReadModemLines,
    SetEventFlags,
    ReadEvents,
    SecondLinkControl,
    ApplicationStatus,
    GraphicHeaderBlock,
    DeleteGraphicHeader,
    PrintBarcode,
    NetworkSettings,
    NetworkServiceSettings,
    PrintoutData,
    SetSerialNumber,
    SetContrast,
    SetContrastAndBacklight,
    ConsoleStart,
    ConsoleStop,
    ReadTransmissionLogInfo,
    ReadTransmissionLogBlock,
    ClearTransmissionLog,
};

// Numbers go before the code, texts and amounts after it, each list in the row's order.
struct CommandArgs {
    std::vector<std::string> numbers;
    std::vector<std::string> texts;
    std::vector<std::string> amounts;
};

struct SalesLine {
    std::string lineNumber, name, secondName, code, number, description, discount, gross, price,
        taxRate, quantity;
};

struct PharmacyLine {
    std::string lineNumber, name, secondName, quantity, prescription, taxRate, price, gross, fee;
};

struct TransactionEnd {
    std::string codeText, discount, secondPayment;
    bool lineCountSwitch = false;
    bool flagB = false;
    std::string firstNumber, secondNumber;
    std::vector<std::string> lines;
    std::string total, payment;
};

// The pharmacy close: the printer takes the cash paid, the total and the patient's charge, in
// this order.
struct ShortEnd {
    std::string codeText;
    std::vector<std::string> lines;
    std::string cash, total, charge;
};

struct TaxRateSwitch {
    bool on = false;
    std::string p1, p2, p3;
};

struct InvoiceCheck {
    enum class Step { Start, Line, End } step = Step::Start;
    std::string number, text;                                // Line
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;  // End
    std::vector<std::string> texts, amounts;                 // End: three texts, two amounts
};

struct CashInfoSwitches {
    bool u = false;               // CommandPrefix + "#u"
    bool firstVariant = false;    // "22#s"
    bool secondVariant = false;   // "23#s"
    bool euro = false;            // "99#s": the rates and totals in euro
    bool secondCurrency = false;  // Macedonian printers
};

struct FiscalMemoryStart {
    bool byDate = true;
    bool extendedPackets = false;
    std::vector<std::string> dateTime;  // six parts
    std::string recordNumber;
};

// The catalogue name of an operation ("cash-in", ...) and back; nullptr / false when unknown.
const char* operationName(Operation op);
bool operationByName(const std::string& name, Operation& op);

}  // namespace tarq::engine
