/*
 * Parses two framed printer replies: the version text after "#R" and one fiscal-memory record
 * after "#X". A record's number picks its record type from kRecordCodes, and the type picks a
 * layout. A layout is rows of ";"-ended counts and "/"-ended amounts that RecordReader walks in
 * wire order over one shared tokenizer, storing record fields, labelled counters and labelled
 * amounts into FiscalMemoryData as it goes. Each record except the end marker starts with a
 * six-part date. The currency-change, e-copy card and service records are read step by step in
 * ReadBody rather than by layout. A field that fails to read makes the whole parse give
 * std::nullopt.
 */
#include "driverlib/drivers/talvo_replies.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <span>

#include "comm/frame_codec.h"
#include "comm/reply_tokenizer.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/protocol/text_functions.h"
#include "driverlib/protocol/wire_format.h"

using tarq::comm::ReplyTokenizer;

namespace tarq {

// Takes the device up to the first "/" after "#R" and everything after that as the version, so a
// body ending "#RABC/1.0" gives device "ABC" and version "1.0". A missing frame, "#R" or "/" gives
// std::nullopt.
std::optional<VersionReply> ParseVersionReply(std::string_view reply) {
    const auto frame = wire::findFrame(reply);
    if (!frame) return std::nullopt;
    const auto code = frame->body.find("#R");
    if (code == std::string_view::npos) return std::nullopt;
    ReplyTokenizer fields(frame->body.substr(code + 2));
    VersionReply out;
    if (!fields.tryNext("/", out.device)) return std::nullopt;
    out.version = std::string(fields.rest());
    return out;
}

namespace {

using Fields = FiscalMemoryRecordFields;

struct CodeRow {
    int code;
    int recordType;
};
// Maps the number before "#X" to a record type. A number absent from this table leaves the type
// unknown and the rest of the reply unread.
constexpr CodeRow kRecordCodes[] = {
    {10, ofmrtDailyReport},      {11, ofmrtPTUChange},
    {12, ofmrtRAMReset},         {13, ofmrtSaleInit},
    {15, ofmrtServiceAction},    {20, ofmrtInvoiceDailyReport},
    {21, ofmrtInvoicePTUChange}, {22, ofmrtInvoiceRAMReset},
    {25, ofmrtEndOfData},        {30, ofmrtCurrencyChangeDeclaration},
    {31, ofmrtCurrencyChange},   {32, ofmrtDailyReportEx},
    {33, ofmrtECopyCardClosure},
};

// One step of a record layout. A count ends with ";" and fills a field of the record and/or
// a counter; an amount ends with "/"; Rates7 is seven amounts of consecutive types labelled
// with the prefix and the letters A to G.
enum class Step { Count, Amount, Rates7, SkipCount, SkipAmount };
struct LayoutRow {
    Step step;
    int type = -1;  // counter or amount type; -1: a count without counter
    const char* label = "";
    // The record member that a Count also writes through this member pointer; null when the value
    // goes only to the counters list.
    std::int32_t Fields::*field = nullptr;
    bool extendedOnly = false;  // daily reports of the longer form only
};

// The short form is three counts, the cancelled total and seven gross amounts. The longer form
// adds the valuation count after the base changes and the charges total after the cancelled total.
constexpr LayoutRow kDailyReport[] = {
    {Step::Count, ofpctReceipts, "Receipts Count", &Fields::ReceiptCount},
    {Step::Count, ofpctCancelledReceipts, "Cancelled Receipts Count",
     &Fields::CancelledReceiptCount},
    {Step::Count, ofpctBaseChanges, "Base Changes Count", &Fields::BaseChangeCount},
    {Step::Count, ofpctValuations, "Valuations Count", &Fields::ValuationCount, true},
    {Step::Amount, ofpatCancelledReceiptsTotal, "Cancelled Receipts Total"},
    {Step::Amount, ofpatChargesTotal, "Charges Total", nullptr, true},
    {Step::Rates7, ofpatGrossA, "Receipts Total "},
};
// Read after kDailyReport for invoice daily reports, so that record's short form counts four ";"
// fields instead of three.
constexpr LayoutRow kInvoiceDailyReportTail[] = {
    {Step::Rates7, ofpatGrossA, "Invoices Total "},
    {Step::Count, ofpctInvoices, "Invoices Count"},
};
// Three counts and one amount are passed over unread; only the seven rates are kept, typed from
// ofpatVATA upward.
constexpr LayoutRow kTaxRateChange[] = {
    {Step::SkipCount},
    {Step::SkipCount},
    {Step::SkipCount},
    {Step::SkipAmount},
    {Step::Rates7, ofpatVATA, "Tax Rate "},
};
constexpr LayoutRow kEightSkippedAmounts[] = {
    {Step::SkipAmount}, {Step::SkipAmount}, {Step::SkipAmount}, {Step::SkipAmount},
    {Step::SkipAmount}, {Step::SkipAmount}, {Step::SkipAmount}, {Step::SkipAmount},
};
// The reset reason goes only into the record fields, since type -1 adds no counter; the reset
// number goes to both.
constexpr LayoutRow kRamReset[] = {
    {Step::Count, -1, "", &Fields::ResetReason},
    {Step::Count, ofpctRAMResets, "RAM Reset Number", &Fields::ResetNumber},
    {Step::SkipCount},
};
constexpr LayoutRow kThreeSkippedCounts[] = {
    {Step::SkipCount}, {Step::SkipCount}, {Step::SkipCount}};
// A single fixed form with no extended rows, so Read never counts fields for it. The same amount
// types recur with different labels, for example ofpatGrossTotal four times.
constexpr LayoutRow kDailyReportEx[] = {
    {Step::Count, ofpctReceipts, "Receipts Count", &Fields::ReceiptCount},
    {Step::Count, ofpctCancelledReceipts, "Cancelled Receipts Count",
     &Fields::CancelledReceiptCount},
    {Step::Count, ofpctBaseChanges, "Base Changes Count", &Fields::BaseChangeCount},
    {Step::Count, ofpctDailyReports, "Daily Report Number"},
    {Step::Amount, ofpatGrossTotal, "Total"},
    {Step::Amount, ofpatVATTotal, "VAT"},
    {Step::Count, ofpctPrintouts, "Printouts Count"},
    {Step::Count, ofpctLastReceipt, "Last Receipt Number"},
    {Step::Count, ofpctLastPrintout, "Last Printout Number"},
    {Step::Count, ofpctRAMResets, "RAM Resets Count"},
    {Step::Count, ofpctLastInvoice, "Last Invoice Number"},
    {Step::Amount, ofpatCancelledReceiptsTotal, "Cancelled Receipts Total"},
    {Step::Rates7, ofpatGrossA, "Current Receipts Total "},
    {Step::Rates7, ofpatVATA, "Global Receipts VAT "},
    {Step::Amount, ofpatVATTotal, "Global Receipts VAT"},
    {Step::Amount, ofpatGrossTotal, "Global Receipts Total"},
    {Step::Rates7, ofpatGrossA, "Current Invoices Total "},
    {Step::Rates7, ofpatVATA, "Global Invoices VAT "},
    {Step::Amount, ofpatVATTotal, "Global Invoices VAT"},
    {Step::Amount, ofpatGrossTotal, "Global Invoices Total"},
    {Step::Count, ofpctInvoices, "Invoices Count"},
    {Step::Amount, ofpatGrossTotal, "Current Invoices Total"},
    {Step::Amount, ofpatVATTotal, "Current Invoices VAT"},
};

using Layout = std::initializer_list<std::span<const LayoutRow>>;

// Each read consumes from the one tokenizer, so rows must be read in the order the record sends
// them.
class RecordReader {
public:
    RecordReader(std::string_view text, FiscalMemoryData& out) : fields_(text), out_(out) {}

