/*
 * Turns FOSKA printer reply frames into plain structures. Most parsers pass the frame through
 * AfterCode, which keeps the verified body after the reply's code. They then pull fields in order
 * from a ReplyTokenizer, each field ending at its own separator. The first missing or unparsable
 * field makes the whole result std::nullopt, and a result is returned only once every field has
 * been read. ParseIDFile instead works on the identification file's lines: it matches each line
 * against the kLabels table and writes the value through that row's member pointer into the
 * caller's object.
 */
#include "driverlib/drivers/foska_replies.h"

#include "comm/ecopy_codec.h"
#include "comm/reply_tokenizer.h"
#include "driverlib/drivers/brenor_replies.h"
#include "driverlib/objects/sd_id_file.h"
#include "driverlib/protocol/wire_format.h"
#include "platform/text.h"

using tarq::comm::ReplyTokenizer;

namespace tarq {
namespace {

// The verified body from just after `code` on; std::nullopt without a valid check code or
// without the code.
std::optional<std::string_view> AfterCode(std::string_view reply, std::string_view code) {
    // The check code is verified on the whole frame first, so the code is searched for only in a
    // body whose check code matched; the first occurrence of the code counts.
    const auto body = VerifiedBody(reply, "");
    if (!body) return std::nullopt;
    const auto at = body->find(code);
    if (at == std::string_view::npos) return std::nullopt;
    return body->substr(at + code.size());
}

// The field readers share this shape: they take the text up to the separator and parse it, and
// only then write to value. On false the caller's variable keeps what it had.
bool IntField(ReplyTokenizer& fields, std::string_view end, int& value) {
    std::string text;
    if (!fields.tryNext(end, text)) return false;
    const auto parsed = ParseWireInt(text);
    if (!parsed) return false;
    value = *parsed;
    return true;
}

bool AmountField(ReplyTokenizer& fields, Currency& value) {
    std::string text;
    // Amounts end at "/". A text holding a comma is refused before parsing, so a comma-decimal
    // form never reaches Currency::tryParse.
    if (!fields.tryNext("/", text) || text.find(',') != std::string::npos) return false;
    const auto parsed = Currency::tryParse(text);
    if (!parsed) return false;
    value = *parsed;
    return true;
}

bool DoubleField(ReplyTokenizer& fields, double& value) {
    std::string text;
    if (!fields.tryNext("/", text)) return false;
    const auto parsed = ParseWireDouble(text);
    if (!parsed) return false;
    value = *parsed;
    return true;
}

// ---- identification file ----

enum class Kind { Text, Number, Date, Totals };
// One row of the identification file table. kind says which single member pointer, or the totals
// name, the row uses; the helpers below fill only that one and leave the others null.
struct LabelRow {
    const char* label;
    Kind kind;
    std::string ITarqFPSDIDFile::*text = nullptr;
    std::int32_t ITarqFPSDIDFile::*number = nullptr;
    Date ITarqFPSDIDFile::*date = nullptr;
    const char* totals = nullptr;  // " A" .. " G" is added to both names
};
using F = ITarqFPSDIDFile;

constexpr LabelRow Text(const char* label, std::string F::*field) {
    return {label, Kind::Text, field};
}
constexpr LabelRow Number(const char* label, std::int32_t F::*field) {
    return {label, Kind::Number, nullptr, field};
}
constexpr LabelRow When(const char* label, Date F::*field) {
    return {label, Kind::Date, nullptr, nullptr, field};
}
constexpr LabelRow Sums(const char* label, const char* totals) {
    return {label, Kind::Totals, nullptr, nullptr, nullptr, totals};
}

// clang-format off
constexpr LabelRow kLabels[] = {
    Text("Plik:", &F::FileName),
    Text("Zawartość pliku:", &F::FileContents),
    Text("Wersja pliku:", &F::FileVersion),
    Text("Typ urządzenia:", &F::DeviceType),
    Number("Rozmiar linii:", &F::PrintoutLineCharCount),
    Text("Urządzenie:", &F::DeviceVersion),
    Text("Nr unikatowy:", &F::DeviceUniqueID),
    Text("Wersja Kopii E:", &F::ECopyVersion),
    Text("Nośnik Kopii E:", &F::ECopyStorageMedium),
    When("Plik utworzono:", &F::FileCreationTime),
    Text("Etykieta karty:", &F::CardLabel),
    When("Data otwarcia:", &F::StorageMediumOpenTime),
    When("Data raportu od:", &F::FirstReportDate),
    When("Data raportu do:", &F::LastReportDate),
    Number("Nr raportu od:", &F::FirstReportNumber),
    Number("Nr raportu do:", &F::LastReportNumber),
    When("Data wydruku od:", &F::FirstPrintoutDate),
    When("Data wydruku do:", &F::LastPrintoutDate),
    Number("Nr wydruku od:", &F::FirstPrintoutNumber),
    Number("Nr wydruku do:", &F::LastPrintoutNumber),
    When("Data paragon od:", &F::FirstReceiptDate),
    When("Data paragon do:", &F::LastReceiptDate),
    Number("Nr paragon od:", &F::FirstReceiptNumber),
    Number("Nr paragon do:", &F::LastReceiptNumber),
    When("Data faktury od:", &F::FirstInvoiceDate),
    When("Data faktury do:", &F::LastInvoiceDate),
    Number("Nr faktury od:", &F::FirstInvoiceNumber),
    Number("Nr faktury do:", &F::LastInvoiceNumber),
    Sums("SUMY A:", "Total A"), Sums("SUMY B:", "Total B"), Sums("SUMY C:", "Total C"),
    Sums("SUMY D:", "Total D"), Sums("SUMY E:", "Total E"), Sums("SUMY F:", "Total F"),
    Sums("SUMY G:", "Total G"),
    Sums("SUMY AFV:", "Invoice Total A"), Sums("SUMY BFV:", "Invoice Total B"),
    Sums("SUMY CFV:", "Invoice Total C"), Sums("SUMY DFV:", "Invoice Total D"),
    Sums("SUMY EFV:", "Invoice Total E"), Sums("SUMY FFV:", "Invoice Total F"),
    Sums("SUMY GFV:", "Invoice Total G"),
    When("Data zamknięcia nośnika:", &F::StorageMediumCloseTime),
    Number("Rozmiar nagłówka pliku:", &F::FileHeaderSize),
};
// clang-format on

// "dd-mm-yyyy hh:nn" read by position; the time may be left out. Anything else is no date.
std::optional<double> PositionalDate(std::string_view value) {
    // Reads a fixed-width run of digits at a given offset. A value too short for it, or any
    // non-digit such as a sign or a blank, makes the part missing, so ParseWireInt only ever sees
    // plain digits.
    const auto part = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        if (value.size() < at + length) return std::nullopt;
        const auto text = value.substr(at, length);
        for (char c : text)
            if (c < '0' || c > '9') return std::nullopt;
        return ParseWireInt(text);
    };
    // Day sits at offsets 0-1, month at 3-4 and year at 6-9; the separator characters between them
    // are not checked.
    const auto day = part(0, 2), month = part(3, 2), year = part(6, 4);
    if (!day || !month || !year) return std::nullopt;
    // A value longer than ten characters must carry both hour (offsets 11-12) and minute (14-15),
    // so a 13-character value gives no date. Exactly ten characters give hour and minute zero.
    const bool timed = value.size() > 10;
    const auto hour = timed ? part(11, 2) : 0, minute = timed ? part(14, 2) : 0;
    if (!hour || !minute) return std::nullopt;
    // Seconds are always zero.
    return toAutomationDate({*year, *month, *day, *hour, *minute, 0});
}

// Writes only when the text parses and the totals collection has an amount of that name; otherwise
// the existing value stays.
void SetTotal(ITarqFPAmounts& totals, const std::string& name, std::string_view text) {
    const auto value = Currency::tryParse(text);
    const auto amount = totals.FindByName(name);
    if (value && amount) amount->Value = *value;
}

// Text rows always overwrite their field. Number rows leave the field as it was when the value
// does not parse. Date rows fall back to ITarqFPSDIDFile::kNoDate.
void Apply(const LabelRow& row, std::string_view value, ITarqFPSDIDFile& file) {
    switch (row.kind) {
        case Kind::Text:
            file.*row.text = std::string(value);
            break;
        case Kind::Number:
            if (const auto n = ParseWireInt(value)) file.*row.number = *n;
            break;
        case Kind::Date:
            file.*row.date = Date{PositionalDate(value).value_or(ITarqFPSDIDFile::kNoDate)};
            break;
        case Kind::Totals: {
            // A totals value holds two amounts split at the first blank. For "SUMY A:" the value
            // "12.50 10.00" gives "12.50" to "Printer Total A" and the trimmed "10.00" to "Report
            // Total A". Without a blank the whole value is the first part and the second part is
            // empty.
            const auto blank = value.find(' ');
            const auto first = value.substr(0, blank);
            const auto rest = blank == std::string_view::npos ? std::string_view()
                                                              : trimmed(value.substr(blank + 1));
            SetTotal(*file.Totals, std::string("Printer ") + row.totals, first);
            SetTotal(*file.Totals, std::string("Report ") + row.totals, rest);
            break;
        }
    }
}

}  // namespace

