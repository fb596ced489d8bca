/*
 * Holds the query catalogue. Each row pairs a command-line name and an argument hint with a
 * function that runs one engine read and returns the result as lines. findQuery() matches names
 * exactly, with case counting, by a linear scan. Rows read their arguments through arg() and
 * number(), which turn missing or malformed ones into empty text or 0 instead of failing.
 */
#include "service/cli/queries.h"

#include "comm/frame_codec.h"

namespace tarq::cli {
namespace {

using engine::TKR270;
using Args = std::vector<std::string>;
using Lines = std::vector<std::string>;

std::string arg(const Args& a, std::size_t i) {
    // A missing argument reads as empty, so "version" without "type" and "fm-record" without
    // "newer" take their defaults.
    return i < a.size() ? a[i] : std::string();
}

int number(const Args& a, std::size_t i) {
    try {
        // std::stoi throws on text that is no number or is out of range, and both give 0. Leading
        // digits are enough: "12x" gives 12.
        return std::stoi(arg(a, i));
    } catch (const std::exception&) {
        return 0;
    }
}

Lines one(std::string line) {
    return {std::move(line)};
}

Lines cashInfo(TKR270& e, const Args& a) {
    engine::CashInfoSwitches sw;
    const std::string form = arg(a, 0);
    // Only the exact words select a form: "u", "22" or "23". Anything else, nothing included,
    // leaves all three switches off.
    sw.u = form == "u";
    sw.firstVariant = form == "22";
    sw.secondVariant = form == "23";
    // The second currency follows whether the printer is Macedonian, not any argument.
    sw.secondCurrency = e.Macedonian();
    return e.ReadCashInfo(sw);
}

Lines statusByte(TKR270& e, unsigned char code) {
    // The status byte is printed in decimal, e.g. 76, unlike playback's hex report.
    return one(std::to_string(e.SendControlByte(code)));
}

Lines authorization(TKR270& e, const Args&) {
    const auto state = e.ReadAuthorizationState();
    // The two state values come first, then one line per item.
    Lines lines = {state.first, state.second};
    lines.insert(lines.end(), state.items.begin(), state.items.end());
    return lines;
}

Lines fmRecord(TKR270& e, const Args& a) {
    const auto record = e.ReadFiscalMemoryRecord(arg(a, 0) == "newer");
    // The record's type and kind come first as numbers, then its fields, one per line.
    Lines lines = {std::to_string(record.type), std::to_string(record.kind)};
    lines.insert(lines.end(), record.fields.begin(), record.fields.end());
    return lines;
}

// clang-format off
const std::vector<QueryRow> kQueries = {
    {"cash-info",           "[u|22|23]", cashInfo},
    {"cash-info-raw",       "COMMAND",   [](TKR270& e, const Args& a) { return e.ReadCashInfoRaw(arg(a, 0)); }},
    {"totalizers",          "",          [](TKR270& e, const Args&) { return e.ReadTotalizers(); }},
    {"cash-in-drawer",      "",          [](TKR270& e, const Args&) { return one(e.ReadCashInDrawer()); }},
    {"active-rates",        "",          [](TKR270& e, const Args&) { return one(e.ReadActiveRates()); }},
    {"clock",               "",          [](TKR270& e, const Args&) { return one(e.ReadClock()); }},
    {"version",             "[type]",    [](TKR270& e, const Args& a) { return one(e.ReadVersion(arg(a, 0) == "type")); }},
    {"header",              "",          [](TKR270& e, const Args&) { return one(e.ReadHeader()); }},
    {"fm-info",             "",          [](TKR270& e, const Args&) { return e.ReadFiscalMemoryInfo(); }},
    {"fm-record",           "[newer]",   fmRecord},
    {"last-document",       "",          [](TKR270& e, const Args&) { return e.ReadLastDocument(); }},
    {"error-number",        "",          [](TKR270& e, const Args&) { return one(std::to_string(e.ReadErrorNumber())); }},
    {"exchange-rate",       "CURRENCY",  [](TKR270& e, const Args& a) { return one(e.ReadExchangeRate(arg(a, 0))); }},
    {"authorization-state", "",          authorization},
    {"receipt-value",       "",          [](TKR270& e, const Args&) { return one(e.ReadCurrentReceiptValue()); }},
    {"test",                "NUMBER",    [](TKR270& e, const Args& a) { return one(e.RunPrinterTest(number(a, 0))); }},
    {"goods-sale",          "NAME RATE", [](TKR270& e, const Args& a) { return one(e.CheckGoodsSale(arg(a, 0), arg(a, 1))); }},
    {"enq-status",          "",          [](TKR270& e, const Args&) { return statusByte(e, wire::ENQ); }},
    {"dle-status",          "",          [](TKR270& e, const Args&) { return statusByte(e, wire::DLE); }},
};
// clang-format on

}  // namespace

const std::vector<QueryRow>& queryTable() {
    return kQueries;
}

const QueryRow* findQuery(const std::string& name) {
    // The first row with exactly this name; the names in kQueries are all distinct.
    for (const auto& row : kQueries)
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace tarq::cli
