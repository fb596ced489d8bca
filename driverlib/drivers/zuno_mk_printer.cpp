/*
 * These methods are the MK1 driver's overrides of its PL5 parent, each built on the fluent Command
 * builder. They cover a status layout with extra fields, ID number and exchange rate programming,
 * reads of the exchange rate, the open receipt amount and the payment terminal's authorization
 * state, and receipt opening, payment and closing. The reads send a command, then read a reply and
 * parse it with the zuno_mk_replies functions; a parse failure sets FLastError to ofpeDataError.
 * PaymentItemEx and CloseReceiptEx2 update FPaidAmount, and CloseReceiptEx2 also updates
 * FDepositBalance.
 */
#include "driverlib/drivers/zuno_mk_printer.h"

#include <algorithm>
#include <cmath>

#include "driverlib/drivers/amount_lookup.h"
#include "driverlib/drivers/zuno_mk_replies.h"
#include "driverlib/objects/amount.h"
#include "driverlib/objects/eft_authorization.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/receipt_summary.h"

namespace tarq {

namespace {

// The payment columns of a "$x" close, in the order the printer reads their flags and values.
constexpr int kCloseColumns[] = {ofpatCash,       ofpatCard,        ofpatCheque, ofpatVoucher,
                                 ofpatDepositsIn, ofpatDepositsOut, ofpatRest};
// Any of these amounts, whatever its value, makes the close a "$x" one.
constexpr int kFormAmounts[] = {ofpatCard,       ofpatCheque,      ofpatVoucher,
                                ofpatDepositsIn, ofpatDepositsOut, ofpatRest};

}  // namespace

TTarqDruvexMK1PrinterDM::TTarqDruvexMK1PrinterDM(std::unique_ptr<TPrinterChannel> channel)
    : TTarqDruvexPL5PrinterDM(std::move(channel)) {}

// ---------------------------------------------------------------- status

int TTarqDruvexMK1PrinterDM::StatusRateCount(const FullStatusReply& reply) const {
    // The rate count is derived from the slash count. For example, 19 slashes give (19-1)/2-2 = 7.
    // Too few slashes clamp to 0, so 3 slashes give -1, which becomes 0.
    return std::max(0, (reply.slashCount - 1) / 2 - 2);
}

bool TTarqDruvexMK1PrinterDM::InterpretStatus(const FullStatusReply& reply, StatusValues& values) {
    // The family's fields. The unique number is the text behind the cash field up to the first
    // CR; the cash in the second currency, the "/" this layout has more, comes after it.
    if (!TTarqDruvexPLPrinterDM::InterpretStatus(reply, values)) return false;
    const int rates = StatusRateCount(reply);
    // The base interpretation consumed two fields per rate plus three, so 7 rates use 17 fields.
    // Any later fields belong in front of the unique number and are rejoined with the '/' that
    // split them.
    const std::size_t read = 2 * static_cast<std::size_t>(rates) + 3;
    std::string behind;
    for (std::size_t i = read; i < reply.fields.size(); ++i)
        behind += reply.fields[i] + '/';
    behind += reply.uniqueNumber;
    // When there is no CR, find returns npos and substr keeps the whole text.
    values.uniqueNumber = behind.substr(0, behind.find('\r'));
    return true;
}

// ---------------------------------------------------------------- programming

bool TTarqDruvexMK1PrinterDM::ProgramIDNo(const std::string& IDNoValue, int /*IDNoIndex*/,
                                          int IDNoOptions, const std::string& IDNoText) {
    // The index argument is not sent; the options value goes ahead of the "$n" code.
    return Command().Num(IDNoOptions).Code("$n").Text(IDNoValue, "/").Text(IDNoText, "/").Send();
}

bool TTarqDruvexMK1PrinterDM::ProgramExchangeRate(const std::string& CurrencyName,
                                                  Currency ExchangeRate) {
    return Command().Code("&c").Text(CurrencyName).Amount(ExchangeRate).Send();
}

// ---------------------------------------------------------------- reading

bool TTarqDruvexMK1PrinterDM::ReadExchangeRate(const std::string& CurrencyName,
                                               Currency& ExchangeRate) {
    // The rate is reset first so that every failure path leaves it at zero.
    ExchangeRate = Currency();
    // The status is asked after the reply: the poll discards pending input, and with it a reply
    // that had already arrived. A printer that refused sends no reply; its status says why.
    if (!Command().Code("&m").Text(CurrencyName).NoErrorMode().NoStatusCheck().Send()) return false;
    std::string reply;
    const bool replied = ReadReply(reply);
    // The read error is saved because CheckLastCommand may change FLastError. It is restored only
    // when the status check passes but no reply came.
    const int readError = FLastError;
    // A failed status check returns with its own error, which takes precedence over the read
    // error.
    if (!Exchange().CheckLastCommand()) return false;
    if (!replied) {
        FLastError = readError;
        return false;
    }
    const auto rate = ParseExchangeRateReply(reply);
    if (!rate) {
        FLastError = ofpeDataError;
        return false;
    }
    ExchangeRate = *rate;
    return true;
}

template <class T>
std::optional<T> TTarqDruvexMK1PrinterDM::Ask(std::string_view request,
                                              std::optional<T> (*parse)(std::string_view)) {
    std::string reply;
    // A failed send or read returns with whatever error those calls left. Only a parse failure
    // sets ofpeDataError below.
    if (!Command().Code(request).Bare().Send() || !ReadReply(reply)) return std::nullopt;
    auto parsed = parse(reply);
    if (!parsed) FLastError = ofpeDataError;
    return parsed;
}

std::optional<Currency> TTarqDruvexMK1PrinterDM::OpenReceiptAmount() {
    return Ask("&r", ParseOpenReceiptAmountReply);
}

bool TTarqDruvexMK1PrinterDM::ReadOpenReceiptAmount(ITarqFPAmount* Amount) {
    // A null argument is reported through a command with Require(false, ...), so the parameter
    // error takes the same path as any other command failure.
    if (!Amount) return Command().Require(false, ofpeParameterError).Send();
    const auto value = OpenReceiptAmount();
    if (!value) return false;
    // The open receipt amount is always reported with the cash type.
    Amount->AmountType = ofpatCash;
    Amount->Value = *value;
    return true;
}

bool TTarqDruvexMK1PrinterDM::ReadEFTAuthorizationStatus(ITarqFPEFTAuthorizationStatus* Status) {
    if (!Status) return Command().Require(false, ofpeParameterError).Send();
    const auto state = Ask("&a", ParseAuthorizationStateReply);
    if (!state) return false;
    Status->StateCode = state->stateCode;
    Status->ErrorCode = state->errorCode;
    // Earlier additional data is cleared first; each reply line is then converted by
    // SetObjectTextFromPrinter before it is added.
    Status->ClearAdditionalData();
    for (const auto& line : state->lines) {
        std::string text;
        SetObjectTextFromPrinter(text, line);
        Status->AddAdditionalData(text);
    }
    return true;
}

// ---------------------------------------------------------------- receipts

bool TTarqDruvexMK1PrinterDM::OpenReceiptEx(int RcpType, int RcpMode, int ItemsCount) {
    // The header's line count goes ahead of "$h" and its lines after it. RcpMode 0 sends 0 as the
    // item count, and any type other than ofprtReturn sends 0.
    const std::string header = SectionGet(TextSection::Header, 0);
    return OpenReceiptWith(Command()
                               .Num(RcpMode != 0 ? ItemsCount : 0)
                               .LineCount(header)
                               .Num(RcpType == ofprtReturn ? 1 : 0)
                               .Code("$h")
                               .Lines(header));
}

bool TTarqDruvexMK1PrinterDM::PaymentItemEx(ITarqFPAmount* Amount) {
    if (!Amount) return Command().Require(false, ofpeParameterError).Send();
    // Cash in another currency is cash, with the currency named on its own line.
    const auto form = Amount->AmountType == ofpatCashInOtherCurrency
                          ? std::optional<int>(0)
                          : PaymentForm(Amount->AmountType);
    const bool foreign = !Amount->CurrencyName.empty();
    auto command = Command();
    command.Refuse(!form)
        .Num(Amount->Value > Currency() ? 1 : 2)
        .Num(form.value_or(0))
        .Code("$b")
        .Amount(Amount->Value.abs())
        .ObjectText(Amount->Name);
    if (foreign) command.ObjectText(Amount->CurrencyName);
    if (!command.Send()) return false;
    // What the customer handed over counts toward the change only in the receipt's currency.
    if (!foreign) FPaidAmount += Amount->Value;
    return true;
}

bool TTarqDruvexMK1PrinterDM::CloseReceiptEx2(ITarqFPReceiptSummary* ReceiptSummary) {
    if (!ReceiptSummary) return Command().Require(false, ofpeParameterError).Send();
    const auto& summary = *ReceiptSummary;
    const auto& amounts = *summary.Amounts;
    // A later amount of a type replaces an earlier one.
    const auto value = [&](int type) {
        const auto* amount = LastAmount(amounts, type);
        return amount ? amount->Value : Currency();
    };
    const auto text = [&](int type, std::string ITarqFPAmount::*field) {
        const auto* amount = LastAmount(amounts, type);
        return amount ? amount->*field : std::string();
    };
    // The discount is scaled to Currency raw units and rounded. NaN, infinity or a magnitude of
    // 1e18 or more fails Require with ofpeValueError, and raw 0 stands in for the value.
    const double scaled = std::round(summary.DiscountValue * Currency::kScale);
    const bool discountOk = std::isfinite(scaled) && std::fabs(scaled) < 1e18;
    const auto discount = Currency::fromRaw(discountOk ? static_cast<std::int64_t>(scaled) : 0);
    const bool knownType =
        summary.DiscountType == ofpdtPercentage || summary.DiscountType == ofpdtCash;
    // The kind codes are 0 for no discount, 1 for a positive percentage, 3 for positive cash, 2
    // for a negative percentage and 4 for negative cash. A non-zero discount of any other type
    // lands on 3 or 4, but the command is refused.
    const int kind = discount.isZero()       ? 0
                     : discount > Currency() ? (summary.DiscountType == ofpdtPercentage ? 1 : 3)
                                             : (summary.DiscountType == ofpdtPercentage ? 2 : 4);
    // Any EndType other than 1 or 2 is sent as 0.
    const int endCode = summary.EndType == 1 || summary.EndType == 2 ? summary.EndType : 0;
    const std::string footer = SectionGet(TextSection::Footer, 0);
    const Currency otherCash = value(ofpatCashInOtherCurrency);
    const bool withForms = std::any_of(std::begin(kFormAmounts), std::end(kFormAmounts),
                                       [&](int type) { return LastAmount(amounts, type); });

    auto command = Command();
    command.Require(discountOk, ofpeValueError).Refuse(!discount.isZero() && !knownType);
    if (withForms) {
        command.LineCount(footer).Num(endCode).Num(summary.SummaryType == 1 ? 1 : 0).Num(kind);
        // After the kind, seven digits follow in kCloseColumns order, each 1 when that amount is
        // positive.
        for (int type : kCloseColumns)
            command.Num(value(type) > Currency() ? 1 : 0);
        command.Raw(";")
            .Code("$x")
            .Text(CashierCode())
            .Lines(footer)
            .ObjectText(text(ofpatCard, &ITarqFPAmount::Name))
            .ObjectText(text(ofpatCheque, &ITarqFPAmount::Name))
            .ObjectText(text(ofpatVoucher, &ITarqFPAmount::Name))
            .Amount(value(ofpatTotal))
            .Amount(discount.abs());
        for (int type : kCloseColumns)
            command.Amount(value(type));
        // The currency tail: each name only as far as a form paid in it needs.
        const bool card = !value(ofpatCard).isZero(), cheque = !value(ofpatCheque).isZero(),
                   voucher = !value(ofpatVoucher).isZero();
        // The tail is cumulative. The other-currency cash amount goes out whenever it is non-zero
        // or any name follows; a card value adds one name, a cheque value two and a voucher value
        // three. For example, a cheque alone sends otherCash and then the card and cheque currency
        // names.
        if (!otherCash.isZero() || card || cheque || voucher) command.Amount(otherCash);
        if (card || cheque || voucher)
            command.ObjectText(text(ofpatCard, &ITarqFPAmount::CurrencyName));
        if (cheque || voucher) command.ObjectText(text(ofpatCheque, &ITarqFPAmount::CurrencyName));
        if (voucher) command.ObjectText(text(ofpatVoucher, &ITarqFPAmount::CurrencyName));
    } else if (kind != 0 || !otherCash.isZero()) {
        // Any discount, a percentage one too, takes the long form: the short ones carry none.
        command.Num(1).Num(0).LineCount(footer).Num(endCode).Num(kind).Raw(";").Code("$e");
        command.Text(CashierCode())
            .Lines(footer)
            .Amount(value(ofpatCash))
            .Amount(value(ofpatTotal))
            .Amount(discount.abs());
        if (!otherCash.isZero()) command.Amount(otherCash);
    } else {
        // With no footer lines, the shortest form leaves out the line count and end code, so
        // EndType is not sent.
        if (Exchange().TerminatedLines(footer).empty())
            command.Num(1).Num(0).Code("$e");
        else
            command.Num(1).Num(0).LineCount(footer).Num(endCode).Raw(";").Code("$e");
        command.Text(CashierCode())
            .Lines(footer)
            .Amount(value(ofpatCash))
            .Amount(value(ofpatTotal));
    }
    if (!CloseReceiptWith(command)) return false;

    const Currency in = value(ofpatDepositsIn), out = value(ofpatDepositsOut);
    // The deposit balance changes only when some deposit is non-zero. For example, 50 in and 20
    // out give 30.
    if (!in.isZero() || !out.isZero()) FDepositBalance = in - out;
    const Currency paid =
        value(ofpatCash) + value(ofpatCard) + value(ofpatCheque) + value(ofpatVoucher);
    // When the close states payment amounts, their sum replaces the one built up by PaymentItemEx;
    // otherwise that sum stays.
    if (!paid.isZero()) FPaidAmount = paid;
    // Only a percentage discount is passed on; a cash discount passes 0.
    ShowCloseTotals(summary.DiscountType == ofpdtPercentage ? discount.toDouble() : 0);
    return true;
}

}  // namespace tarq
