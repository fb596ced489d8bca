/*
 * Drives the oldest DRUVEX model: each operation builds a frame with Command() and sends it
 * through Exchange(), and state comes back from the full status that RefreshPrinterInfo parses or
 * from ENQ/DLE polls. Receipts pass through OpenReceiptWith, SendSaleLine, and then
 * CloseReceiptWith or AbortReceipt. These share FItemLine, the doubt flags, FOpenedAtFailures and
 * FLastSaleLine, so a lost answer is settled by rereading status, probing a line number or
 * resending the last sale line. ReceiptStarted and ForgetReceipt bracket that state. FTally and
 * the external display follow each accepted line without altering the command's result codes.
 */
#include "driverlib/drivers/druvex_pl_printer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "comm/frame_codec.h"
#include "comm/printer_codepage.h"
#include "comm/status_bits.h"
#include "driverlib/drivers/customer_display.h"
#include "driverlib/drivers/druvex_pl_errors.h"
#include "driverlib/link/comm_trace.h"
#include "driverlib/protocol/envelope_exchange.h"
#include "driverlib/protocol/text_functions.h"
#include "driverlib/protocol/wire_format.h"

using tarq::comm::windows1250ToCp852;

namespace tarq {

namespace {

// Ends each text sent to the external display.
constexpr char CR = '\r';
// Upper bound handed to ReceiveRaw for one reply frame.
constexpr int kReplyLimit = 255;

// Features this model reports as supported.
constexpr int kSupportedFeatures[] = {2 /* total percent discounts */, 5 /* header sections */,
                                      7 /* footer sections */, 8 /* cashier sections */};

// Rates are doubles parsed from text, so exact equality could miss a code such as 99.9; any
// difference below 1e-9 counts as equal.
bool SameRate(double a, double b) {
    return std::fabs(a - b) < 1e-9;
}

}  // namespace

// The wire profile is set before anything is sent. Header, footer and cashier each get one empty
// section, so section 0 exists from the start; CashierCode then yields "00A" until a cashier is
// set.
TTarqDruvexPLPrinterDM::TTarqDruvexPLPrinterDM(std::unique_ptr<TPrinterChannel> channel)
    : TTarqFiscalPrinterDM(std::move(channel)) {
    UseWireProfile(kDruvexPLWire);
    Sections(TextSection::Header).emplace_back();
    Sections(TextSection::Footer).emplace_back();
    Sections(TextSection::Cashier).emplace_back();
}

// TAXRatesUsed ends as one past the last slot that is not unused, so gaps stay counted. Example:
// 23, 8, 101, 5, 101… gives slot 2 unused and TAXRatesUsed = 4.
void TTarqDruvexPLPrinterDM::NormalizeTaxRates() {
    FTaxRates.TAXRatesUsed = 0;
    for (int i = 0; i < kTaxRateCount; ++i) {
        double& rate = FTaxRates.TAXRates[i];
        if (SameRate(rate, 101) || SameRate(rate, 99.9)) rate = kTaxRateUnused;
        if (SameRate(rate, 100) || SameRate(rate, 98.9)) rate = kTaxRateExempt;
        if (!SameRate(rate, kTaxRateUnused)) FTaxRates.TAXRatesUsed = i + 1;
    }
}

// ---------------------------------------------------------------- helpers

bool TTarqDruvexPLPrinterDM::RequirePlainText(const std::string& text, bool multiLine) {
    // FLastError is set only on failure; a plain text leaves the previous code in place.
    const bool plain = TCommand::IsPlain(text, multiLine);
    if (!plain) FLastError = ofpeTextError;
    return plain;
}

std::vector<std::string> TTarqDruvexPLPrinterDM::SectionTexts(TextSection section,
                                                              int count) const {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(SectionGet(section, i));
    return texts;
}

std::string TTarqDruvexPLPrinterDM::CashierCode() const {
    const std::string code = TrimSpaces(SectionGet(TextSection::Cashier, 0));
    return code.empty() ? "00A" : code;
}

// A zero discount passes as 0 whatever its type. Any other discount must be type 0, in whole
// units, and within 0..99. Example: 15.00 gives 15; 12.50, 100.00 and -15.00 give std::nullopt.
std::optional<int> TTarqDruvexPLPrinterDM::WholePercentDiscount(Currency Discount,
                                                                int DiscountType) {
    if (Discount.isZero()) return 0;
    if (DiscountType != 0 || Discount.raw() % Currency::kScale != 0) return std::nullopt;
    const auto percent = Discount.raw() / Currency::kScale;
    if (percent < 0 || percent > 99) return std::nullopt;
    return static_cast<int>(percent);
}

bool TTarqDruvexPLPrinterDM::ReadReply(std::string& reply) {
    return Exchange().ReceiveRaw(reply, kReplyLimit, "\\");
}

// A reply that arrives but does not parse becomes ofpeDataError. A read failure keeps whatever
// codes ReadReply left.
bool TTarqDruvexPLPrinterDM::ReadClockReply(std::vector<int>& values) {
    std::string reply;
    if (!ReadReply(reply)) return false;
    auto parsed = ParseClockReply(reply);
    if (!parsed) {
        FLastError = ofpeDataError;
        return false;
    }
    values = std::move(*parsed);
    return true;
}

// The caller's FLastError and FLastNativeError are saved and restored. This way a display failure
// after a sale cannot turn the sale's result into a failure, and the display call's own result is
// dropped.
void TTarqDruvexPLPrinterDM::ShowOnDisplay(int line, const std::string& text) {
    const int error = FLastError, native = FLastNativeError;
    DisplayTextEx(4 /* external display */, text, line, false);
    FLastError = error;
    FLastNativeError = native;
}

// Tally and paid amount reset even without an external display, because ShowCloseTotals and
// ResendLostLine read them.
void TTarqDruvexPLPrinterDM::ShowReceiptStart() {
    FTally.Clear();
    FPaidAmount = Currency();
    if (!FUseExternalDisplay) return;
    ShowOnDisplay(1, {});
    ShowOnDisplay(2, LabelLine(kDisplayTotal, Currency()));
}

void TTarqDruvexPLPrinterDM::ShowCloseTotals(double discountPercent) {
    if (!FUseExternalDisplay) return;
    const Currency total = FTally.TotalAfterDiscount(discountPercent);
    ShowOnDisplay(1, LabelLine(kDisplayToPay, total));
    if (FPaidAmount > total) ShowOnDisplay(2, LabelLine(kDisplayChange, FPaidAmount - total));
}

// ---------------------------------------------------------------- status

bool TTarqDruvexPLPrinterDM::Refresh() {
    // The ENQ poll carries only flags and no native number. LastNativeError is therefore zeroed,
    // and LastError can only be ofpeNone or ofpeUnknownError. The result is false only when the
    // poll itself fails.
    const auto status = Exchange().PollEnq();
    if (!status) return false;
    FLastCmdOK = status->commandOk;
    FReceiptIsOpen = status->receiptOpen;
    FPrinterIsFiscal = status->fiscal;
    FLastReceiptOK = status->lastReceiptOk;
    FPrnStatus.LastCmdOK = FLastCmdOK;
    FPrnStatus.LastError = FLastCmdOK ? ofpeNone : ofpeUnknownError;
    FPrnStatus.LastNativeError = 0;
    FPrnStatus.ReceiptIsOpen = FReceiptIsOpen;
    FPrnStatus.PrinterIsFiscal = FPrinterIsFiscal;
    FPrnStatus.LastReceiptOK = FLastReceiptOK;
    return true;
}

bool TTarqDruvexPLPrinterDM::ReadDLEStatus(bool& OnLine, bool& PaperOut, bool& Error) {
    // All three outputs are cleared first, so a failed poll reports false for each.
    OnLine = PaperOut = Error = false;
    const auto status = Exchange().PollDle();
    if (!status) return false;
    OnLine = status->online;
    PaperOut = status->paperOut;
    Error = status->error;
    return true;
}

bool TTarqDruvexPLPrinterDM::ReadDLEStatusV(bool& OnLine, bool& PaperOut, bool& Error) {
    return ReadDLEStatus(OnLine, PaperOut, Error);
}

// Fields are read in this order: the rates, the receipt count, one total per rate, Totals[9] when
// StatusHasTotalJ, then cash. Example: 6 rates read 6 rates, the count, 6 totals, Totals[9] and
// cash. More rates than kTaxRateCount are refused before any field is read.
bool TTarqDruvexPLPrinterDM::InterpretStatus(const FullStatusReply& reply, StatusValues& values) {
    // Rates, receipt count, a sale total per rate (one more for J where the model has it), cash.
    const int rates = StatusRateCount(reply);
    if (rates > kTaxRateCount) return false;
    StatusFieldReader fields(reply);
    auto& totals = values.saleTotals;
    if (!fields.Rates(rates, values.rates) || !fields.Integer(values.receiptCount)) return false;
    for (int i = 0; i < rates; ++i)
        if (!fields.Amount(totals.Totals[i])) return false;
    if (StatusHasTotalJ(rates) && !fields.Amount(totals.Totals[9])) return false;
    if (!fields.Amount(totals.TotalCash)) return false;
    values.uniqueNumber = reply.uniqueNumber;
    return true;
}

// Sends the model's status request (by default "#s") and parses the reply. A reply that is not
// framed returns true but stores native error -1. RatesProgrammed and DayClosed test for -1 to
// treat the status as unread.
bool TTarqDruvexPLPrinterDM::RefreshPrinterInfo() {
    if (!Exchange().RequireOpen()) return false;
    ResetPort();
    if (!Command().Code(StatusCommand()).Bare().Send()) return false;
    std::string reply;
    if (!ReadReply(reply)) return false;

    FullStatusReply parsed;
    StatusValues values;
    // The date order comes from the wire profile, so derived models with another order reuse this
    // parser.
    switch (ParseFullStatus(reply, parsed, Exchange().Profile().dateOrder)) {
        case ReplyParse::NotFramed:
            // No status to read: the last command cannot count as executed.
            FLastNativeError = -1;
            FLastCmdOK = false;
            return true;
        case ReplyParse::Malformed:
            FLastError = ofpeDataError;
            return false;
        case ReplyParse::Ok:
            break;
    }
    // Nothing is stored until the whole reply has been read.
    if (!InterpretStatus(parsed, values)) {
        FLastError = ofpeDataError;
        return false;
    }

    // Filling first makes slots the reply lacks read as unused. NormalizeTaxRates then sets
    // TAXRatesUsed, which both total sets follow.
    FTaxRates.TAXRates.fill(kTaxRateUnused);
    std::copy(values.rates.begin(), values.rates.end(), FTaxRates.TAXRates.begin());
    NormalizeTaxRates();
    FReceiptCount = values.receiptCount;
    ClearTotals();
    FSaleTotals = values.saleTotals;
    FSaleTotals.TotalsUsed = FTaxRates.TAXRatesUsed;
    // Only models that report returns fill returnTotals; otherwise FReturnTotals stays as
    // ClearTotals left it.
    if (values.returnTotals) {
        FReturnTotals = *values.returnTotals;
        FReturnTotals.TotalsUsed = FTaxRates.TAXRatesUsed;
    }
    FPrinterIDNo = values.uniqueNumber;
    FLastStatusReply = reply;
    FStatusCounter = parsed.counter;

    // The native error in the status decides the last command's outcome. Nonzero means FLastCmdOK
    // is false and FLastError is its mapped class.
    FLastNativeError = parsed.nativeError;
    FLastCmdOK = parsed.nativeError == 0;
    FLastError = MapNativeError(parsed.nativeError);
    FPrinterIsFiscal = parsed.fiscal;
    FReceiptIsOpen = parsed.receiptOpen;
    FLastReceiptOK = parsed.lastReceiptOk;
    // A record date that does not convert is stored as kNoRecordDate.
    FLastRecordDate = toAutomationDate(parsed.lastRecordDate).value_or(kNoRecordDate);
    UpdateStatusRecord();
    return true;
}

// ---------------------------------------------------------------- programming

bool TTarqDruvexPLPrinterDM::ProgramIDNo(const std::string& IDNoValue, int /*IDNoIndex*/,
                                         int IDNoOptions, const std::string& /*IDNoText*/) {
    // IDNoOptions goes out as the number before "$n", and the value is ended by "/". The index and
    // text are ignored.
    return Command().Num(IDNoOptions).Code("$n").Text(IDNoValue, "/").Send();
}

bool TTarqDruvexPLPrinterDM::ProgramHeader(const std::string& HeaderValue, int /*HeaderIndex*/,
                                           int /*HeaderOptions*/) {
    // Header lines are joined, followed by one raw byte and the LoginOverride lines (none on this
    // model). NotInStatus makes a lost answer "outcome unknown".
    return Command()
        .Num(0)
        .Code("$f")
        .JoinedLines(HeaderValue)
        .Raw("\xFF")
        .Texts(LoginOverride())
        .Confirm(NotInStatus)
        .Send();
}

bool TTarqDruvexPLPrinterDM::SyncClocks() {
    // A local time that does not convert is sent as 0.
    return ProgramClock(toAutomationDate(localNow()).value_or(0));
}

bool TTarqDruvexPLPrinterDM::ProgramClock(double PresentTime) {
    return Command().Date(PresentTime, true).Num(0).Code("$c").Send();
}

// Clock stays 0 on every failure. The first value is taken as a two-digit year and added to 2000;
// any year value outside 0..99, or a date that does not convert, becomes ofpeDataError.
bool TTarqDruvexPLPrinterDM::ReadClock(double& Clock) {
    Clock = 0;
    if (!Command().Code("#c").Bare().Send()) return false;
    std::vector<int> v;
    if (!ReadClockReply(v)) return false;
    const bool twoDigitYear = v[0] >= 0 && v[0] < 100;
    const auto date =
        twoDigitYear ? toAutomationDate({2000 + v[0], v[1], v[2], v[3], v[4], v[5]}) : std::nullopt;
    if (!date) {
        FLastError = ofpeDataError;
        return false;
    }
    Clock = *date;
    return true;
}

// Six rates always go out. Slots past TAXRatesUsed, and negative rates, are sent as 99.99.
// Example: TAXRatesUsed 2 with 23 and 8 sends 23, 8 and then 99.99 four times. A table with no
// rate used is refused before sending.
bool TTarqDruvexPLPrinterDM::ProgramTaxRatesEx(const TarqFPTaxRates& Rates,
                                               TarqFPTaxRateNames* /*RateNames*/,
                                               TarqFPTaxRateNames* /*RateInfos*/) {
    auto command = Command().Refuse(Rates.TAXRatesUsed < 1).Code("$p");
    for (int i = 0; i < 6; ++i) {
        const double rate = Rates.TAXRates[i];
        command.Number(i + 1 > Rates.TAXRatesUsed || rate < 0 ? 99.99 : rate);
    }
    return command.Confirm(RatesProgrammed(Rates, std::min(Rates.TAXRatesUsed, 6))).Send();
}

// ---------------------------------------------------------------- receipts

bool TTarqDruvexPLPrinterDM::OpenReceipt() {
    return OpenReceiptEx(0, 0, 0);
}

// Outcome checks for Confirm: true means the step took, false means it did not, and std::nullopt
// means the status cannot tell.
std::optional<bool> TTarqDruvexPLPrinterDM::ReceiptOpened(const TTarqFiscalPrinterDM& d) {
    return d.ReceiptIsOpen();
}
std::optional<bool> TTarqDruvexPLPrinterDM::ReceiptEnded(const TTarqFiscalPrinterDM& d) {
    return !d.ReceiptIsOpen();
}
// While the receipt stays open a sold item leaves no trace, so only a closed receipt gives a
// definite false.
std::optional<bool> TTarqDruvexPLPrinterDM::ItemSold(const TTarqFiscalPrinterDM& d) {
    return d.ReceiptIsOpen() ? std::nullopt : std::optional<bool>(false);
}

// Captures a copy of wanted, so the check can run after the caller's table is gone.
TOutcomeCheck TTarqDruvexPLPrinterDM::RatesProgrammed(const TarqFPTaxRates& wanted, int count) {
    return [this, wanted, count](TTarqFiscalPrinterDM&) -> std::optional<bool> {
        if (!RefreshPrinterInfo() || FLastNativeError == -1) return std::nullopt;
        // Unused and exempt travel as codes (negative, or 98 and up) the models write
        // differently: they match any code that is no percentage.
        auto percent = [](double rate) { return rate >= 0 && rate < 98; };
        for (int i = 0; i < kTaxRateCount; ++i) {
            const double want = i < count ? wanted.TAXRates[i] : kTaxRateUnused;
            const double got = FTaxRates.TAXRates[i];
            // A percentage wanted must be matched exactly. A code wanted (negative, or 98 and up)
            // matches any got value that is not a percentage. Example: wanted 101 and got 99.9
            // match; wanted 23 and got 22.99 do not.
            if (percent(want) ? !SameRate(want, got) : percent(got)) return false;
        }
        return true;
    };
}

bool TTarqDruvexPLPrinterDM::DayHasSales() const {
    return std::any_of(FSaleTotals.Totals.begin(), FSaleTotals.Totals.end(),
                       [](Currency total) { return !total.isZero(); });
}

// The first status read happens when DayClosed() is called, before the report is sent. The check
// then reads again: remaining sales give false. No sales now but sales before gives true. No sales
// before, or a failed first read, gives std::nullopt.
TOutcomeCheck TTarqDruvexPLPrinterDM::DayClosed() {
    const bool read = RefreshPrinterInfo() && FLastNativeError != -1;
    const bool hadSales = read && DayHasSales();
    return [this, hadSales](TTarqFiscalPrinterDM&) -> std::optional<bool> {
        if (!RefreshPrinterInfo() || FLastNativeError == -1) return std::nullopt;
        if (DayHasSales()) return false;
        return hadSales ? std::optional<bool>(true) : std::nullopt;
    };
}

bool TTarqDruvexPLPrinterDM::EndLeftOpenReceipt() {
    // What the printer holds now decides, not what a lost answer left behind.
    if (Exchange().ResyncNeeded() && !Exchange().Resync()) return false;
    // FOpenedAtFailures is empty for a receipt this driver did not open, so that receipt never
    // counts as healthy and is aborted.
    if (!FReceiptIsOpen || FOpenedAtFailures == FFailedExchanges) return true;
    // The trace is written through a local TCommTrace into the channel's folder, and only while
    // the channel traces.
    if (Channel().TraceEnabled()) {
        TCommTrace trace;
        trace.SetEnabled(true);
        trace.SetFolder(Channel().TraceFolder());
        trace.TraceLine(TCommTrace::TimeStamp() +
                        "AbortReceipt: a receipt a failure left open, before the new one opens");
    }
    return AbortReceipt();
}

// Recording the failure count here is what lets EndLeftOpenReceipt tell a healthy receipt from one
// a later failure touched.
void TTarqDruvexPLPrinterDM::ReceiptStarted() {
    FItemLine = 1;
    FItemLineInDoubt = false;
    FOpenInDoubt = false;
    FOpenedAtFailures = FFailedExchanges;
    FLastSaleLine.clear();
    ShowReceiptStart();
}

// FItemLine 0 makes SendSaleLine refuse sales with ofpeInvalidMode. FTally is kept so CloseReceipt
// can still show totals after the close.
void TTarqDruvexPLPrinterDM::ForgetReceipt() {
    FItemLine = 0;
    FItemLineInDoubt = false;
    FOpenInDoubt = false;
    FOpenedAtFailures.reset();
    FLastSaleLine.clear();
}

void TTarqDruvexPLPrinterDM::StatusResynced() {
    const bool openInDoubt = FOpenInDoubt;
    FOpenInDoubt = false;
    if (!FReceiptIsOpen) {
        ForgetReceipt();
    } else if (openInDoubt && FItemLine == 0) {
        // The open whose answer was lost did take: the receipt is empty, and not healthy.
        FItemLine = 1;
        FLastSaleLine.clear();
        ShowReceiptStart();
    }
}

bool TTarqDruvexPLPrinterDM::OpenReceiptWith(TCommand& command) {
    if (!EndLeftOpenReceipt()) return false;
    if (FReceiptIsOpen) {
        // This driver's own healthy receipt: the printer refuses the open, and the receipt
        // stays as it is, still healthy.
        const int failures = FFailedExchanges;
        if (command.Send()) {
            ReceiptStarted();
            return true;
        }
        // When the printer refused the open, the failure count is restored, so the refusal does
        // not make the healthy receipt look damaged.
        if (FRefusedByPrinter) FFailedExchanges = failures;
        return false;
    }
    if (!command.Confirm(ReceiptOpened).Send()) {
        // An unknown outcome is left for StatusResynced to settle on the next status read.
        if (FLastError == ofpeOutcomeUnknown) FOpenInDoubt = true;
        return false;
    }
    ReceiptStarted();
    return true;
}

bool TTarqDruvexPLPrinterDM::OpenReceiptEx(int /*RcpType*/, int RcpMode, int ItemsCount) {
    const std::string header = SectionGet(TextSection::Header, 0);
    // The items count goes out only when RcpMode is nonzero; header section 0 follows its line
    // count.
    return OpenReceiptWith(
        Command().Num(RcpMode != 0 ? ItemsCount : 0).LineCount(header).Code("$h").Lines(header));
}

bool TTarqDruvexPLPrinterDM::ReceiptItem(const std::string& Name, const std::string& TaxRate,
                                         Currency Price, double Qtty, const std::string& QttyUnit,
                                         Currency ItemValue, Currency Discount,
                                         int /*DiscountType*/) {
    const auto itemTotal = AmountTimesQuantity(Price, Qtty);
    // Zero and negative quantities cancel an earlier line: they go out as line 0.
    const bool sale = Qtty > 0;
    auto build = [&](int line) {
        return std::move(Command()
                             .Refuse(!Discount.isZero())
                             .Num(sale ? line : 0)
                             .Code("$l")
                             .Text(Name)
                             .Number(std::fabs(Qtty), "")
                             .Text(QttyUnit)
                             .Text(TaxRate, "/")
                             .Amount(Price)
                             .Amount(sale ? ItemValue : ItemValue.abs())
                             .Require(itemTotal.has_value(), ofpeValueError)
                             .Confirm(ItemSold));
    };
    if (!SendSaleLine(sale, build)) return false;
    // Voids reach here too, so the tally takes the negative product of price and quantity.
    ItemAccepted(Name, TaxRate, Price, *itemTotal);
    return true;
}

bool TTarqDruvexPLPrinterDM::SendSaleLine(bool sale, const std::function<TCommand(int)>& build) {
    if (!Exchange().RequireOpen()) return false;
    if (sale) {
        // The line number comes from the printer's state, read again after a lost answer.
        if (Exchange().ResyncNeeded() && !Exchange().Resync()) return false;
        // A sale outside a receipt is refused locally with native error 0, so it is not mistaken
        // for a printer refusal.
        if (FItemLine == 0) {
            FLastError = ofpeInvalidMode;
            FLastNativeError = 0;
            return false;
        }
    }
    std::string sent;
    auto send = [&](int line) {
        TCommand command = build(line);
        // The payload is captured before sending, so ResendLostLine can later send the very same
        // frame.
        sent = command.Payload();
        return command.Send();
    };
    const int failures = FFailedExchanges;
    FRefusedByPrinter = false;  // a refusal before sending is no refusal of the printer's
    const bool probe = sale && FItemLineInDoubt;
    // With an item in doubt, the number after it is tried first. Example: FItemLine 3 sends 4. If
    // item 3 printed, 4 is taken; if the printer refuses 4, 3 is sent next.
    bool sold = send(probe ? FItemLine + 1 : FItemLine);
    if (sold && probe) ++FItemLine;  // the doubtful item was printed
    if (!sold && probe && FRefusedByPrinter && FReceiptIsOpen) sold = send(FItemLine);
    if (!sold && sale && !probe && ResendLostLine() && send(FItemLine)) {
        // Both lines are on the roll as the application was told: the receipt is as healthy
        // as it was.
        FFailedExchanges = failures;
        sold = true;
    }
    if (!sold) {
        // Only sales set the doubt; a void whose answer was lost leaves the line number as it is.
        if (FLastError == ofpeOutcomeUnknown && sale) FItemLineInDoubt = true;
        return false;
    }
    if (sale) FItemLineInDoubt = false;
    // A void is not sent again: it carries no number the printer could refuse a copy by.
    FLastSaleLine = sale ? sent : std::string();
    return true;
}

bool TTarqDruvexPLPrinterDM::ResendLostLine() {
    // Only printer refusals with native 23 (line number) or 27 (total), and only with a stored
    // line, lead to a resend.
    const int refusal = FLastNativeError;
    if (!FRefusedByPrinter || FLastSaleLine.empty() ||
        (refusal != kNativeLineNumberRefused && refusal != kNativeTotalRefused))
        return false;
    const int error = FLastError;
    // Restores the codes of the original refusal, so the caller sees that refusal rather than
    // anything the resend produced.
    const auto refused = [&] {
        FLastCmdOK = false;
        FLastError = error;
        FLastNativeError = refusal;
        UpdateStatusRecord();
        return false;
    };
    // The stored line is taken out before sending, so each stored line is resent at most once.
    const std::string line = std::exchange(FLastSaleLine, {});
    if (const auto amount = OpenReceiptAmount();
        amount && *amount != FTally.Total() - FLastSaleValue)
        return refused();
    // The copy carries the number the printer already took if the line did arrive: the
    // printer refuses it, and nothing is printed twice.
    if (Exchange().Execute(line, {}, [this] { return ItemSold(*this); })) return true;
    // When the copy fails other than by a refusal, that failure's own codes stand.
    return FRefusedByPrinter ? refused() : false;
}

bool TTarqDruvexPLPrinterDM::CloseReceiptWith(TCommand& command) {
    command.Confirm(ReceiptEnded);
    FRefusedByPrinter = false;  // a refusal before sending is no refusal of the printer's
    // After a resend that the printer took, the same close command is sent once more.
    if (!command.Send() && !(ResendLostLine() && command.Send())) return false;
    ForgetReceipt();
    return true;
}

void TTarqDruvexPLPrinterDM::ItemAccepted(const std::string& Name, const std::string& TaxRate,
                                          Currency Price, Currency itemTotal) {
    ++FItemLine;
    FLastSaleValue = itemTotal;
    FTally.Add(TaxRate, itemTotal);
    if (FUseExternalDisplay) {
        ShowOnDisplay(1, DisplayLine(Name, Price));
        ShowOnDisplay(2, LabelLine(kDisplayTotal, FTally.Total()));
    }
}

bool TTarqDruvexPLPrinterDM::AbortReceipt() {
    // Number 0 before "$e" ends the receipt without a sale. The tally is cleared here, unlike
    // after a close.
    if (!Command().Num(0).Code("$e").Confirm(ReceiptEnded).Send()) return false;
    ForgetReceipt();
    FTally.Clear();
    if (FUseExternalDisplay) ShowOnDisplay(2, LabelLine(kDisplayTotal, Currency()));
    return true;
}

std::optional<int> TTarqDruvexPLPrinterDM::SendCloseReceipt(Currency TotalSale, Currency Paid,
                                                            Currency Discount, int DiscountType,
                                                            int footerSections) {
    const auto percent = WholePercentDiscount(Discount, DiscountType);
    const auto footer = SectionTexts(TextSection::Footer, footerSections);
    auto command = Command();
    // A discount WholePercentDiscount rejects is refused before sending. Example: Discount 10.00
    // of type 0 sends 1, 10, the footer line count and "$e".
    command.Refuse(!percent)
        .Num(1)
        .Num(percent.value_or(0))
        .LineCount(footer)
        .Code("$e")
        .Text(CashierCode())
        .Lines(footer)
        .Amount(Paid)
        .Amount(TotalSale);
    if (!CloseReceiptWith(command)) return std::nullopt;
    return percent;
}

bool TTarqDruvexPLPrinterDM::CloseReceipt(Currency TotalSale, Currency Paid, Currency Discount,
                                          int DiscountType) {
    // One footer section goes out. FPaidAmount changes only after the printer took the close.
    const auto percent = SendCloseReceipt(TotalSale, Paid, Discount, DiscountType, 1);
    if (!percent) return false;
    FPaidAmount = Paid;
    ShowCloseTotals(*percent);
    return true;
}

TCommand TTarqDruvexPLPrinterDM::DiscountClose(Currency TotalSale, Currency Paid,
                                               Currency Discount) {
    // The kind is 0 for no discount, 1 for a positive one and 2 for a negative one. The amount is
    // sent unsigned. Example: -5.00 gives kind 2 and 5.00.
    const int kind = Discount.isZero() ? 0 : (Discount > Currency() ? 1 : 2);
    const std::string footer = SectionGet(TextSection::Footer, 0);
    auto command = Command();
    command.Num(1)
        .Num(0)
        .LineCount(footer)
        .Num(0)
        .Num(kind)
        .Num(0)
        .Code("$e")
        .Text(CashierCode())
        .Lines(footer)
        .Amount(Paid)
        .Amount(TotalSale)
        .Amount(Discount.abs());
    return command;
}

bool TTarqDruvexPLPrinterDM::CloseReceiptEx(Currency TotalSale, const TarqFPPaymentValues& Payment,
                                            Currency Discount, int DiscountType) {
    // Only the cash part of the payment is sent. Any DiscountType other than 0 is refused before
    // sending.
    auto command = DiscountClose(TotalSale, Payment.Cash(), Discount);
    if (!CloseReceiptWith(command.Refuse(DiscountType != 0))) return false;
    FPaidAmount = Payment.Cash();
    ShowCloseTotals(Discount.toDouble());
    return true;
}

// ---------------------------------------------------------------- display and drawer

bool TTarqDruvexPLPrinterDM::OpenDrawer(int /*DrawerID*/) {
    // DrawerID is ignored; number 1 before "$d" opens the drawer, and the frame carries no check
    // code.
    return Command().Num(1).Code("$d").NoCheckCode().Send();
}

bool TTarqDruvexPLPrinterDM::DisplayText(const std::string& Text) {
    return Command().Num(2).Code("$d").FreeText(Text).NoCheckCode().Send();
}

bool TTarqDruvexPLPrinterDM::DisplayTextEx(int DisplayIndex, const std::string& Text,
                                           int LineNumber, bool Scroll) {
    // Every index first needs plain text. Index 4 skips the printer's display; indices 1 and 2,
    // and any index besides 0 and 4, stop after it. Only 0 and 4 reach the external display, and
    // only when it is in use.
    if (!Exchange().RequireOpen() || !RequirePlainText(Text, true)) return false;
    if (DisplayIndex != 4 &&
        !Command().Num(DisplayParameter(LineNumber)).Code("$d").FreeText(Text).NoCheckCode().Send())
        return false;
    if (!FUseExternalDisplay || DisplayIndex == 1 || DisplayIndex == 2) return true;
    if (DisplayIndex != 0 && DisplayIndex != 4) return true;

    const std::string esc(1, wire::ESC);
    if (!Exchange().SendRaw(esc + "=\x03") || !Exchange().SendRaw(esc + "cJ" + esc + "fJ"))
        return false;
    if (Scroll)
        return Exchange().SendRaw(esc + "QD" + windows1250ToCp852(Text.substr(0, kDisplayScrollWidth)) + CR);
    if (LineNumber == 1 || LineNumber == 2)
        return Exchange().SendRaw(esc + (LineNumber == 1 ? "QA" : "QB") +
                                  windows1250ToCp852(Text.substr(0, kDisplayLineWidth)) + CR);
    return true;
}

// ---------------------------------------------------------------- reports and cash

bool TTarqDruvexPLPrinterDM::DailyReport() {
    if (!Exchange().RequireOpen()) return false;
    // DayClosed() is evaluated before Send, which is what gives the check its reading of the day
    // before the report.
    return Command().Code("#r").Confirm(DayClosed()).Send();
}

bool TTarqDruvexPLPrinterDM::PeriodicalReport(double FromDate, double ToDate, int /*ReportType*/) {
    // Dates are sorted, so either order gives the same range. A non-finite date is refused with
    // ofpeValueError.
    return Command()
        .Require(std::isfinite(FromDate) && std::isfinite(ToDate), ofpeValueError)
        .Date(std::min(FromDate, ToDate), false)
        .Date(std::max(FromDate, ToDate), false)
        .Code("#o")
        .Send();
}

bool TTarqDruvexPLPrinterDM::CashierShiftReport(const std::string& ShiftInfo,
                                                const std::string& CashierInfo) {
    return Command().Code("#k").Text(ShiftInfo).Text(CashierInfo).Send();
}

bool TTarqDruvexPLPrinterDM::CashBalanceReport() {
    return Command().Code("#t").Send();
}

bool TTarqDruvexPLPrinterDM::CashPaid(Currency Value, int PayType) {
    // PayType 0 sends "#i"; any other value sends "#d".
    return Command().Code(PayType == 0 ? "#i" : "#d").Amount(Value).Send();
}

bool TTarqDruvexPLPrinterDM::Beep() {
    // BEL goes out raw, outside any frame.
    return Exchange().RequireOpen() && Exchange().SendRaw(std::string(1, wire::BEL));
}

std::span<const int> TTarqDruvexPLPrinterDM::SupportedFeatures() const {
    return kSupportedFeatures;
}

// Looks the feature up in the virtual SupportedFeatures list, so a derived model only replaces
// that list.
bool TTarqDruvexPLPrinterDM::IsSupported(int Feature) {
    const auto features = SupportedFeatures();
    return std::find(features.begin(), features.end(), Feature) != features.end();
}

}  // namespace tarq
