/*
 * Turns each fiscal-printer driver call into one TALVO command, built by chaining Command():
 * numeric parameters come first, then the two- or three-character code, then texts and amounts,
 * and Send transmits it. Refuse and Require put argument checks into the chain, so a bad argument
 * fails through the same send path as a printer error. Many commands end with LoginOverride, which
 * compares the Cashier text section with FLoggedCashier and FLoggedCashDesk. Deposit calls and
 * receipt closing share FDepositBalance and FTally. Fiscal memory reading needs FMReadFirst
 * (position, then read) before FMReadNext.
 */
#include "driverlib/drivers/talvo_pl_printer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "driverlib/drivers/amount_lookup.h"
#include "driverlib/drivers/customer_display.h"
#include "driverlib/drivers/talvo_pl_errors.h"
#include "driverlib/drivers/talvo_replies.h"
#include "driverlib/objects/cashier_report.h"
#include "driverlib/objects/fiscal_memory_record.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/receipt_summary.h"
#include "driverlib/objects/variant_list.h"
#include "driverlib/protocol/text_functions.h"

namespace tarq {

namespace {

// ProgramTaxRatesEx sends at most this many rates, and any beyond TAXRatesUsed's first seven are
// dropped.
constexpr int kMaxTaxRates = 7;
// Value sent in place of a rate equal to kTaxRateExempt.
constexpr double kExemptRate = 98.99;
// Value sent in place of a rate equal to kTaxRateUnused.
constexpr double kUnusedRate = 99.99;
// Most bytes ReadRecordReply takes for one fiscal memory record reply, which ends at a backslash.
constexpr int kRecordReplyLimit = 512;
// Lines a footer section definition and a printout close can carry.
constexpr std::size_t kMaxListLines = 3;

// Pairs a driver-side key with the code text sent to the printer.
struct CodeRow {
    int key;
    const char* code;
};
// Scans rows in order and returns the first match, so with duplicate keys the earlier row wins.
// Callers turn nullopt into Refuse.
template <std::size_t N>
std::optional<std::string> Lookup(const CodeRow (&table)[N], int key) {
    for (const auto& row : table)
        if (row.key == key) return row.code;
    return std::nullopt;
}

// Report type codes by ReportType.
constexpr CodeRow kPeriodicalByDate[] = {{0, "0"}, {1, "1"},  {2, "6"},
                                         {3, "7"}, {4, "96"}, {5, "97"}};
// Report types 2 and 3 have no row here, so PeriodicalReportByNo refuses them although
// PeriodicalReport accepts them.
constexpr CodeRow kPeriodicalByNumber[] = {{0, "16"}, {1, "17"}, {4, "96"}, {5, "97"}};

// Payment form codes of "$b" by AmountType.
constexpr CodeRow kPaymentForms[] = {{ofpatCash, "0"},    {ofpatCard, "1"},  {ofpatCheque, "2"},
                                     {ofpatVoucher, "3"}, {ofpatOther, "4"}, {ofpatCredit, "5"}};

// The payment forms of a "$y" close, in the order the printer reads them, with their flags.
constexpr CodeRow kCloseForms[] = {
    {ofpatCard, "1"},     {ofpatCheque, "2"},   {ofpatVoucher, "3"},
    {ofpatOther, "4"},    {ofpatCredit, "5"},   {ofpatCustomerAccount, "6"},
    {ofpatVoucher2, "7"}, {ofpatTransfer, "8"}, {ofpatCurrency, "7"},
};

// The payment forms of a "#m" shift report with their flags.
constexpr CodeRow kShiftForms[] = {
    {ofpatCard, "1"},  {ofpatCheque, "2"}, {ofpatVoucher, "3"},
    {ofpatOther, "4"}, {ofpatCredit, "5"},
};

// Discount kind of "$Y" and "$L": percentage 1, amount 3; a negative value adds one.
std::string DiscountKind(int DiscountType, double DiscountValue) {
    // Any other DiscountType gives kind "0" whatever the value. A zero value counts as
    // non-negative, so type 1 with 0 gives "3".
    if (DiscountType != 0 && DiscountType != 1) return "0";
    const bool negative = DiscountValue < 0;
    // Example: type 0 with -5 gives "2". Type 1 with -5 gives "4".
    if (DiscountType == 0) return negative ? "2" : "1";
    return negative ? "4" : "3";
}

// Adds each deposit's Value. An empty list gives a default-constructed Currency.
Currency Sum(const std::vector<const ITarqFPDeposit*>& deposits) {
    Currency sum;
    for (const auto* deposit : deposits)
        sum += deposit->Value;
    return sum;
}

}  // namespace

// Footer entry 0 is what CloseReceiptEx2 reads as the receipt footer, and it starts empty.
TTarqDruvexPL4PrinterDM::TTarqDruvexPL4PrinterDM(std::unique_ptr<TPrinterChannel> channel)
    : TTarqDruvexPL3PrinterDM(std::move(channel)) {
    UseWireProfile(kTalvoPLWire);
    Sections(TextSection::Footer).assign(2, std::string());
}

// Takes the base result, then cuts the check code off the end of uniqueNumber. A unique number
// shorter than two characters fails the whole status.
bool TTarqDruvexPL4PrinterDM::InterpretStatus(const FullStatusReply& reply, StatusValues& values) {
    // "23#s" answers with its check code before ESC, behind the unique number.
    if (!TTarqDruvexPL3PrinterDM::InterpretStatus(reply, values) || values.uniqueNumber.size() < 2)
        return false;
    values.uniqueNumber.resize(values.uniqueNumber.size() - 2);
    return true;
}

// Cash desk comes from Cashier section entry 2 and cashier from entry 1. Both are sent, desk
// first, once either one is non-empty and differs from the logged value. Example: logged cashier
// "A" with section cashier "B" and an empty desk gives {"", "B"}. Otherwise the result is empty
// and commands append nothing.
std::vector<std::string> TTarqDruvexPL4PrinterDM::LoginOverride() const {
    const std::string cashier = SectionGet(TextSection::Cashier, 1);
    const std::string cashDesk = SectionGet(TextSection::Cashier, 2);
    if ((!cashDesk.empty() && cashDesk != FLoggedCashDesk) ||
        (!cashier.empty() && cashier != FLoggedCashier))
        return {cashDesk, cashier};
    return {};
}

// A null list gives no texts. Conversion stops once limit texts are collected, so later values are
// ignored. SIZE_MAX means no practical limit.
std::vector<std::string> TTarqDruvexPL4PrinterDM::ListTexts(const ITarqFPVariantList* list,
                                                            std::size_t limit) const {
    std::vector<std::string> texts;
    if (!list) return texts;
    for (const auto& value : list->values()) {
        if (texts.size() == limit) break;
        texts.push_back(ObjectText(value.toString()));
    }
    return texts;
}

// Numeric form of kPaymentForms, e.g. ofpatCredit gives 5. Types without a row give nullopt.
std::optional<int> TTarqDruvexPL4PrinterDM::PaymentForm(int AmountType) {
    const auto code = Lookup(kPaymentForms, AmountType);
    if (!code) return std::nullopt;
    return std::stoi(*code);
}

// ---------------------------------------------------------------- programming

bool TTarqDruvexPL4PrinterDM::ProgramClock(double PresentTime) {
    // The login override texts follow the "$c" code when the Cashier section differs from the
    // logged values.
    return Command().Date(PresentTime, true).Num(0).Code("$c").Texts(LoginOverride()).Send();
}

bool TTarqDruvexPL4PrinterDM::ProgramTaxRatesEx(const TarqFPTaxRates& Rates,
                                                TarqFPTaxRateNames* /*RateNames*/,
                                                TarqFPTaxRateNames* /*RateInfos*/) {
    // A TAXRatesUsed of 0 or less is refused. max(count, 0) keeps a negative count from driving
    // the loop.
    const int count = std::min(Rates.TAXRatesUsed, kMaxTaxRates);
    auto command = Command();
    command.Refuse(count < 1).Num(count).Code("$p").Texts(LoginOverride());
    for (int i = 0; i < std::max(count, 0); ++i) {
        const double rate = Rates.TAXRates[i];
        // Only the exact marker values are replaced. Every other rate is sent as given.
        command.Number(rate == kTaxRateExempt   ? kExemptRate
                       : rate == kTaxRateUnused ? kUnusedRate
                                                : rate);
    }
    return command.Confirm(RatesProgrammed(Rates, count)).Send();
}

// ---------------------------------------------------------------- receipts

bool TTarqDruvexPL4PrinterDM::OpenReceipt() {
    // The "$h" code with leading 0 is handed to OpenReceiptWith, which does the shared opening
    // work.
    auto command = Command().Num(0).Code("$h");
    return OpenReceiptWith(command);
}

bool TTarqDruvexPL4PrinterDM::ReceiptItemEx2(const std::string& Name, const std::string& TaxRate,
                                             Currency Price, double Qtty,
                                             const std::string& QttyUnit, Currency Value,
                                             Currency Discount, int DiscountType,
                                             int DiscountNameIndex,
                                             const std::string& DiscountName) {
    return SendItem(Name, TaxRate, Price, Qtty, QttyUnit, Value, Discount, DiscountType,
                    DiscountNameIndex, &DiscountName);
}

bool TTarqDruvexPL4PrinterDM::DepositItem(int DepositType, const std::string& Name,
                                          Currency /*Price*/, double Quantity,
                                          const std::string& QuantityUnit, Currency Value) {
    // Only a positive quantity counts as taken; zero or negative counts as returned. Any
    // DepositType other than in or out leaves the code empty, which Refuse blocks.
    const bool taken = Quantity > 0;
    const char* code = DepositType == ofpdtDepositIn    ? (taken ? "6$d" : "7$d")
                       : DepositType == ofpdtDepositOut ? (taken ? "10$d" : "11$d")
                                                        : "";
    // Name, quantity and unit are sent only when needed. Example: an empty name with Quantity -1
    // sends just the amount.
    const bool described = !Name.empty() || std::fabs(Quantity) != 1;
    auto command = Command();
    command.Refuse(!*code).Code(code).Amount(Value.abs());
    if (described) command.Text(Name).Number(std::fabs(Quantity), "").Text(QuantityUnit);
    if (!command.Send()) return false;
    // Deposits taken raise what the customer owes, returned ones lower it.
    const bool raises = (DepositType == ofpdtDepositIn) == taken;
    // The absolute value is used, so the sign of Value never affects direction; only DepositType
    // and Quantity do. The balance changes only after a successful send.
    FDepositBalance += raises ? Value.abs() : -Value.abs();
    if (FUseExternalDisplay) {
        ShowOnDisplay(1, LabelLine(kDisplayDeposit, Value.abs()));
        // The displayed total includes pending deposits, i.e. the tally plus FDepositBalance.
        ShowOnDisplay(2, LabelLine(kDisplayTotal, FTally.Total() + FDepositBalance));
    }
    return true;
}

bool TTarqDruvexPL4PrinterDM::AbortReceipt() {
    // Receipt state and tally are cleared only when the abort command succeeds. On failure they
    // stay as they were.
    if (!Command().Num(0).Code("$e").Texts(LoginOverride()).Confirm(ReceiptEnded).Send())
        return false;
    ForgetReceipt();
    FTally.Clear();
    if (FUseExternalDisplay) ShowOnDisplay(2, LabelLine(kDisplayTotal, Currency()));
    return true;
}

bool TTarqDruvexPL4PrinterDM::PaymentItemEx(ITarqFPAmount* Amount) {
    // Fails at once when the port is not open. A null Amount fails through Require with
    // ofpeParameterError.
    if (!Exchange().RequireOpen()) return false;
    if (!Amount) return Command().Require(false, ofpeParameterError).Send();
    const auto form = PaymentForm(Amount->AmountType);
    if (!Command()
             .Refuse(!form)
             .Num(Amount->Value > Currency() ? 1 : 2)
             .Num(form.value_or(0))
             .Code("$b")
             .Amount(Amount->Value.abs())
             .ObjectText(Amount->Name)
             .Send())
        return false;
    // The signed value is accumulated, and only after the printer accepted the payment. The
    // command itself gets selector 1 for positive values, 2 otherwise, and the absolute amount.
    FPaidAmount += Amount->Value;
    return true;
}

bool TTarqDruvexPL4PrinterDM::CloseReceiptEx2(ITarqFPReceiptSummary* ReceiptSummary) {
    if (!Exchange().RequireOpen()) return false;
    if (!ReceiptSummary) return Command().Require(false, ofpeParameterError).Send();
    const auto& summary = *ReceiptSummary;
    const auto& amounts = *summary.Amounts;
    const std::string footer = SectionGet(TextSection::Footer, 0);
    // The discount is rounded to four decimals, so 0.00004 becomes 0 and gives kind 0.
    const double discount = std::round(summary.DiscountValue * 10000) / 10000;
    const bool knownType = summary.DiscountType == 0 || summary.DiscountType == 1;
    // Example: DiscountType 1 with -3 gives kind 4. An unknown DiscountType still gets a kind, but
    // Refuse stops the send.
    const int kind = discount == 0  ? 0
                     : discount > 0 ? (summary.DiscountType == 0 ? 1 : 3)
                                    : (summary.DiscountType == 0 ? 2 : 4);
    // One entry per kCloseForms row whose amount exists, in table order. Cash is left out because
    // it has its own flag and amount. Voucher2 and currency both carry flag "7".
    std::vector<std::pair<const ITarqFPAmount*, std::string>> forms;
    for (const auto& row : kCloseForms)
        if (const auto* amount = FirstAmount(amounts, row.key))
            forms.emplace_back(amount, row.code);
    const auto taken = DepositsOf(*summary.Deposits, ofpdtDepositIn);
    const auto returned = DepositsOf(*summary.Deposits, ofpdtDepositOut);
    const auto* displayed = FirstAmount(amounts, ofpatDisplayed);
    const std::string systemNumber = ObjectText(summary.SystemNumber);
    // With a logged session, or no code in Cashier entry 0, the logged desk and cashier are sent
    // even if empty. Otherwise a space and the entry 0 code are sent.
    const bool loggedIn = !FLoggedCashier.empty() || !FLoggedCashDesk.empty();
    const bool noCode = SectionGet(TextSection::Cashier, 0).empty();

    auto command = Command();
    // The order of these parameters is fixed. Form and deposit counts precede the per-form flags
    // appended below.
    command.Refuse(!knownType)
        .LineCount(footer)
        .Num(summary.EndType >= 1 && summary.EndType <= 3 ? summary.EndType : 0)
        .Num(summary.SummaryType == 1 ? 1 : 0)
        .Num(displayed && displayed->Value < Currency() ? 1 : 0)
        .Num(kind)
        .Num(static_cast<long long>(taken.size()))
        .Num(static_cast<long long>(returned.size()))
        .Num(systemNumber.empty() ? 0 : 1)
        .Num(static_cast<long long>(forms.size()))
        .Num(FirstAmount(amounts, ofpatRest) ? 1 : 0)
        .Num(FirstAmount(amounts, ofpatCash) ? 1 : 0);
    for (const auto& form : forms)
        command.Param(form.second);
    command.Code("$y");
    if (loggedIn || noCode)
        command.Text(FLoggedCashDesk).Text(FLoggedCashier);
    else
        command.Text(" ").Text(SectionGet(TextSection::Cashier, 0));
    // Texts follow in this order: form names, then for taken and for returned deposits their names
    // followed by their quantities with units.
    command.Text(systemNumber).Lines(footer);
    for (const auto& form : forms)
        command.ObjectText(form.first->Name);
    for (const auto& group : {taken, returned}) {
        for (const auto* deposit : group)
            command.ObjectText(deposit->Name);
        for (const auto* deposit : group)
            command.Number(deposit->Quantity, "").ObjectText(deposit->QuantityUnit);
    }
    // Amounts go total, displayed, absolute discount, cash, each form, rest, then every deposit.
    // The discount's sign is carried only by kind.
    command.Amount(AmountValue(amounts, ofpatTotal))
        .Amount(displayed ? displayed->Value : Currency())
        .Number(std::fabs(discount))
        .Amount(AmountValue(amounts, ofpatCash));
    for (const auto& form : forms)
        command.Amount(form.first->Value);
    command.Amount(AmountValue(amounts, ofpatRest));
    for (const auto& group : {taken, returned})
        for (const auto* deposit : group)
            command.Amount(deposit->Value);
    if (!CloseReceiptWith(command)) return false;

    // Deposits settled on the receipt leave the pending balance. Example: taken 10 and returned 4
    // lowers it by 6.
    FDepositBalance -= Sum(taken) - Sum(returned);
    // Only a percentage discount (type 0) is passed to ShowCloseTotals. Amount discounts pass 0.
    ShowCloseTotals(summary.DiscountType == 0 ? discount : 0);
    return true;
}

// Unlike DepositItem, out deposits use "4$z" and every other type "8$z". The balance and display
// are not touched.
bool TTarqDruvexPL4PrinterDM::DepositItem2(int DepositType, const std::string& Name,
                                           Currency /*Price*/, double Quantity,
                                           const std::string& /*QuantityUnit*/, Currency Value) {
    auto command = Command();
    command.Code(DepositType == ofpdtDepositOut ? "4$z" : "8$z");
    // Name and quantity are sent only when either is set. The quantity goes with two decimals and
    // a CR terminator.
    if (!Name.empty() || Quantity != 0) command.Text(Name).Fixed(Quantity, 2, "\r");
    return command.Fixed(Value.toDouble(), 2).Send();
}

// The "$z" commands here differ only by their leading selector: 12, 24, 28, 20 and 99.
bool TTarqDruvexPL4PrinterDM::FinalizeReceiptPaymentItems() {
    return Command().Num(12).Code("$z").Send();
}

bool TTarqDruvexPL4PrinterDM::DefineFooterTxtSection(ITarqFPVariantList* Lines) {
    // At most three footer lines. The count parameter matches the texts actually sent.
    const auto texts = ListTexts(Lines, kMaxListLines);
    return Command()
        .Num(24)
        .Num(static_cast<long long>(texts.size()))
        .Code("$z")
        .Texts(texts)
        .Send();
}

bool TTarqDruvexPL4PrinterDM::FinalizeReceipt(int EndType) {
    return Command().Num(28).Num(EndType).Code("$z").Send();
}

bool TTarqDruvexPL4PrinterDM::FooterTextItem(int FooterType, const std::string& Text) {
    return Command().Num(20).Num(FooterType).Code("$z").Text(Text).Send();
}

bool TTarqDruvexPL4PrinterDM::PaymentCashEUR(double EURExchangeRate, double EURReceiptTotal,
                                             double EURCash, double EURRest, double Rest) {
    // Five values, each with up to four decimals and a CR terminator, in this order.
    return Command()
        .Num(99)
        .Num(5)
        .Code("$z")
        .UpTo(EURExchangeRate, 4, "\r")
        .UpTo(EURReceiptTotal, 4, "\r")
        .UpTo(EURCash, 4, "\r")
        .UpTo(EURRest, 4, "\r")
        .UpTo(Rest, 4, "\r")
        .Send();
}

// ---------------------------------------------------------------- discounts and settings

bool TTarqDruvexPL4PrinterDM::SetAuthorizationCode(const std::string& Code) {
    return Command().Num(1).Code("$o").Text(Code).Send();
}

bool TTarqDruvexPL4PrinterDM::SetDiscountCalculationMethod(int Method) {
    // Method 0 sends 1 and method 1 sends 0. Any other method fails with ofpeParameterError.
    return Command()
        .Require(Method == 0 || Method == 1, ofpeParameterError)
        .Num(Method == 0 ? 1 : 0)
        .Code("$r")
        .Send();
}

bool TTarqDruvexPL4PrinterDM::SetPeriodicalServiceDate(int DaysToService,
                                                       const std::string& PhoneNumber) {
    auto command = Command();
    command.Num(0).Code("$o").Int(DaysToService);
    // An empty phone number is left out instead of sent as an empty text.
    if (!PhoneNumber.empty()) command.Text(PhoneNumber);
    return command.Send();
}

bool TTarqDruvexPL4PrinterDM::SetReceiptDiscount(int DiscountType, double DiscountValue,
                                                 const std::string& DiscountName) {
    // DiscountType is sent unchecked, unlike in SetSubtotalDiscount, where it goes through
    // DiscountKind.
    return Command().Num(DiscountType).Code("$n").Text(DiscountName).Fixed(DiscountValue, 2).Send();
}

bool TTarqDruvexPL4PrinterDM::SetSubtotalDiscount(double Subtotal, int DiscountType,
                                                  double DiscountValue, int DiscountNameType,
                                                  const std::string& DiscountName) {
    auto command = Command();
    // Example: type 1 with -2.5 gives kind "4", and Fixed still sends -2.50, keeping the sign.
    command.Param(DiscountKind(DiscountType, DiscountValue))
        .Num(DiscountNameType)
        .Code("$Y")
        .Fixed(Subtotal, 2)
        .Fixed(DiscountValue, 2);
    // Names 0 to 15 are the printer's own.
    if (DiscountNameType > 15) command.Text(DiscountName);
    return command.Send();
}

bool TTarqDruvexPL4PrinterDM::SetTaxRateDiscount(const std::string& TaxRateName, double TaxRateSale,
                                                 int DiscountType, double DiscountValue,
                                                 int DiscountNameType,
                                                 const std::string& DiscountName) {
    // Rate "C" gives 2. A lowercase letter or anything beyond kTaxRateCount letters is out of
    // range and refused, as is an empty name.
    const int index = TaxRateName.empty() ? -1 : TaxRateName[0] - 'A';
    auto command = Command();
    command.Refuse(index < 0 || index >= kTaxRateCount)
        .Num(index)
        .Param(DiscountKind(DiscountType, DiscountValue))
        .Num(DiscountNameType)
        .Code("$L")
        .Fixed(TaxRateSale, 2)
        .Fixed(DiscountValue, 2);
    if (DiscountNameType > 15) command.Text(DiscountName);
    return command.Send();
}

// ---------------------------------------------------------------- reports and cash

bool TTarqDruvexPL4PrinterDM::CashierShiftReport(const std::string& ShiftInfo,
                                                 const std::string& CashierInfo) {
    // The cashier info and logged cashier go only with a non-empty CashierInfo. The logged desk is
    // always sent last.
    auto command = Command();
    command.Code("#k").Text(ShiftInfo);
    if (!CashierInfo.empty()) command.Text(CashierInfo).Text(FLoggedCashier);
    return command.Text(FLoggedCashDesk).Send();
}

bool TTarqDruvexPL4PrinterDM::CashierShiftReportEx(ITarqFPCashierReport* CashierReport) {
    // A null report, or one without deposits, goes to the base class, so "#m" is used only when
    // deposits exist.
    if (!CashierReport || CashierReport->Deposits->Count() == 0)
        return TTarqDruvexPL3PrinterDM::CashierShiftReportEx(CashierReport);
    if (!Exchange().RequireOpen()) return false;
    auto& report = *CashierReport;
    FillReportLogin(report);
    const auto& amounts = *report.Amounts;
    const auto taken = DepositsOf(*report.Deposits, ofpdtDepositIn);
    const auto returned = DepositsOf(*report.Deposits, ofpdtDepositOut);
    std::vector<std::pair<const ITarqFPAmount*, std::string>> forms;
    // Forms follow the order of the amounts list, not the table. Each matching amount is kept,
    // duplicates included. Cash and other types without a row are skipped.
    for (const auto& amount : amounts.items())
        if (auto flag = Lookup(kShiftForms, amount->AmountType))
            forms.emplace_back(amount.get(), std::move(*flag));

    auto command = Command();
    command.Num(static_cast<long long>(taken.size()))
        .Num(static_cast<long long>(returned.size()))
        .Num(static_cast<long long>(forms.size()))
        .Num(FirstAmount(amounts, ofpatCash) ? 1 : 0);
    for (const auto& form : forms)
        command.Param(form.second);
    command.Code("#m")
        .ObjectText(report.Shift)
        .ObjectText(report.CashDesk)
        .ObjectText(report.Cashier)
        .ObjectText(report.ShiftBeg)
        .ObjectText(report.ShiftEnd);
    for (const auto& form : forms)
        command.ObjectText(form.first->Name);
    for (const auto& group : {taken, returned})
        for (const auto* deposit : group)
            command.ObjectText(deposit->Name);
    // These five amounts always go in this order; AmountValue supplies each.
    for (int type : {ofpatIncome, ofpatCash, ofpatCashPaidIn, ofpatOutcome, ofpatCashPaidOut})
        command.Amount(AmountValue(amounts, type));
    for (const auto& form : forms)
        command.Amount(form.first->Value);
    // Each deposit group sends its total first, then each deposit's value.
    for (const auto& group : {taken, returned}) {
        command.Amount(Sum(group));
        for (const auto* deposit : group)
            command.Amount(deposit->Value);
    }
    // The report ends with the cash level and three counters, each terminated by CR.
    return command.Amount(AmountValue(amounts, ofpatCashLevel))
        .Int(report.ReceiptCount, "\r")
        .Int(report.AbortedReceiptCount, "\r")
        .Int(report.STORNOCount, "\r")
        .Send();
}

bool TTarqDruvexPL4PrinterDM::CashPaid(Currency Value, int PayType) {
    // PayType 0 uses "#i" and 1 uses "#d". Any other value is refused.
    return Command()
        .Refuse(PayType != 0 && PayType != 1)
        .Code(PayType == 0 ? "#i" : "#d")
        .Amount(Value)
        .Texts(LoginOverride())
        .Send();
}

bool TTarqDruvexPL4PrinterDM::CashBalanceReport() {
    return Command().Code("#t").Texts(LoginOverride()).Send();
}

bool TTarqDruvexPL4PrinterDM::PeriodicalReport(double FromDate, double ToDate, int ReportType) {
    // min and max order the dates, so a reversed range prints the same report. Non-finite dates
    // fail with ofpeValueError.
    const auto code = Lookup(kPeriodicalByDate, ReportType);
    return Command()
        .Refuse(!code)
        .Require(std::isfinite(FromDate) && std::isfinite(ToDate), ofpeValueError)
        .Date(std::min(FromDate, ToDate), false)
        .Date(std::max(FromDate, ToDate), false)
        .Param(code.value_or(""))
        .Code("#o")
        .Texts(LoginOverride())
        .Send();
}

bool TTarqDruvexPL4PrinterDM::PeriodicalReportByNo(int FromNo, int ToNo, int ReportType) {
    // Here the type code comes before "#o" and the record numbers after it, again ordered by min
    // and max.
    const auto code = Lookup(kPeriodicalByNumber, ReportType);
    return Command()
        .Refuse(!code)
        .Param(code.value_or(""))
        .Code("#o")
        .Int(std::min(FromNo, ToNo))
        .Int(std::max(FromNo, ToNo))
        .Texts(LoginOverride())
        .Send();
}

bool TTarqDruvexPL4PrinterDM::DailyReport() {
    if (!Exchange().RequireOpen()) return false;
    // Needs an open port. The send is tied to DayClosed through Confirm.
    return Command().Code("#r").Texts(LoginOverride()).Confirm(DayClosed()).Send();
}

bool TTarqDruvexPL4PrinterDM::DailyReportEx(double PresentDate) {
    if (!Exchange().RequireOpen()) return false;
    // Leading 1 selects the dated form, with DateOrToday supplying the date.
    return Command()
        .Num(1)
        .Date(DateOrToday(PresentDate), false)
        .Code("#r")
        .Texts(LoginOverride())
        .Confirm(DayClosed())
        .Send();
}

bool TTarqDruvexPL4PrinterDM::CashReport() {
    return Command().Code("#j").Send();
}

bool TTarqDruvexPL4PrinterDM::ReadVersion(std::string& Device, std::string& Version) {
    // Outputs are cleared first, so any failure leaves both empty.
    Device.clear();
    Version.clear();
    if (!Exchange().RequireOpen()) return false;
    ResetPort();
    std::string reply;
    // Clears the port, sends bare "#v" and reads the reply. A reply that does not parse sets
    // ofpeDataError.
    if (!Command().Code("#v").Bare().Send() || !ReadReply(reply)) return false;
    const auto parsed = ParseVersionReply(reply);
    if (!parsed) {
        FLastError = ofpeDataError;
        return false;
    }
    Device = Exchange().TextFromPrinter(parsed->device);
    Version = Exchange().TextFromPrinter(parsed->version);
    return true;
}

// ---------------------------------------------------------------- non-fiscal printouts

bool TTarqDruvexPL4PrinterDM::OpenNonFiscalPrintout(int PrintoutID, int HeaderID) {
    // Leading 0 opens a printout and leading 1 closes it; items have no such selector.
    return Command().Num(0).Num(PrintoutID).Num(HeaderID).Code("$w").Send();
}

bool TTarqDruvexPL4PrinterDM::NonFiscalPrintoutItem(int PrintoutID, int ItemID,
                                                    ITarqFPVariantList* Arguments) {
    return Command()
        .Num(PrintoutID)
        .Num(ItemID)
        .Code("$w")
        .Texts(ListTexts(Arguments, SIZE_MAX))
        .Send();
}

bool TTarqDruvexPL4PrinterDM::CloseNonFiscalPrintout(int PrintoutID, const Variant& SystemNumber,
                                                     ITarqFPVariantList* Lines) {
    // An empty or null SystemNumber sends no number and sets its flag to 0.
    const std::string number = SystemNumber.isEmpty() || SystemNumber.isNull()
                                   ? std::string()
                                   : ObjectText(SystemNumber.toString());
    const auto lines = ListTexts(Lines, kMaxListLines);
    auto command = Command();
    command.Num(1)
        .Num(PrintoutID)
        .Num(number.empty() ? 0 : 1)
        .Num(static_cast<long long>(lines.size()))
        .Code("$w");
    if (!number.empty()) command.Text(number);
    return command.Texts(lines).Send();
}

// ---------------------------------------------------------------- fiscal memory

bool TTarqDruvexPL4PrinterDM::SetFirstFiscalMemoryRecordByDate(double DateTime) {
    // "#s" selectors: 25 positions by date, 26 by record number, and 27 reads the record.
    return PositionFiscalMemory(25, DateTime);
}

bool TTarqDruvexPL4PrinterDM::PositionFiscalMemory(int selector, double DateTime) {
    // A non-finite date fails with ofpeValueError before conversion.
    if (!std::isfinite(DateTime)) return Command().Require(false, ofpeValueError).Send();
    const auto dt = fromAutomationDate(DateTime);
    return Command()
        .Num(selector)
        .Num(dt.year - 2000)
        .Num(dt.month)
        .Num(dt.day)
        .Num(dt.hour)
        .Num(dt.minute)
        .Num(dt.second)
        .Code("#s")
        .Send();
}

bool TTarqDruvexPL4PrinterDM::SetFirstFiscalMemoryRecordByNo(int Number) {
    return PositionFiscalMemoryByNo(26, Number);
}

bool TTarqDruvexPL4PrinterDM::PositionFiscalMemoryByNo(int selector, int Number) {
    return Command().Num(selector).Code("#s").Int(Number).Send();
}

bool TTarqDruvexPL4PrinterDM::ReadRecordReply(ITarqFPFiscalMemoryRecord& record) {
    // Record and end flag are reset first, so a failed read leaves an emptied record and
    // FFMEndOfData false.
    record.Reset();
    FFMEndOfData = false;
    std::string reply;
    if (!Exchange().ReceiveRaw(reply, kRecordReplyLimit, "\\")) return false;
    auto parsed = ParseFiscalMemoryReply(reply);
    if (!parsed) {
        FLastError = ofpeDataError;
        return false;
    }
    // Assigning through the FiscalMemoryRecordFields base copies all parsed fixed fields at once.
    static_cast<FiscalMemoryRecordFields&>(record) = parsed->fields;
    SetObjectTextFromPrinter(record.CurrencyName, parsed->currencyName);
    for (const auto& counter : parsed->counters)
        record.Counters->Add(counter.type, counter.value, counter.label);
    for (const auto& amount : parsed->amounts)
        record.Amounts->Add(amount.type, amount.label, amount.value, {});
    // Callers can stop reading once a record of type ofmrtEndOfData arrives.
    FFMEndOfData = record.RecordType == ofmrtEndOfData;
    return true;
}

bool TTarqDruvexPL4PrinterDM::ReadFiscalMemoryRecord(ITarqFPFiscalMemoryRecord* FMRecord) {
    if (!Exchange().RequireOpen()) return false;
    if (!FMRecord) return Command().Require(false, ofpeParameterError).Send();
    ResetPort();
    // Clears the port, then asks with selector 27 for the record at the current position.
    if (!Command().Num(27).Code("#s").Bare().Send()) return false;
    return ReadRecordReply(*FMRecord);
}

bool TTarqDruvexPL4PrinterDM::FMReadFirst(ITarqFPFiscalMemoryRecord* FMRecord, int RangeType,
                                          const Variant& RangeBeg) {
    if (!Exchange().RequireOpen()) return false;
    // Range type 0 is by date and 1 by number. Anything else is not supported.
    if (RangeType != 0 && RangeType != 1) return NotSupported();
    // Input is purged first so stale bytes do not mix into the positioning reply.
    PurgeInput();
    const bool positioned = RangeType == 0
                                ? SetFirstFiscalMemoryRecordByDate(RangeBeg.toDate().days)
                                : SetFirstFiscalMemoryRecordByNo(RangeBeg.toInt32());
    return positioned && ReadFiscalMemoryRecord(FMRecord);
}

// Reads whatever record follows the position FMReadFirst set, so it depends on FMReadFirst having
// run first.
bool TTarqDruvexPL4PrinterDM::FMReadNext(ITarqFPFiscalMemoryRecord* FMRecord) {
    return ReadFiscalMemoryRecord(FMRecord);
}

}  // namespace tarq