    // Example: if the text left after the date holds four ";", that is more than the three
    // short-form counts of a daily report, so the valuation count and charges total are read; with
    // three ";" they are skipped.
    bool Read(Layout layout) {
        // A layout with a longer form: the form whose fields the record holds. The shorter
        // one has as many ";" fields as its counts, and the longer one more.
        if (HasLongerForm(layout)) extended_ = CountChar(fields_.rest(), ';') > ShortCounts(layout);
        for (const auto part : layout)
            for (const auto& row : part)
                if (!ReadRow(row)) return false;
        return true;
    }
    // Reads the same rows again and again, stopping at the first failure; used for long runs of
    // skipped amounts.
    bool Repeat(std::span<const LayoutRow> rows, int times) {
        for (int i = 0; i < times; ++i)
            if (!Read({rows})) return false;
        return true;
    }
    // With last set and no delimiter left, the field is taken with next instead, for a value that
    // closes the record. The text must still parse as an integer.
    bool Int(std::string_view end, int& value, bool last = false) {
        std::string text;
        if (!fields_.tryNext(end, text)) {
            if (!last) return false;
            text = fields_.next(end);
        }
        const auto parsed = ParseWireInt(text);
        if (!parsed) return false;
        value = *parsed;
        return true;
    }
    // Six ";" fields (the last may end the record) as a date with the year after 2000; an
    // impossible date gives 1900-01-01.
    bool DateTimeField(Date& date, bool endsRecord) {
        int v[6];
        for (int i = 0; i < 6; ++i)
            if (!Int(";", v[i], endsRecord && i == 5)) return false;
        // Example: fields 24;3;15;10;30;5 give 2024-03-15 10:30:05, while month 13 makes
        // toAutomationDate fail and gives 1900-01-01.
        date = RecordDate({2000 + v[0], v[1], v[2], v[3], v[4], v[5]});
        return true;
    }
    bool Text(std::string_view end, std::string& text) { return fields_.tryNext(end, text); }
    std::string Rest() { return std::string(fields_.rest()); }