std::optional<ECopyPacket> ParseECopyPacket(std::string_view reply) {
    // Fields are read in this order: index to "/", status to "/", file name to CR, encoding to
    // "/", length to "/", then the data to CR.
    const auto body = AfterCode(reply, "@EP");
    if (!body) return std::nullopt;
    ReplyTokenizer fields(*body);
    ECopyPacket packet;
    std::string status, encoding, length;
    if (!IntField(fields, "/", packet.index) || !fields.tryNext("/", status) ||
        !fields.tryNext("\r", packet.fileName) || !fields.tryNext("/", encoding) ||
        !fields.tryNext("/", length))
        return std::nullopt;
    // An empty status means 0 and an empty encoding means 1. A non-empty length only has to be a
    // valid integer; its value is not used.
    const auto statusValue = status.empty() ? std::optional<int>(0) : ParseWireInt(status);
    const auto encodingValue = encoding.empty() ? std::optional<int>(1) : ParseWireInt(encoding);
    if (!statusValue || !encodingValue || (!length.empty() && !ParseWireInt(length)))
        return std::nullopt;
    std::string data;
    if (!fields.tryNext("\r", data)) return std::nullopt;
    // The data is decoded by the encoding number, and a decoding failure drops the whole packet.
    // The packet's status and data are set only after this succeeds.
    auto decoded = wire::decodeECopyData(*encodingValue, data);
    if (!decoded) return std::nullopt;
    packet.status = *statusValue;
    packet.data = std::move(*decoded);
    return packet;
}

