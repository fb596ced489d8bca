/*
 * Extends the PL 2.0 driver with cashier log-in state, card receipts, the payment-form close, the
 * shift report, dated daily reports, paper feed and deposits. The cashier text section holds three
 * entries. Log-in, log-out, ChangeLoginInfo and RestoreLoginInfo keep entries 1 and 2 in step, and
 * CardReceipt and FillReportLogin read them back. FLoggedCashier and FLoggedCashDesk hold the last
 * successful log-in, which log-out sends and RestoreLoginInfo puts back into the sections. Each
 * command that takes an object first requires an open exchange and turns a null object into a
 * parameter error.
 */
#include "driverlib/drivers/druvex_pl3_printer.h"

#include <algorithm>
#include <iterator>

#include "driverlib/drivers/amount_lookup.h"
#include "driverlib/objects/card_transaction.h"
#include "driverlib/objects/cashier_report.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/receipt_summary.h"
#include "driverlib/protocol/text_functions.h"

namespace tarq {

namespace {

constexpr int kSupportedFeatures[] = {1, 2, 3, 7, 9, 10, 12, 13, 14};
// The footer of a "$x" close always fills at least this many lines.
constexpr int kCloseFooterLines = 5;
// Lines the "#f" report holds for card and for voucher names and values, and for cheques.
constexpr std::size_t kShiftCards = 8;
constexpr std::size_t kShiftCheques = 4;
constexpr std::size_t kShiftVouchers = 4;

}  // namespace

TTarqDruvexPL3PrinterDM::TTarqDruvexPL3PrinterDM(std::unique_ptr<TPrinterChannel> channel)
    : TTarqDruvexPL2PrinterDM(std::move(channel)) {
    // Section 0 the cashier code of the closes, 1 the cashier info, 2 the cash-desk info.
    Sections(TextSection::Cashier).assign(3, std::string());
}

// Only entries 1 and 2 change; section 0 is left as it is.
void TTarqDruvexPL3PrinterDM::SetLoginSections(const std::string& cashier,
                                               const std::string& cashDesk) {
    SectionPut(TextSection::Cashier, 1, cashier);
    SectionPut(TextSection::Cashier, 2, cashDesk);
}

double TTarqDruvexPL3PrinterDM::DateOrToday(double date) {
    // 0 means today; if the current time cannot be converted, the result is 0 again.
    return date == 0 ? toAutomationDate(localNow()).value_or(0) : date;
}

void TTarqDruvexPL3PrinterDM::FillReportLogin(ITarqFPCashierReport& report) const {
    // Only empty report fields are filled, so values the caller set take precedence over the
    // log-in sections.
    if (report.CashDesk.empty())
        SetObjectText(report.CashDesk, SectionGet(TextSection::Cashier, 2));
    if (report.Cashier.empty()) SetObjectText(report.Cashier, SectionGet(TextSection::Cashier, 1));
}

bool TTarqDruvexPL3PrinterDM::CashierLogIn(const std::string& CashierInfo,
                                           const std::string& CashInfo) {
    // The log-in state is stored only after the printer accepts the command.
    if (!Command().Num(0).Code("#p").Text(CashierInfo).Text(CashInfo).Send()) return false;
    FLoggedCashier = CashierInfo;
    FLoggedCashDesk = CashInfo;
    SetLoginSections(CashierInfo, CashInfo);
    return true;
}

bool TTarqDruvexPL3PrinterDM::CashierLogOut() {
    // Logs out with the names stored at log-in rather than the sections, so a ChangeLoginInfo in
    // between does not change what is sent.
    if (!Command().Num(0).Code("#q").Text(FLoggedCashier).Text(FLoggedCashDesk).Send())
        return false;
    FLoggedCashier.clear();
    FLoggedCashDesk.clear();
    SetLoginSections({}, {});
    return true;
}

bool TTarqDruvexPL3PrinterDM::ChangeLoginInfo(const std::string& NewCashierInfo,
                                              const std::string& NewCashInfo) {
    // Only the sections change. The printer and the stored log-in are left as they are, and
    // RestoreLoginInfo puts the stored values back.
    SetLoginSections(NewCashierInfo, NewCashInfo);
    return true;
}

bool TTarqDruvexPL3PrinterDM::RestoreLoginInfo() {
    SetLoginSections(FLoggedCashier, FLoggedCashDesk);
    return true;
}

bool TTarqDruvexPL3PrinterDM::CardReceipt(ITarqFPCardTransaction* CardTransaction, int CopyCount,
                                          bool PromptUserOnCopy) {
    if (!Exchange().RequireOpen()) return false;
    if (!CardTransaction) return Command().Require(false, ofpeParameterError).Send();
    const auto& card = *CardTransaction;
    // Counts as logged in when either section is non-empty, which includes texts set by
    // ChangeLoginInfo without a log-in.
    const bool loggedIn = !SectionGet(TextSection::Cashier, 2).empty() ||
                          !SectionGet(TextSection::Cashier, 1).empty();
    const int copies = PromptUserOnCopy ? 0 : CopyCount < 2 ? 2 : 1;
    // Types other than sale and return are refused. A return uses "#h" and a sale "#g", and the
    // cash-desk text is sent before the cashier text.
    const int type = card.CardTransactionType;
    return Command()
        .Refuse(type != ofpcttSale && type != ofpcttReturn)
        .Num(loggedIn ? 0 : 1)
        .Num(copies)
        .Code(type == ofpcttReturn ? "#h" : "#g")
        .Text(SectionGet(TextSection::Cashier, 2))
        .Text(SectionGet(TextSection::Cashier, 1))
        .ObjectText(card.ReceiptNumber)
        .ObjectText(card.Customer)
        .ObjectText(card.TerminalNumber)
        .ObjectText(card.CardName)
        .ObjectText(card.CardNumber)
        .Int(card.CardExpMonth, "\r")
        .Int(card.CardExpYear, "\r")
        .ObjectText(card.AuthorizationCode)
        .Amount(card.Amount)
        .Send();
}

bool TTarqDruvexPL3PrinterDM::CloseReceiptEx2(ITarqFPReceiptSummary* ReceiptSummary) {
    if (!Exchange().RequireOpen()) return false;
    if (!ReceiptSummary) return Command().Require(false, ofpeParameterError).Send();
    const auto& summary = *ReceiptSummary;
    const auto& amounts = *summary.Amounts;
    const auto name = [&](int type) {
        const auto* amount = FirstAmount(amounts, type);
        return amount ? amount->Name : std::string();
    };
    // Flags and values of the payment columns, in the order the printer reads them.
    constexpr int kColumns[] = {ofpatCash,       ofpatCard,        ofpatCheque, ofpatVoucher,
                                ofpatDepositsIn, ofpatDepositsOut, ofpatRest};
    const double discount = summary.DiscountValue;
    // Discount kind is 0 for none, 1 for positive and 2 for negative. A non-zero discount of any
    // type other than percentage is refused.
    const int kind = discount == 0 ? 0 : discount > 0 ? 1 : 2;
    const std::string footer = SectionGet(TextSection::Footer, 0);
    // The footer's line count is the number of CRs after TerminatedLines. It goes into the header
    // and sets the padding below.
    const int footerLines = CountChar(Exchange().TerminatedLines(footer), '\r');

    auto command = Command();
    command.Refuse(discount != 0 && summary.DiscountType != ofpdtPercentage)
        .Num(footerLines)
        .Num(summary.EndType == 1 || summary.EndType == 2 ? summary.EndType : 0)
        .Num(summary.SummaryType == 1 ? 1 : 0)
        .Num(kind);
    // One flag per column, 1 when its value is above zero, in the same kColumns order as the
    // values sent at the end.
    for (int type : kColumns)
        command.Num(AmountValue(amounts, type) > Currency() ? 1 : 0);
    // A footer shorter than kCloseFooterLines is padded with bare CRs, so two footer lines add
    // three. The discount is sent as an absolute value, and its sign travels in the kind flag.
    command.Code("$x")
        .Text(CashierCode())
        .Lines(footer)
        .Raw(std::string(std::max(0, kCloseFooterLines - footerLines), '\r'))
        .ObjectText(name(ofpatCard))
        .ObjectText(name(ofpatCheque))
        .ObjectText(name(ofpatVoucher))
        .Amount(AmountValue(amounts, ofpatTotal))
        .Number(std::abs(discount));
    for (int type : kColumns)
        command.Amount(AmountValue(amounts, type));
    if (!CloseReceiptWith(command)) return false;

    // The deposit balance changes only when the summary has deposits or a deposits-in or
    // deposits-out amount; otherwise the previous balance stays.
    if (summary.Deposits->Count() > 0 || FirstAmount(amounts, ofpatDepositsIn) ||
        FirstAmount(amounts, ofpatDepositsOut))
        FDepositBalance =
            AmountValue(amounts, ofpatDepositsIn) - AmountValue(amounts, ofpatDepositsOut);
    const Currency paid = AmountValue(amounts, ofpatCash) + AmountValue(amounts, ofpatCard) +
                          AmountValue(amounts, ofpatCheque) + AmountValue(amounts, ofpatVoucher);
    // A zero sum of cash, card, cheque and voucher keeps the previous paid amount.
    if (!paid.isZero()) FPaidAmount = paid;
    ShowCloseTotals(kind == 0 ? 0 : discount);
    return true;
}

bool TTarqDruvexPL3PrinterDM::CashierShiftReportEx(ITarqFPCashierReport* CashierReport) {
    if (!Exchange().RequireOpen()) return false;
    if (!CashierReport) return Command().Require(false, ofpeParameterError).Send();
    auto& report = *CashierReport;
    FillReportLogin(report);

    // Amounts of each form keep their list order; those past the line limits are left out of the
    // report.
    std::vector<const ITarqFPAmount*> cards, cheques, vouchers;
    for (const auto& amount : report.Amounts->items()) {
        if (amount->AmountType == ofpatCard) cards.push_back(amount.get());
        if (amount->AmountType == ofpatCheque) cheques.push_back(amount.get());
        if (amount->AmountType == ofpatVoucher) vouchers.push_back(amount.get());
    }
    const auto& amounts = *report.Amounts;
    // Sends the last amount of the type, or a bare "/" as an empty field when there is none.
    const auto single = [&](TCommand& command, int type) {
        const auto* amount = LastAmount(amounts, type);
        if (amount)
            command.Amount(amount->Value);
        else
            command.Raw("/");
    };
    // Pads with empty names up to the fixed line count, so the report always has the same number
    // of name fields.
    const auto names = [&](TCommand& command, const std::vector<const ITarqFPAmount*>& list,
                           std::size_t lines) {
        for (std::size_t i = 0; i < lines; ++i)
            command.ObjectText(i < list.size() ? list[i]->Name : std::string());
    };
    // Pads with zero amounts up to the fixed line count, matching the names above.
    const auto values = [&](TCommand& command, const std::vector<const ITarqFPAmount*>& list,
                            std::size_t lines) {
        for (std::size_t i = 0; i < lines; ++i)
            command.Amount(i < list.size() ? list[i]->Value : Currency());
    };

    auto command = Command();
    // The counts sent are capped at the line limits, while the name and value lines always fill
    // the full limits.
    command.Num(static_cast<long long>(std::min(kShiftCards, cards.size())))
        .Num(static_cast<long long>(std::min(kShiftCheques, cheques.size())))
        .Num(static_cast<long long>(std::min(kShiftVouchers, vouchers.size())))
        .Code("#f")
        .ObjectText(report.Shift)
        .ObjectText(report.Cashier);
    // Only cards and vouchers have name lines, and cheques appear only as values. The order of
    // these calls is the order in which the printer reads the fields.
    names(command, cards, kShiftCards);
    names(command, vouchers, kShiftVouchers);
    command.ObjectText(report.ShiftBeg).ObjectText(report.ShiftEnd);
    single(command, ofpatIncome);
    single(command, ofpatCash);
    values(command, cards, kShiftCards);
    values(command, cheques, kShiftCheques);
    values(command, vouchers, kShiftVouchers);
    for (int type :
         {ofpatCashPaidIn, ofpatDepositsIn, ofpatCashPaidOut, ofpatDepositsOut, ofpatCashLevel})
        single(command, type);
    return command.Int(report.ReceiptCount, "\r")
        .Int(report.AbortedReceiptCount, "\r")
        .Int(report.STORNOCount, "\r")
        .Send();
}

// A PresentDate of 0 sends today's date.
bool TTarqDruvexPL3PrinterDM::DailyReportEx(double PresentDate) {
    if (!Exchange().RequireOpen()) return false;
    return Command()
        .Num(1)
        .Date(DateOrToday(PresentDate), false)
        .Code("#r")
        .Confirm(DayClosed())
        .Send();
}

bool TTarqDruvexPL3PrinterDM::Feed(int LinesCount) {
    return Command().Num(LinesCount).Code("#l").Send();
}

bool TTarqDruvexPL3PrinterDM::DepositItem(int /*DepositType*/, const std::string& /*Name*/,
                                          Currency /*Price*/, double /*Quantity*/,
                                          const std::string& /*QuantityUnit*/, Currency Value) {
    return Command().Num(6).Code("$d").Amount(Value).Send();
}

std::span<const int> TTarqDruvexPL3PrinterDM::SupportedFeatures() const {
    return kSupportedFeatures;
}

}  // namespace tarq
