// What the printer answers the service program: the cash information in its four forms, the
// fiscal-memory information and records, the last document, the header, tests, goods checks,
// version, exchange rate, authorisation state and current receipt value. The Polish and the
// Macedonian service printers play the PL table with these rows in front; the Macedonian one
// adds the cash in its second currency and keeps texts as sent.
#include <cstdio>
#include <string>
#include <vector>

#include "comm/control_chars.h"
#include "comm/frame_codec.h"
#include "tools/fpsim/command_context.h"
#include "tools/fpsim/field_reader.h"
#include "tools/fpsim/model_commands.h"

namespace tarq::fpsim {
namespace {

constexpr int kNoData = 1025;  // no report data in the given range

bool macedonian(const CommandContext& ctx) {
    return !ctx.model.mazoviaTexts;
}

std::string withCheckCode(std::string content) {
    return content + wire::checkCode(content);
}

std::string rateText(const TaxRate& rate, bool uForm) {
    if (!uForm) return rate.statusText();
    switch (rate.kind) {
        case TaxRate::Kind::Unused:
            return "99.99";
        case TaxRate::Kind::Exempt:
            return "98.99";
        case TaxRate::Kind::Percent:
            break;
    }
    return rate.statusText();
}

// The cash information: kind "1" has the spare register Z, kind "2" ends with a check code.
std::string cashInformation(const CommandContext& ctx, bool kind2, bool uForm) {
    const auto& s = ctx.state;
    std::string r = kind2 ? "2#X" : "1#X";
    r += std::to_string(s.status.lastError) + ';' + (s.fiscal.fiscalised ? "1;" : "0;") +
         (s.receipt.open ? "1;" : "0;") + (s.receipt.lastOk ? "1;" : "0;") +
         std::to_string(s.receipt.number) + ";0;";
    if (!s.fiscal.records.empty()) {
        const auto& d = s.fiscal.records.back().date;
        r += std::to_string(d.year % 100) + ';' + std::to_string(d.month) + ';' +
             std::to_string(d.day) + '/';
    } else {
        r += "0;0;0/";
    }
    for (const auto& rate : s.programming.rates)
        r += rateText(rate, uForm) + '/';
    r += std::to_string(s.totals.dailyReceipts) + '/';
    for (auto total : s.totals.daily)
        r += total.toWireText() + '/';
    if (!kind2) r += "0/";
    r += s.totals.cash.toWireText() + '/' + s.fiscal.uniqueNumber;
    if (macedonian(ctx)) r += "\r" + s.totals.cash.toWireText() + '/';
    return kind2 ? withCheckCode(r) : r;
}

Outcome fullStatus(CommandContext& ctx, const Command&) {
    return {0, cashInformation(ctx, false, false)};
}
Outcome fullStatusU(CommandContext& ctx, const Command&) {
    return {0, cashInformation(ctx, false, true)};
}
Outcome fullStatusChecked(CommandContext& ctx, const Command&) {
    return {0, cashInformation(ctx, true, false)};
}

Outcome fiscalMemoryInfo(CommandContext& ctx, const Command&) {
    const auto& s = ctx.state;
    std::string r = "1#X";
    if (!s.fiscal.records.empty()) {
        const auto& d = s.fiscal.records.front().date;
        r += std::to_string(d.year) + ';' + std::to_string(d.month) + ';' + std::to_string(d.day);
    } else {
        r += "0;0;0";
    }
    r += ';' + std::to_string(s.fiscal.records.size()) + ';' +
         std::to_string(2000 - s.fiscal.records.size()) + ";0/";
    for (std::size_t i = 0; i < 7; ++i)
        r += (s.receipt.open && i < s.receipt.open->perRate().size()
                  ? s.receipt.open->perRate()[i].toWireText()
                  : std::string("0")) +
             '/';
    return {0, withCheckCode(r)};
}

Outcome lastDocument(CommandContext& ctx, const Command&) {
    const auto& s = ctx.state;
    return {0, withCheckCode("50#X" + std::to_string(s.receipt.number) + '/' +
                             (s.totals.salesZero() ? "1" : "0") + '/')};
}

// "25;y;m;d;h;n;s#s" or "26#s" number "/": reading starts at the first record on or after the
// date, or at the record number (1-based).
Outcome startFiscalMemoryRead(CommandContext& ctx, const Command& c) {
    auto& s = ctx.state;
    std::size_t from = 0;
    if (c.number(0) == 26 || c.number(0) == 62) {
        FieldReader fields(c.body);
        const auto number = fields.amountText();
        const long long n = number ? std::atoll(number->c_str()) : 0;
        from = n > 0 ? static_cast<std::size_t>(n - 1) : 0;
    } else {
        if (c.params.size() < 4) return ctx.fail(Fault::ParamCount);
        const long long y = c.number(1).value_or(0), m = c.number(2).value_or(0),
                        d = c.number(3).value_or(0);
        const long long key = (y % 100) * 10000 + m * 100 + d;
        while (from < s.fiscal.records.size()) {
            const auto& date = s.fiscal.records[from].date;
            if ((date.year % 100) * 10000 + date.month * 100 + date.day >= key) break;
            ++from;
        }
    }
    if (from >= s.fiscal.records.size() && !s.fiscal.records.empty()) return {kNoData, {}};
    s.fiscal.serviceReadCursor = from;
    return {0, {}};
}

Outcome fiscalMemoryRecord(CommandContext& ctx, const Command&) {
    auto& s = ctx.state;
    if (s.fiscal.serviceReadCursor >= s.fiscal.records.size())
        return {0, withCheckCode("25#X0;0;0;0;0;0/")};
    const auto& record = s.fiscal.records[s.fiscal.serviceReadCursor];
    std::string r = "10#X" + std::to_string(++s.fiscal.serviceReadCursor) + ';' +
                    std::to_string(record.date.year % 100) + ';' +
                    std::to_string(record.date.month) + ';' + std::to_string(record.date.day) +
                    ";0;0/";
    for (auto total : record.totals)
        r += total.toWireText() + '/';
    r += std::to_string(record.receipts) + '/';
    return {0, withCheckCode(r)};
}

Outcome header(CommandContext& ctx, const Command&) {
    return {0, withCheckCode("1#U" + ctx.state.programming.header)};
}

// Test 0 checks nothing; the others pass.
Outcome printerTest(CommandContext&, const Command& c) {
    return {0, c.number(0).value_or(0) == 0 ? "1#T#T" : "1#T1#T"};
}

Outcome goodsSale(CommandContext& ctx, const Command& c) {
    FieldReader fields(c.body);
    const auto name = fields.text();
    if (!name || name->empty()) return ctx.fail(Fault::ParamCount);
    return {0, "1$G1"};
}

Outcome version(CommandContext& ctx, const Command& c) {
    if (c.number(0) == 1) return {0, "1#V" + std::string(ctx.model.name) + "/1.00"};
    return {0, "1#R" + std::string(ctx.model.name) + " 1.00"};
}

Outcome exchangeRate(CommandContext&, const Command&) {
    return {0, "1#M4.3"};
}

Outcome authorizationState(CommandContext&, const Command&) {
    return {0, "1#A1/0/"};
}

Outcome receiptValue(CommandContext& ctx, const Command&) {
    const Currency total =
        ctx.state.receipt.open ? Receipt::sum(ctx.state.receipt.open->perRate()) : Currency{};
    return {0, "1#R" + total.toWireText()};
}

// A picture for the header arrives in blocks, "0^f" block/blocks/bytes/file size/ and the
// block's bytes in hexadecimal; it replaces the old one with its last block. "1^f" deletes it.
Outcome graphicHeaderBlock(CommandContext& ctx, const Command& c) {
    FieldReader fields(c.body);
    long long n[4] = {};
    for (auto& value : n) {
        const auto text = fields.amountText();
        if (!text || text->empty() || text->find_first_not_of("0123456789") != std::string::npos)
            return ctx.fail(Fault::ParamCount);
        value = std::stoll(text->substr(0, 9));
    }
    const auto [block, blocks, bytes, size] = n;
    auto& p = ctx.state.programming;
    if (block == 0) p.graphicBlocks.clear();
    std::string data;
    try {
        data = HexToBytes(fields.text().value_or(""));
    } catch (const EConvertError&) {
        return ctx.fail(Fault::BadParam);
    }
    if (block >= blocks || static_cast<long long>(data.size()) != bytes ||
        static_cast<long long>(p.graphicBlocks.size() + data.size()) > size)
        return ctx.fail(Fault::BadParam);
    p.graphicBlocks += data;
    if (block + 1 == blocks) {
        if (static_cast<long long>(p.graphicBlocks.size()) != size)
            return ctx.fail(Fault::BadParam);
        p.graphicHeader = std::move(p.graphicBlocks);
        p.graphicBlocks.clear();
    }
    return {};
}

Outcome deleteGraphicHeader(CommandContext& ctx, const Command&) {
    ctx.state.programming.graphicHeader.clear();
    ctx.state.programming.graphicBlocks.clear();
    return {};
}

using K = CommandKind;

// clang-format off
constexpr CommandRow kServiceRows[] = {
    // code  selector      kind        open text  handler
    {"#s",   22,           K::Query,   false,     fullStatusChecked},
    {"#s",   23,           K::Query,   false,     fullStatusChecked},
    {"#s",   24,           K::Query,   false,     fiscalMemoryInfo},
    {"#s",   25,           K::Query,   false,     startFiscalMemoryRead},
    {"#s",   26,           K::Query,   false,     startFiscalMemoryRead},
    {"#s",   27,           K::Query,   false,     fiscalMemoryRecord},
    {"#s",   28,           K::Query,   false,     fiscalMemoryRecord},
    {"#s",   50,           K::Query,   false,     lastDocument},
    {"#s",   std::nullopt, K::Query,   false,     fullStatus},
    {"#u",   std::nullopt, K::Query,   false,     fullStatusU},
    {"^u",   std::nullopt, K::Query,   false,     header},
    {"$t",   std::nullopt, K::Query,   false,     printerTest},
    {"$g",   std::nullopt, K::Query,   true,      goodsSale},
    {"$v",   std::nullopt, K::Query,   false,     version},
    {"#v",   std::nullopt, K::Query,   false,     version},
    {"&m",   std::nullopt, K::Query,   true,      exchangeRate},
    {"&a",   std::nullopt, K::Query,   false,     authorizationState},
    {"&r",   std::nullopt, K::Query,   false,     receiptValue},
    {"^f",   0,            K::Setting, false,     graphicHeaderBlock},
    {"^f",   1,            K::Setting, false,     deleteGraphicHeader},
};
// clang-format on

}  // namespace

ModelTables serviceTables() {
    return {kServiceRows, {}, {}};
}

}  // namespace tarq::fpsim