    // Used by date fields and by the currency-change date, so both get the same 1900-01-01
    // fallback.
    static Date RecordDate(const DateTime& dt) {
        return Date{toAutomationDate(dt).value_or(*toAutomationDate({1900, 1, 1}))};
    }

private:
    static bool HasLongerForm(Layout layout) {
        for (const auto part : layout)
            for (const auto& row : part)
                if (row.extendedOnly) return true;
        return false;
    }
    // Counts the ";"-ended rows that both forms share; Read compares the ";" left in the text
    // against this number.
    static int ShortCounts(Layout layout) {
        int counts = 0;
        for (const auto part : layout)
            for (const auto& row : part)
                if (!row.extendedOnly && (row.step == Step::Count || row.step == Step::SkipCount))
                    ++counts;
        return counts;
    }
    bool ReadRow(const LayoutRow& row) {
        // Rows of the longer form succeed without consuming anything when the short form was
        // detected.
        if (row.extendedOnly && !extended_) return true;
        std::string text;
        switch (row.step) {
            case Step::SkipCount:
                return fields_.tryNext(";", text);
            case Step::SkipAmount:
                return fields_.tryNext("/", text);
            case Step::Count: {
                int value = 0;
                if (!Int(";", value)) return false;
                // A count can fill a record field, add a labelled counter, or both.
                if (row.field) out_.fields.*row.field = value;
                if (row.type >= 0) out_.counters.push_back({row.type, value, row.label});
                return true;
            }
            case Step::Amount:
                return AmountField(row.type, row.label);
            case Step::Rates7:
                // Example: type ofpatGrossA with prefix "Receipts Total " gives seven amounts
                // typed ofpatGrossA to ofpatGrossA+6, labelled "Receipts Total A" to "Receipts
                // Total G".
                for (int i = 0; i < 7; ++i)
                    if (!AmountField(row.type + i, std::string(row.label) + char('A' + i)))
                        return false;
                return true;
        }
        // Reached only for a step value outside the enum, and treated as a failed read.
        return false;
    }
    bool AmountField(int type, std::string label) {
        std::string text;
        if (!fields_.tryNext("/", text)) return false;
        const auto value = Currency::tryParse(text);
        // Text holding a comma is rejected even when Currency::tryParse accepts it.
        if (!value || text.find(',') != std::string::npos) return false;
        out_.amounts.push_back({type, std::move(label), *value});
        return true;
    }