void ParseIDFile(const std::vector<std::string>& lines, ITarqFPSDIDFile& file) {
    for (const auto& line : lines) {
        for (const auto& row : kLabels) {
            // Labels are tested in table order and the first match wins; a line matching no label
            // is skipped.
            if (!std::string_view(line).starts_with(row.label)) continue;
            // The value starts after the line's first colon, which is the one ending the matched
            // label because no label holds an earlier colon. It is trimmed before use.
            const auto colon = line.find(':');
            Apply(row, trimmed(std::string_view(line).substr(colon + 1)), file);
            break;
        }
    }
}

std::optional<DocumentInfo> ParseDocumentInfo(std::string_view reply) {
    const auto body = AfterCode(reply, "#X");
    if (!body) return std::nullopt;
    ReplyTokenizer fields(*body);
    DocumentInfo info;
    int zero = 0;
    // Both the document number and the zero flag must parse; any non-zero flag counts as true.
    if (!IntField(fields, "/", info.number) || !IntField(fields, "/", zero)) return std::nullopt;
    info.zeroTotals = zero != 0;
    return info;
}

std::optional<TransactionInfo> ParseTransactionInfo(std::string_view reply) {
    // No reply code is searched for here: the tokenizer starts at the beginning of the verified
    // body.
    const auto body = VerifiedBody(reply, "");
    if (!body) return std::nullopt;
    ReplyTokenizer fields(*body);
    TransactionInfo info;
    std::string first;
    // The first field is read and dropped. The state runs up to "#X", and the amounts follow it.
    if (!fields.tryNext(";", first) || !IntField(fields, ";", info.amountsToRead) ||
        !IntField(fields, "#X", info.state))
        return std::nullopt;
    // All eight amounts are read whatever amountsToRead says; a missing or unparsable one fails
    // the reply.
    for (auto& amount : info.amounts)
        if (!AmountField(fields, amount)) return std::nullopt;
    return info;
}

std::optional<double> ParseInvoiceItemInfo(std::string_view reply) {
    const auto body = AfterCode(reply, "#X");
    if (!body) return std::nullopt;
    ReplyTokenizer fields(*body);
    double amount = 0;
    // Only the first "/"-terminated number after "#X" is read; anything after it is ignored.
    if (!DoubleField(fields, amount)) return std::nullopt;
    return amount;
}

std::optional<PluFields> ParsePluRecord(std::string_view reply) {
    const auto body = AfterCode(reply, "$kP");
    if (!body) return std::nullopt;
    ReplyTokenizer fields(*body);
    PluFields plu;
    std::string names;
    // The first name ends at CR, while the second and third names share one "/"-terminated field
    // in which CR separates them.
    if (!IntField(fields, "/", plu.Index) || !fields.tryNext("\r", plu.Name) ||
        !fields.tryNext("/", names) || !fields.tryNext("/", plu.Tax) ||
        !DoubleField(fields, plu.Price))
        return std::nullopt;
    ReplyTokenizer more(names);
    plu.Name2 = more.next("\r");
    plu.Name3 = more.next("\r");
    // Quantity and sale come only from printers that keep them.
    if (!fields.empty() && (!DoubleField(fields, plu.Quantity) || !DoubleField(fields, plu.Sale)))
        return std::nullopt;
    return plu;
}

std::optional<PluDatabaseInfo> ParsePluDatabaseInfo(std::string_view reply) {
    const auto body = AfterCode(reply, "$kI");
    if (!body) return std::nullopt;
    ReplyTokenizer fields(*body);
    PluDatabaseInfo info;
    // Three integers are read, each ending at "/"; anything after them is not checked.
    if (!IntField(fields, "/", info.total) || !IntField(fields, "/", info.current) ||
        !IntField(fields, "/", info.precision))
        return std::nullopt;
    return info;
}

}  // namespace tarq
