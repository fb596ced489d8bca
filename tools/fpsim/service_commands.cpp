// What the printer answers the service program: the cash information in its four forms, the
// fiscal-memory information and records, the last document, the header, tests, goods checks,
// version, exchange rate, authorisation state and current receipt value, and every command of
// its catalogue in the layouts the program sends (payment forms, closes with forms, invoices,
// descriptors, the transmission log, tunnelled channels, modem lines, working parameters, the
// electronic copy, printouts and settings as sent). The Polish and the Macedonian service
// printers play the pharmacy printer with these rows in front; the Macedonian one adds the cash
// in its second currency and keeps texts as sent.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "comm/control_chars.h"
#include "comm/frame_codec.h"
#include "tools/fpsim/command_context.h"
#include "tools/fpsim/field_reader.h"
#include "tools/fpsim/model_commands.h"
#include "tools/fpsim/printouts.h"
#include "tools/fpsim/settlement.h"

using tarq::comm::EConvertError;
using tarq::comm::bytesToHex;
using tarq::comm::hexToBytes;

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
        data = hexToBytes(fields.text().value_or(""));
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

// ---- transmission log ----

// "0;port?m" answers the number of entries, "1;index?m" one entry: date "/" port "/" size "/"
// direction (0: the computer sent it) "/" the data; "2;port?m" empties the log.
Outcome transmissionLog(CommandContext& ctx, const Command& c) {
    const auto function = c.number(0);
    const auto which = c.number(1);
    if (c.params.size() != 2 || !function || !which || *which < 0)
        return ctx.fail(Fault::ParamCount);
    auto& entries = ctx.state.portLog.entries;
    switch (*function) {
        case 0:
            return {0, std::to_string(entries.size()) + "/"};
        case 1: {
            if (*which >= static_cast<long long>(entries.size())) return ctx.fail(Fault::BadParam);
            const auto& e = entries[static_cast<std::size_t>(*which)];
            char date[32];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d:%02d", e.at.year,
                          e.at.month, e.at.day, e.at.hour, e.at.minute, e.at.second);
            return {0, std::string(date) + "/1/" + std::to_string(e.data.size()) + "/0/" +
                           bytesToHex(e.data) + "/"};
        }
        case 2:
            entries.clear();
            return {};
        default:
            return ctx.fail(Fault::BadParam);
    }
}

// ---- tunnelled channels ----

// The device on a channel writes back what it gets; the console (channel 99) answers each line
// it gets with the line and a new prompt, and its start with a prompt.
constexpr long long kConsoleChannel = 99;
constexpr char kConsolePrompt[] = "fpsim> ";

// "function;channel;parameter^x": 0 status (no answer), 1 how many bytes wait ("^x" count "/"),
// 2 read ("^x" count "/" hexadecimal text CR), 3 send (byte count "/" hexadecimal text). The
// raw form "function;channel^x" parameter "/" data is answered whatever the function.
Outcome tunnel(CommandContext& ctx, const Command& c) {
    const bool raw = c.params.size() == 2;
    const auto function = c.number(0), channel = c.number(1);
    if ((!raw && (c.params.size() != 3 || !c.number(2))) || !function || !channel || *channel < 0)
        return ctx.fail(Fault::ParamCount);
    auto& waiting = ctx.state.devices.waiting[*channel];
    FieldReader fields(c.body);
    const auto countText = fields.amountText();
    const auto count = countText ? parseWireAmount(*countText) : std::nullopt;
    if (!count || *count < Currency{}) return ctx.fail(Fault::BadParam);
    const auto n = static_cast<std::size_t>(count->raw() / Currency::kScale);
    const std::string head = std::to_string(*function) + ";" + std::to_string(*channel) + "^x";
    const auto data = fields.text();
    if (raw) {
        if (*function == 3) waiting += data.value_or("");
        return {0, head + std::to_string(waiting.size()) + "/"};
    }
    switch (*function) {
        case 0:
            return {};
        case 1:
            return {0, head + std::to_string(waiting.size()) + "/"};
        case 2: {
            const std::string bytes = waiting.substr(0, n);
            waiting.erase(0, bytes.size());
            return {0, head + std::to_string(bytes.size()) + "/" + bytesToHex(bytes) + "\r"};
        }
        case 3: {
            std::string bytes;
            try {
                bytes = hexToBytes(data.value_or(""));
            } catch (const EConvertError&) {
                return ctx.fail(Fault::BadParam);
            }
            if (bytes.size() != n) return ctx.fail(Fault::BadParam);
            if (*channel != kConsoleChannel)
                waiting += bytes;
            else if (bytes == "\x01")  // switched on; "\x02" switches it off
                waiting += kConsolePrompt;
            else if (bytes != "\x02")
                waiting += bytes + "\n" + kConsolePrompt;
            return {};
        }
        default:
            return ctx.fail(Fault::BadParam);
    }
}