    ReplyTokenizer fields_;
    FiscalMemoryData& out_;
    // The daily report's longer form: the valuation count and the charges total.
    bool extended_ = false;
};

// Reads what follows the record's date, chosen by the type already set from kRecordCodes;
// end-of-data records return before this call.
bool ReadBody(RecordReader& in, FiscalMemoryData& out) {
    auto& f = out.fields;
    switch (f.RecordType) {
        case ofmrtDailyReport:
            return in.Read({kDailyReport});
        case ofmrtInvoiceDailyReport:
            return in.Read({kDailyReport, kInvoiceDailyReportTail});
        case ofmrtPTUChange:
            return in.Read({kTaxRateChange});
        case ofmrtInvoicePTUChange:
            return in.Read({kTaxRateChange, kEightSkippedAmounts});
        case ofmrtRAMReset:
            return in.Read({kRamReset, kEightSkippedAmounts});
        case ofmrtInvoiceRAMReset:
            // Eighteen amounts follow the reset fields: two runs of eight, then the first two rows
            // of a third run.
            return in.Read({kRamReset}) && in.Repeat(kEightSkippedAmounts, 2) &&
                   in.Read({std::span<const LayoutRow>(kEightSkippedAmounts).first(2)});
        case ofmrtSaleInit:
            return in.Read({kThreeSkippedCounts, kEightSkippedAmounts});
        case ofmrtDailyReportEx:
            return in.Read({kDailyReportEx});
        case ofmrtCurrencyChangeDeclaration:
        // Three counts are skipped and the name runs up to a carriage return. Then five "/"-ended
        // parts are read as year after 2000, month, day, hour and minute, followed by the rate and
        // one dropped field. The seconds are set to zero.
        case ofmrtCurrencyChange: {
            int v[5];
            std::string rate;
            if (!in.Read({kThreeSkippedCounts}) || !in.Text("\r", out.currencyName)) return false;
            for (int& part : v)
                if (!in.Int("/", part)) return false;
            if (!in.Text("/", rate)) return false;
            const auto parsed = ParseWireDouble(rate);
            std::string skipped;
            if (!parsed || !in.Text("/", skipped)) return false;
            f.CurrencyChangeDateTime =
                RecordReader::RecordDate({2000 + v[0], v[1], v[2], v[3], v[4], 0});
            f.CurrencyChangeRate = *parsed;
            return true;
        }
        case ofmrtECopyCardClosure: {
            // The card number is ";"-ended, and the last part of the date may end the record.
            int number = 0;
            if (!in.Int(";", number) || !in.DateTimeField(f.ECopyCardClosureDateTime, true))
                return false;
            f.ECopyCardNumber = number;
            return true;
        }
        case ofmrtServiceAction: {
            int reason = 0;
            if (!in.DateTimeField(f.CurrentDateTime, false) || !in.Int(";", reason)) return false;
            // After the date and reason, the whole rest of the record must parse as one integer
            // for the attributes.
            const auto attributes = ParseWireInt(in.Rest());
            if (!attributes) return false;
            f.ServiceActionReason = reason;
            f.Attributes = *attributes;
            return true;
        }
        // A type without a case here is accepted with only its date read.
        default:
            return true;
    }
}

}  // namespace

std::optional<FiscalMemoryData> ParseFiscalMemoryReply(std::string_view reply) {
    const auto frame = wire::findFrame(reply);
    if (!frame) return std::nullopt;
    const auto marker = frame->body.find("#X");
    if (marker == std::string_view::npos) return std::nullopt;
    FiscalMemoryData out;
    out.fields.RecordType = ofmrtUnknown;
    const auto code = ParseWireInt(frame->body.substr(0, marker));
    // An unparsable code matches no row, because the lambda checks code before comparing it.
    const auto row = std::find_if(std::begin(kRecordCodes), std::end(kRecordCodes),
                                  [&](const CodeRow& r) { return code && r.code == *code; });
    // An unknown code returns a record with only the unknown type set, not std::nullopt.
    if (row == std::end(kRecordCodes)) return out;

    const std::string_view text = frame->body.substr(marker + 2);
    out.fields.RecordType = row->recordType;
    RecordReader in(text, out);
    if (row->recordType == ofmrtEndOfData) {
        // The end marker may come without a date; its type is all that matters.
        Date date;
        if (in.DateTimeField(date, true)) out.fields.DateTime = date;
        return out;
    }
    // For every other type both the date and the body must read. On failure the partly filled out
    // is discarded and std::nullopt is returned.
    if (!in.DateTimeField(out.fields.DateTime, false) || !ReadBody(in, out)) return std::nullopt;
    return out;
}

}  // namespace tarq
