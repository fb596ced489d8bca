#pragma once
// Verified replies of the BRENOR printers: a whole frame whose body ends with its two-digit check
// code and begins with the prefix the request expects. Each parser reads the reply whole and
// gives std::nullopt for a wrong frame mark, check code or prefix and for a field that is missing
// or no number, so nothing is ever stored from half a reply.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "comm/reply_tokenizer.h"
#include "driverlib/objects/receipt.h"

namespace tarq {

// The body between the frame marks with the check code and `prefix` removed.
std::optional<std::string_view> VerifiedBody(std::string_view reply, std::string_view prefix);

// ---- Last receipt ("?l") ----

// A field holding quantity and unit: split at the first blank into Quantity and QuantityUnit.
struct QuantityWithUnit {};

using FieldValue =
    std::variant<std::int32_t, double, std::string, Date, Currency, std::pair<double, std::string>>;
// Where a field goes; the alternatives line up with FieldValue's.
template <class Record>
using FieldTarget = std::variant<std::int32_t Record::*, double Record::*, std::string Record::*,
                                 Date Record::*, Currency Record::*, QuantityWithUnit>;
template <class Record>
struct ReplyField {
    FieldTarget<Record> target;
    char end;  // '/' or CR
};

extern const ReplyField<ITarqFPReceipt> kLastReceiptSummary[39];
extern const ReplyField<ReceiptItemFields> kLastReceiptItem[13];
extern const ReplyField<ITarqFPDeposit> kLastReceiptDeposit[5];
extern const ReplyField<ITarqFPAmount> kLastReceiptPaymentForm[4];

struct LastReceiptRecord {
    bool empty = false;  // the printer has no such record
    std::vector<FieldValue> values;
    std::string currency;  // payment forms only: "PLN" or "EUR"
};

// One field of the given FieldTarget alternative; std::nullopt when it is missing or malformed.
// Texts are trimmed and stay in the printer's code page.
std::optional<FieldValue> ReadReplyField(comm::ReplyTokenizer& fields, std::size_t kind, char end);

// The reply to a "?l" read of record `kind` ('0' summary, '1' item, '2' deposit, '3' payment
// form): the verified body starting with the kind, the fields after "?l". Nothing after "?l"
// means the record does not exist.
template <class Record>
std::optional<LastReceiptRecord> ParseLastReceiptReply(std::string_view reply, char kind,
                                                       std::span<const ReplyField<Record>> layout) {
    const auto body = VerifiedBody(reply, std::string_view(&kind, 1));
    if (!body) return std::nullopt;
    const auto at = body->find("?l");
    if (at == std::string_view::npos) return std::nullopt;
    LastReceiptRecord record;
    const auto text = body->substr(at + 2);
    if (text.empty()) {
        record.empty = true;
        return record;
    }
    comm::ReplyTokenizer fields(text);
    for (const auto& field : layout) {
        auto value = ReadReplyField(fields, field.target.index(), field.end);
        if (!value) return std::nullopt;
        record.values.push_back(std::move(*value));
    }
    return record;
}

// A payment form: the form code becomes the AmountType, and code 8 is cash in euro.
std::optional<LastReceiptRecord> ParsePaymentFormReply(std::string_view reply);

// Stores parsed values into the record; `setText(field, printerText)` converts and stores texts.
template <class Record, class SetText>
void StoreFields(Record& record, std::span<const ReplyField<Record>> layout,
                 const std::vector<FieldValue>& values, SetText&& setText) {
    for (std::size_t i = 0; i < layout.size() && i < values.size(); ++i) {
        std::visit(
            [&](auto target) {
                using T = decltype(target);
                if constexpr (std::is_same_v<T, QuantityWithUnit>) {
                    if constexpr (requires { record.Quantity = 0.0; }) {
                        const auto& [quantity, unit] =
                            std::get<std::pair<double, std::string>>(values[i]);
                        record.Quantity = quantity;
                        setText(record.QuantityUnit, unit);
                    }
                } else {
                    using V = std::remove_cvref_t<decltype(record.*target)>;
                    if constexpr (std::is_same_v<V, std::string>)
                        setText(record.*target, std::get<std::string>(values[i]));
                    else
                        record.*target = std::get<V>(values[i]);
                }
            },
            layout[i].target);
    }
}

// ---- PC notifications, auxiliary ports, options ----

struct PC2Info {
    int mode = 0;
    int lockMode = -1;
};
// Text up to "^e", Mode "/", LockMode "/" (-1 when it is no number).
std::optional<PC2Info> ParsePC2InfoReply(std::string_view reply);

// The number after `prefix` up to "/" (queue length, line state).
std::optional<int> ParseNumberReply(std::string_view reply, std::string_view prefix);

struct AuxPortData {
    int count = 0;
    std::string hex;  // two hexadecimal digits per byte
};
// After `prefix`: the byte count "/" and the bytes as hexadecimal text up to CR.
std::optional<AuxPortData> ParseAuxReadReply(std::string_view reply, std::string_view prefix);

// Option numbers and values beyond this are no option of any printer of the family.
inline constexpr int kOptionLimit = 256;
// Text up to "^c", the count CR, then that many pairs: option number CR, value CR.
std::optional<std::vector<std::pair<int, int>>> ParseOptionsReply(std::string_view reply);

}  // namespace tarq