// "0;port^m" set "/" reset "/" switches modem lines; "1;port^m0/0/" answers the lines' mask.
Outcome modemLines(CommandContext& ctx, const Command& c) {
    const auto function = c.number(0), port = c.number(1);
    FieldReader fields(c.body);
    const auto set = parseWireAmount(fields.amountText().value_or("-"));
    const auto reset = parseWireAmount(fields.amountText().value_or("-"));
    if (c.params.size() != 2 || !function || !port || !set || !reset)
        return ctx.fail(Fault::ParamCount);
    int& mask = ctx.state.devices.modemLines[*port];
    if (*function == 1) return {0, "1;" + std::to_string(*port) + "^m" + std::to_string(mask) + "/"};
    if (*function != 0) return ctx.fail(Fault::BadParam);
    mask = (mask | static_cast<int>(set->raw() / Currency::kScale)) &
           ~static_cast<int>(reset->raw() / Currency::kScale);
    return {};
}

// "^c" value "/" ... programs the working parameters; "^c" alone answers them.
Outcome printerParameters(CommandContext& ctx, const Command& c) {
    auto& kept = ctx.state.devices.parameters;
    FieldReader fields(c.body);
    if (c.body.empty()) {
        std::string reply;
        for (const auto& value : kept)
            reply += value + "/";
        return {0, reply.empty() ? "0/" : reply};
    }
    std::vector<std::string> values;
    while (auto value = fields.amountText())
        values.push_back(*value);
    if (!fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    kept = std::move(values);
    return {};
}

// "0^w" from "/" to "/" ... asks for the electronic copy of a period: the printer answers with
// the number of documents it holds.
Outcome electronicCopy(CommandContext& ctx, const Command&) {
    return {0, "0^W" + std::to_string(ctx.state.receipt.number) + "/"};
}

// ---- payment forms and closes ----

// "form;number$b" amount "/" name CR [card text CR] pays part of the open receipt in a form;
// with a code CR and a second amount "/" after the name the form is taken back.
Outcome paymentForm(CommandContext& ctx, const Command& c) {
    const auto form = c.number(0);
    if (c.params.empty() || !form) return ctx.fail(Fault::ParamCount);
    if (*form < 0 || *form > 9) return ctx.fail(Fault::BadParam);
    auto& s = ctx.state;
    if (!s.receipt.open) return ctx.fail(Fault::NoTransaction);
    FieldReader fields(c.body);
    const auto valueText = fields.amountText();
    const auto name = fields.text();
    const auto value = valueText ? parseWireAmount(*valueText) : std::nullopt;
    if (!value || !name) return ctx.fail(Fault::ParamCount);
    fields.text();
    const bool cancel = fields.amountText().has_value();
    if (*value <= Currency{}) return ctx.fail(Fault::BadPayment);
    Currency& paid = *form <= 1 ? s.transaction.cash : s.transaction.otherForms;
    const Currency signedValue = cancel ? -*value : *value;
    if (paid + signedValue < Currency{}) return ctx.fail(Fault::BadPayment);
    paid += signedValue;
    s.transaction.paymentSent = true;
    ctx.roll.columns(name->empty() ? std::string("PŁATNOŚĆ") : ctx.roll.fromPrinter(*name),
                     rollAmount(signedValue));
    return {};
}

// The texts and amounts of a body in the order sent; nothing when it ends with neither.
std::optional<std::vector<std::string>> bodyFields(const std::string& body, bool& amountsFirst) {
    std::vector<std::string> fields;
    std::string field;
    amountsFirst = false;
    for (char ch : body) {
        if (ch != '\r' && ch != '/' && ch != '\xFF') {
            field += ch;
            continue;
        }
        if (fields.empty()) amountsFirst = ch == '/';
        fields.push_back(field);
        field.clear();
    }
    if (!field.empty()) return std::nullopt;
    return fields;
}

std::vector<Currency> amountsOf(const std::string& body) {
    std::vector<Currency> amounts;
    std::string field;
    for (char ch : body) {
        if (ch == '\r') {
            field.clear();
        } else if (ch == '/') {
            if (auto value = parseWireAmount(field)) amounts.push_back(*value);
            field.clear();
        } else {
            field += ch;
        }
    }
    return amounts;
}

// A close with payment forms as the service program sends it ("$x", "$y"): the texts, then the
// total and the payment first among the amounts.
Outcome closeWithForms(CommandContext& ctx, const Command& c) {
    if (!ctx.state.receipt.open) return ctx.fail(Fault::CloseUnopened);
    const auto amounts = amountsOf(c.body);
    if (amounts.size() < 2) return ctx.fail(Fault::ParamCount);
    FieldReader fields(c.body);
    Settlement settlement;
    settlement.total = amounts[0];
    settlement.cash = amounts[1];
    settlement.cashier = fields.text().value_or("");
    return settle(ctx, settlement);
}

// ---- invoices ----

constexpr std::size_t kInvoiceOpenParams = 10, kInvoiceCloseParams = 15;

// "lines;count;1;copies;flag;n;n;0;0;flag$h" invoice number CR, count header lines, the buyer's
// tax number CR, date CR and four texts: an invoice opens as a receipt with its own heading.
Outcome invoiceOpen(CommandContext& ctx, const Command& c) {
    if (c.params.size() != kInvoiceOpenParams) return ctx.inherited(c);
    const auto lines = c.number(0), count = c.number(1);
    if (!lines || !count || *count < 0 || *count > 5) return ctx.fail(Fault::BadParam);
    FieldReader fields(c.body);
    const auto number = fields.text();
    const auto header = fields.lines(*count);
    std::vector<std::string> buyer;
    while (auto text = fields.text())
        buyer.push_back(*text);
    if (!number || !header || !fields.rest().empty() || buyer.size() != 6)
        return ctx.fail(Fault::ParamCount);
    const auto outcome = ctx.inherited(Command{{c.params[0]}, "$h", {}});
    if (outcome.error != 0) return outcome;
    ctx.state.invoice = {true, 0};
    ctx.roll.line("FAKTURA " + ctx.roll.fromPrinter(*number));
    for (const auto& text : buyer)
        if (!text.empty()) ctx.roll.line(ctx.roll.fromPrinter(text));
    return outcome;
}

// "1;p;count;...;first$e" (fifteen parameters) code CR, count lines, three texts CR, total "/"
// paid "/": the invoice is settled like a receipt.
Outcome invoiceClose(CommandContext& ctx, const Command& c) {
    if (c.params.size() != kInvoiceCloseParams) return ctx.inherited(c);
    const auto count = c.number(2);
    if (!count || *count < 0 || *count > 3) return ctx.fail(Fault::BadParam);
    if (!ctx.state.receipt.open) return ctx.fail(Fault::CloseUnopened);
    FieldReader fields(c.body);
    const auto cashier = fields.text();
    const auto footer = fields.lines(*count);
    const auto texts = fields.lines(3);
    const auto total = parseWireAmount(fields.amountText().value_or("-"));
    const auto paid = parseWireAmount(fields.amountText().value_or("-"));
    if (!cashier || !footer || !texts || !total || !paid || !fields.rest().empty())
        return ctx.fail(Fault::ParamCount);
    Settlement settlement;
    settlement.total = *total;
    settlement.cash = *paid;
    settlement.cashier = *cashier;
    settlement.footer = *footer;
    const auto outcome = settle(ctx, settlement);
    if (outcome.error == 0) ctx.state.invoice = {};
    return outcome;
}

// "n;n$g" "/" text CR mask CR flag "/" programs a descriptor; "$g" name CR rate "/" alone asks
// whether the goods may be sold.
Outcome descriptorOrGoods(CommandContext& ctx, const Command& c) {
    if (c.params.empty()) return goodsSale(ctx, c);
    FieldReader fields(c.body);
    const auto lead = fields.amountText();
    const auto text = fields.text(), mask = fields.text();
    const auto flag = fields.amountText();
    if (!lead || !lead->empty() || !text || !mask || !flag || !fields.rest().empty())
        return ctx.fail(Fault::ParamCount);
    if (*flag != "0" && *flag != "1") return ctx.fail(Fault::BadParam);
    return {};
}

// ---- printouts and settings as sent ----

enum class Needs { Anything, NoReceipt, Receipt };

// Commands the service printer carries out as sent: settings it keeps to itself, and printouts
// made of the texts and amounts of the command in the order sent.
struct AsSent {
    std::string_view code;
    std::string_view title;  // empty: a setting, nothing printed
    Needs needs;
};
// clang-format off
constexpr AsSent kAsSent[] = {
    // code  title                         needs
    {"#a",   "",                           Needs::NoReceipt},
    {"&c",   "",                           Needs::NoReceipt},
    {"^U",   "",                           Needs::NoReceipt},
    {"^n",   "",                           Needs::NoReceipt},
    {"^p",   "",                           Needs::NoReceipt},
    {"^z",   "",                           Needs::Anything},
    {"^b",   "",                           Needs::NoReceipt},
    {"^w",   "",                           Needs::NoReceipt},
    {"#y",   "",                           Needs::Anything},
    {"@c",   "",                           Needs::Anything},
    {"*z",   "",                           Needs::NoReceipt},
    {"$L",   "RABAT / NARZUT",             Needs::Receipt},
    {"$Y",   "RABAT / NARZUT OD PODSUMY",  Needs::Receipt},
    {"#f",   "RAPORT ZMIANY",              Needs::NoReceipt},
    {"#m",   "RAPORT ZMIANY",              Needs::NoReceipt},
    {"#w",   "ZWROT KAUCJI",               Needs::NoReceipt},
    {"#z",   "ZWROT TOWARU",               Needs::NoReceipt},
    {"#b",   "BAZA TOWAROWA",              Needs::NoReceipt},
    {"$j",   "WERYFIKACJA FAKTURY",        Needs::NoReceipt},
    {"*w",   "WYCENA LEKU",                Needs::NoReceipt},
    {"*r",   "RAPORT KASOWY APTEKI",       Needs::NoReceipt},
    {"*k",   "ZAMÓWIENIE LEKU",            Needs::NoReceipt},
    {"*t",   "OPIS DZIAŁANIA LEKU",        Needs::NoReceipt},
    {"*x",   "WYCENA RECEPTY",             Needs::NoReceipt},
    {"*m",   "WYCENA RECEPTY",             Needs::NoReceipt},
    {"@l",   "WYCENA LEKU RECEPTUROWEGO",  Needs::NoReceipt},
    {"*y",   "WYCENA LEKU RECEPTUROWEGO",  Needs::NoReceipt},
    {"*n",   "WYCENA LEKU RECEPTUROWEGO",  Needs::NoReceipt},
};
// clang-format on

Outcome asSent(CommandContext& ctx, const Command& c) {
    const auto row = std::find_if(std::begin(kAsSent), std::end(kAsSent),
                                  [&](const AsSent& r) { return r.code == c.code; });
    bool amountsFirst = false;
    const auto fields = bodyFields(c.body, amountsFirst);
    if (row == std::end(kAsSent) || !fields) return ctx.fail(Fault::ParamCount);
    auto& s = ctx.state;
    if (row->needs == Needs::NoReceipt && s.receipt.open) return ctx.fail(Fault::WrongMode);
    if (row->needs == Needs::Receipt && !s.receipt.open) return ctx.fail(Fault::NoTransaction);
    if (c.code == "*w" && !fields->empty() && !amountsFirst)
        s.pharmacy.valued.push_back(fields->front());
    if (row->title.empty()) return {};
    if (row->needs == Needs::Receipt) {
        ctx.roll.line("  " + std::string(row->title));
        for (const auto& f : *fields)
            if (!f.empty()) ctx.roll.line("  " + ctx.roll.fromPrinter(f));
        return {};
    }
    Printouts out(ctx.roll, s);
    out.documentStart(ctx.clock.now(), std::string(row->title));
    for (const auto& f : *fields)
        if (!f.empty()) out.documentLine(ctx.roll.fromPrinter(f));
    out.documentEnd();
    return {};
}

// The non-fiscal printout as the service panel sends it: "number$w" arguments CR prints a line of
// the open printout (253 and 254 a bar code), "1;printout;flag$w" system number CR and three
// lines closes it; the other forms are the parent's.
Outcome nonFiscalLine(CommandContext& ctx, const Command& c) {
    auto& s = ctx.state;
    if (c.params.size() == 1) {
        if (!s.nonFiscal.open) return ctx.fail(Fault::NotNow);
        bool amountsFirst = false;
        const auto fields = bodyFields(c.body, amountsFirst);
        if (!fields) return ctx.fail(Fault::ExtraText);
        std::string line;
        for (const auto& f : *fields)
            line += (line.empty() ? "" : " ") + ctx.roll.fromPrinter(f);
        Printouts(ctx.roll, s).documentLine(line);
        return {};
    }
    if (c.params.size() == 3 && c.number(0) == 1) {
        if (!s.nonFiscal.open) return ctx.fail(Fault::NotNow);
        FieldReader fields(c.body);
        Printouts out(ctx.roll, s);
        while (auto line = fields.text())
            if (!line->empty()) out.documentLine(ctx.roll.fromPrinter(*line));
        out.documentEnd();
        s.nonFiscal.open.reset();
        return {};
    }
    return ctx.inherited(c);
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
    {"$g",   std::nullopt, K::Query,   true,      descriptorOrGoods},
    {"$v",   std::nullopt, K::Query,   false,     version},
    {"#v",   std::nullopt, K::Query,   false,     version},
    {"&m",   std::nullopt, K::Query,   true,      exchangeRate},
    {"&a",   std::nullopt, K::Query,   false,     authorizationState},
    {"&r",   std::nullopt, K::Query,   false,     receiptValue},
    {"^f",   0,            K::Setting, false,     graphicHeaderBlock},
    {"^f",   1,            K::Setting, false,     deleteGraphicHeader},
    {"?m",   std::nullopt, K::Query,   false,     transmissionLog},
    {"^x",   std::nullopt, K::Setting, false,     tunnel},
    {"^m",   std::nullopt, K::Setting, false,     modemLines},
    {"^c",   std::nullopt, K::Setting, false,     printerParameters},
    {"^w",   0,            K::Query,   false,     electronicCopy},
    {"$b",   std::nullopt, K::Printing, false,    paymentForm},
    {"$h",   std::nullopt, K::Printing, false,    invoiceOpen},
    {"$e",   1,            K::Printing, false,    invoiceClose},
    {"$x",   std::nullopt, K::Printing, false,    closeWithForms},
    {"$y",   std::nullopt, K::Printing, false,    closeWithForms},
    {"$w",   std::nullopt, K::Printing, false,    nonFiscalLine},
};
// clang-format on

}  // namespace

ModelTables serviceTables() {
    static const std::vector<CommandRow> rows = [] {
        std::vector<CommandRow> all(std::begin(kServiceRows), std::end(kServiceRows));
        for (const auto& r : kAsSent)
            all.push_back({r.code, std::nullopt,
                           r.title.empty() ? K::Setting : K::Printing, false, asSent});
        return all;
    }();
    return {rows, {}, {}};
}

}  // namespace tarq::fpsim
