/*
 * Parses the BRENOR printers' replies into plain values. VerifiedBody strips the frame marks,
 * checks the two-digit check code and removes the expected prefix, and then each Parse function
 * walks the body with a ReplyTokenizer. Last-receipt records go through ParseLastReceiptReply,
 * which calls ReadReplyField once for each entry of one of the four layout tables. The index of an
 * entry's FieldTarget alternative picks how its text is parsed, so FieldTarget and FieldValue must
 * keep their alternatives in the same order. ParsePaymentFormReply then maps the printer's form
 * code through kForms, and any failed step gives std::nullopt for the whole reply.
 */
#include "driverlib/drivers/brenor_replies.h"

#include "comm/frame_codec.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/protocol/text_functions.h"
#include "driverlib/protocol/wire_format.h"

using tarq::comm::ReplyTokenizer;

namespace tarq {

namespace {

using R = ITarqFPReceipt;
using I = ReceiptItemFields;
using D = ITarqFPDeposit;
using A = ITarqFPAmount;
constexpr char CR = '\r';

// Form codes of the payment-form record by AmountType; code 8 is cash in euro.
struct FormRow {
    int code;
    int amountType;
    const char* currency;
};
// Searched by code in ParsePaymentFormReply. Codes 0 and 8 both give ofpatCash and differ only in
// the currency stored in the record, and a code that is not listed makes the whole reply fail.
constexpr FormRow kForms[] = {
    {0, ofpatCash, "PLN"},
    {1, ofpatCard, "PLN"},
    {2, ofpatCheque, "PLN"},
    {3, ofpatVoucher, "PLN"},
    {4, ofpatOther, "PLN"},
    {5, ofpatCredit, "PLN"},
    {6, ofpatCustomerAccount, "PLN"},
    {7, ofpatTransfer, "PLN"},
    {8, ofpatCash, "EUR"},
};

// "yyyy-mm-dd hh:nn:ss", read by position.
std::optional<Date> ParseReplyDateTime(std::string_view text) {
    // A text of any other length, or with a separator out of place, fails before any number is
    // read.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // Each part must be digits only, so a sign or blank inside a part rejects the whole text
    // before ParseWireInt sees it.
    const auto part = [&](std::size_t at, std::size_t n) {
        const auto digits = text.substr(at, n);
        for (const char c : digits)
            if (c < '0' || c > '9') return std::optional<int>();
        return ParseWireInt(digits);
    };
    const auto y = part(0, 4), mo = part(5, 2), d = part(8, 2), h = part(11, 2), mi = part(14, 2),
               s = part(17, 2);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    // The digit checks above do not limit ranges; whatever toAutomationDate refuses gives
    // std::nullopt.
    const auto days = toAutomationDate(DateTime{*y, *mo, *d, *h, *mi, *s});
    if (!days) return std::nullopt;
    return Date{*days};
}

// An empty text counts as hex, which lets a byte count of 0 with empty data pass
// ParseAuxReadReply.
bool IsHex(std::string_view text) {
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Consumes the next field up to `end`; std::nullopt when the field is missing or is not a number.
std::optional<int> NextInt(ReplyTokenizer& fields, std::string_view end) {
    std::string text;
    if (!fields.tryNext(end, text)) return std::nullopt;
    return ParseWireInt(text);
}

}  // namespace

// clang-format off
const ReplyField<ITarqFPReceipt> kLastReceiptSummary[39] = {
    {&R::ReceiptState, '/'}, {&R::ReceiptType, '/'}, {&R::Number, '/'}, {&R::DateTime, CR},
    {&R::PrintoutNumber, '/'}, {&R::SystemNumber, CR}, {&R::CashDesk, CR}, {&R::Cashier, CR},
    {&R::ItemsCount, '/'}, {&R::DepositsCount, '/'}, {&R::PaymentsCount, '/'},
    {&R::Total, '/'}, {&R::DiscountType, '/'}, {&R::Discount, '/'}, {&R::DiscountName, CR},
    {&R::TotalAfterDiscount, '/'}, {&R::DiscountCalculationMethod, '/'},
    {&R::DepositsIn, '/'}, {&R::DepositsOut, '/'}, {&R::PaymentValue, '/'},
    {&R::Cash, '/'}, {&R::Cards, '/'}, {&R::Cheques, '/'}, {&R::Vouchers, '/'},
    {&R::Others, '/'}, {&R::Credits, '/'}, {&R::CustomerAccount, '/'}, {&R::Transfers, '/'},
    {&R::CashEUR, '/'}, {&R::FirstCardName, CR}, {&R::FirstChequeName, CR},
    {&R::FirstVoucherName, CR}, {&R::FirstOtherName, CR}, {&R::FirstCreditName, CR},
    {&R::FirstCustomerAccountName, CR}, {&R::FirstTransferName, CR},
    {&R::ExchangeRateEUR, '/'}, {&R::Change, '/'}, {&R::ChangeEUR, '/'},
};

// Each entry reads one field up to its end character, in the order the printer sends them.
// StoreFields pairs values with entries by position, so reordering a table changes which member
// gets which value. A QuantityWithUnit entry reads one field but fills two members.
const ReplyField<ReceiptItemFields> kLastReceiptItem[13] = {
    {&I::Index, '/'}, {&I::Name, CR}, {&I::Code, CR}, {QuantityWithUnit{}, CR},
    {&I::TaxRateName, '/'}, {&I::Price, '/'}, {&I::Amount, '/'}, {&I::DiscountType, '/'},
    {&I::DiscountNameIndex, '/'}, {&I::Discount, '/'}, {&I::DiscountName, CR},
    {&I::PercenatageDiscount, '/'}, {&I::AmountAfterDiscount, '/'},
};

const ReplyField<ITarqFPDeposit> kLastReceiptDeposit[5] = {
    {&D::Index, '/'}, {&D::Name, CR}, {QuantityWithUnit{}, CR}, {&D::Price, '/'},
    {&D::Value, '/'},
};

// AmountType must stay at index 1, because ParsePaymentFormReply reads values[1] as std::int32_t
// and rewrites it.
const ReplyField<ITarqFPAmount> kLastReceiptPaymentForm[4] = {
    {&A::Index, '/'}, {&A::AmountType, '/'}, {&A::Value, '/'}, {&A::Name, CR},
};
// clang-format on

std::optional<std::string_view> VerifiedBody(std::string_view reply, std::string_view prefix) {
    // Six is the least a frame can hold: two bytes of opening mark, two of closing mark and two
    // check-code digits around an empty body.
    if (reply.size() < 6 || reply.substr(0, 2) != "\x1bP" ||
        reply.substr(reply.size() - 2) != "\x1b\\")
        return std::nullopt;
    const auto withCode = reply.substr(2, reply.size() - 4);
    // hasValidCheckCode gets the body together with its two trailing check digits, which are cut
    // off only after it passes.
    if (!wire::hasValidCheckCode(withCode)) return std::nullopt;
    const auto body = withCode.substr(0, withCode.size() - 2);
    // A body shorter than the prefix yields a shorter substring, which cannot match; an empty
    // prefix always matches.
    if (body.substr(0, prefix.size()) != prefix) return std::nullopt;
    return body.substr(prefix.size());
}

// `kind` is the FieldTarget alternative index: 0 int, 1 double, 2 text, 3 date, 4 currency, and
// anything else quantity with unit. The field is taken from the tokenizer before it is parsed, so
// a malformed field still advances it.
std::optional<FieldValue> ReadReplyField(ReplyTokenizer& fields, std::size_t kind, char end) {
    std::string text;
    if (!fields.tryNext(std::string_view(&end, 1), text)) return std::nullopt;
    switch (kind) {
        case 0:
            if (const auto n = ParseWireInt(text)) return FieldValue(std::int32_t{*n});
            return std::nullopt;
        case 1:
            if (const auto x = ParseWireDouble(text)) return FieldValue(*x);
            return std::nullopt;
        case 2:
            return FieldValue(TrimSpaces(text));
        case 3:
            if (const auto date = ParseReplyDateTime(text)) return FieldValue(*date);
            return std::nullopt;
        case 4:
            // A comma in the text is refused even when Currency::tryParse accepts it.
            if (const auto value = Currency::tryParse(text); value && text.find(',') == text.npos)
                return FieldValue(*value);
            return std::nullopt;
        default: {
            // Quantity and unit are split at the first blank after trimming: "2.5 kg" gives (2.5,
            // "kg"), and "3" with no blank gives (3, "").
            const std::string trimmed = TrimSpaces(text);
            const auto blank = trimmed.find(' ');
            const auto quantity = ParseWireDouble(trimmed.substr(0, blank));
            if (!quantity) return std::nullopt;
            const std::string unit =
                blank == std::string::npos ? std::string() : TrimSpaces(trimmed.substr(blank + 1));
            return FieldValue(std::pair(*quantity, unit));
        }
    }
}

std::optional<LastReceiptRecord> ParsePaymentFormReply(std::string_view reply) {
    auto record = ParseLastReceiptReply<ITarqFPAmount>(reply, '3', kLastReceiptPaymentForm);
    // An empty record has no values, so it is returned before values[1] is touched.
    if (!record || record->empty) return record;
    auto& type = std::get<std::int32_t>(record->values[1]);
    for (const auto& form : kForms) {
        if (form.code != type) continue;
        type = form.amountType;
        record->currency = form.currency;
        return record;
    }
    return std::nullopt;
}

std::optional<PC2Info> ParsePC2InfoReply(std::string_view reply) {
    const auto body = VerifiedBody(reply, "");
    if (!body) return std::nullopt;
    ReplyTokenizer fields(*body);
    std::string skipped;
    // Everything up to "^e" is skipped; without that mark the reply fails.
    if (!fields.tryNext("^e", skipped)) return std::nullopt;
    const auto mode = NextInt(fields, "/");
    if (!mode) return std::nullopt;
    // Only the mode is required; a missing or non-numeric lock mode becomes -1.
    return PC2Info{*mode, NextInt(fields, "/").value_or(-1)};
}

std::optional<int> ParseNumberReply(std::string_view reply, std::string_view prefix) {
    const auto body = VerifiedBody(reply, prefix);
    if (!body) return std::nullopt;
    ReplyTokenizer fields(*body);
    return NextInt(fields, "/");
}

std::optional<AuxPortData> ParseAuxReadReply(std::string_view reply, std::string_view prefix) {
    const auto body = VerifiedBody(reply, prefix);
    if (!body) return std::nullopt;
    ReplyTokenizer fields(*body);
    const auto count = NextInt(fields, "/");
    std::string hex;
    if (!count || *count < 0 || !fields.tryNext("\r", hex)) return std::nullopt;
    // The hex text must hold exactly two digits per counted byte, so a count of 3 needs six hex
    // digits.
    if (hex.size() != 2 * static_cast<std::size_t>(*count) || !IsHex(hex)) return std::nullopt;
    return AuxPortData{*count, std::move(hex)};
}

std::optional<std::vector<std::pair<int, int>>> ParseOptionsReply(std::string_view reply) {
    const auto body = VerifiedBody(reply, "");
    if (!body) return std::nullopt;
    ReplyTokenizer fields(*body);
    std::string skipped;
    if (!fields.tryNext("^c", skipped)) return std::nullopt;
    const auto count = NextInt(fields, "\r");
    // The count is bounded before the loop, so a large number cannot drive it; a count of 0 gives
    // an empty list.
    if (!count || *count < 0 || *count > kOptionLimit) return std::nullopt;
    std::vector<std::pair<int, int>> options;
    for (int i = 0; i < *count; ++i) {
        const auto number = NextInt(fields, "\r");
        const auto value = NextInt(fields, "\r");
        // Option numbers must lie between 0 and kOptionLimit - 1, while values are not bounded.
        // One bad pair discards the whole list.
        if (!number || !value || *number < 0 || *number >= kOptionLimit) return std::nullopt;
        options.emplace_back(*number, *value);
    }
    return options;
}

}  // namespace tarq
