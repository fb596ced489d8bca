// Commands of the DRUVEX PL 1.0 printer: the receipt cycle, reports, clock, header, tax rates
// and unique number, with the native errors of that model.
#include <algorithm>
#include <cstdio>

#include "tools/fpsim/field_reader.h"
#include "tools/fpsim/fiscal_printer.h"
#include "tools/fpsim/printouts.h"

namespace tarq::fpsim {
namespace {

enum Native : int {
    kNone = 0,
    kTransmission = 2,
    kParamCount = 3,
    kBadParam = 4,
    kDate = 7,
    kReportNeeded = 8,
    kIoError = 9,
    kTaxRateCount = 11,
    kBadHeader = 12,
    kRefiscalisation = 13,
    kHeaderWhenFiscal = 14,
    kExtraText = 15,
    kBadName = 16,
    kBadQuantity = 17,
    kBadTaxLetter = 18,
    kBadPrice = 19,
    kBadGross = 20,
    kNoTransaction = 21,
    kStorno = 22,
    kLineCount = 23,
    kBadTerminal = 25,
    kBadPayment = 26,
    kBadTotal = 27,
    kTotalOverflow = 28,
    kCloseUnopened = 29,
    kCashOverflow = 31,
    kCashBelowZero = 32,
    kBadShift = 33,
    kBadCashier = 34,
    // Not in this model's own table; shared with the later models of the family.
    kPaperOut = 999,
    kUnknownCommand = 1022,
    kWrongMode = 1031,
};

constexpr std::size_t kMaxNameLength = 40;
// Lines (sales and voids) one receipt holds; the receipt keeps them all to match voids.
constexpr std::size_t kMaxReceiptLines = 5000;
constexpr std::size_t kMaxCashierLength = 8;
constexpr std::size_t kMaxDescriptorLength = 32;
constexpr std::size_t kMaxUniqueNumberLength = 13;
const Currency kMaxRegister = Currency::fromUnits(100'000'000) - Currency::fromRaw(100);

Outcome fail(int error) {
    return {error, {}};
}
Outcome ok(std::string reply = {}) {
    return {kNone, std::move(reply)};
}

bool tooManyParams(const Command& c, std::size_t most) {
    return c.params.size() > most;
}

// Reads `count` CR-ended lines and returns them joined, each with its CR.
std::optional<std::string> readLines(FieldReader& fields, long long count) {
    std::string lines;
    for (long long i = 0; i < count; ++i) {
        auto line = fields.text();
        if (!line) return std::nullopt;
        lines += *line + '\r';
    }
    return lines;
}

// Two-digit years are 20yy on this printer.
std::optional<DateTime> dateFrom(const Command& c, std::size_t first, bool withTime) {
    DateTime dt;
    auto y = c.number(first), m = c.number(first + 1), d = c.number(first + 2);
    if (!y || !m || !d || *y < 0 || *y > 99) return std::nullopt;
    dt.year = static_cast<int>(2000 + *y);
    dt.month = static_cast<int>(*m);
    dt.day = static_cast<int>(*d);
    if (!isValidDate(dt.year, dt.month, dt.day)) return std::nullopt;
    if (withTime) {
        auto h = c.number(first + 3), n = c.number(first + 4);
        if (!h || !n || *h < 0 || *h > 23 || *n < 0 || *n > 59) return std::nullopt;
        dt.hour = static_cast<int>(*h);
        dt.minute = static_cast<int>(*n);
    }
    return dt;
}

long long dayNumber(const DateTime& dt) {
    return PrinterClock::toSeconds({dt.year, dt.month, dt.day}) / 86400;
}

const DateTime* lastRecordDate(const PrinterState& s) {
    return s.fiscalMemory.empty() ? nullptr : &s.fiscalMemory.back().date;
}

std::string twoDigits(int value) {
    return std::to_string(value % 100);
}

// ---- status and settings ----

Outcome errorMode(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 1) return fail(kParamCount);
    auto mode = c.number(0);
    if (!mode || *mode < 0 || *mode > 3) return fail(kBadParam);
    ctx.state.errorMode = static_cast<int>(*mode);
    return ok();
}

Outcome fullStatus(CommandContext& ctx, const Command&) {
    const auto& s = ctx.state;
    const bool sevenRates = ctx.model.rateCount >= 7;
    std::string reply = sevenRates ? "2#X" : "1#X";
    reply += std::to_string(s.lastError) + ';' + (s.fiscal ? "1;" : "0;") +
             (s.receipt ? "1;" : "0;") + (s.lastReceiptOk ? "1;" : "0;") +
             std::to_string(s.receiptNumber) + ";0;";
    if (const auto* date = lastRecordDate(s))
        reply += twoDigits(date->year) + ';' + std::to_string(date->month) + ';' +
                 std::to_string(date->day) + '/';
    else
        reply += "0;0;0/";
    for (const auto& rate : s.rates)
        reply += rate.statusText() + '/';
    reply += std::to_string(s.dailyReceipts) + '/';
    for (auto total : s.dailyTotals)
        reply += total.toWireText() + '/';
    if (!sevenRates) reply += "0/";  // the spare register this model never fills
    reply += s.cash.toWireText() + '/';
    reply += s.uniqueNumber;
    return ok(reply);
}

Outcome lastError(CommandContext& ctx, const Command& c) {
    if (tooManyParams(c, 1)) return fail(kParamCount);
    return ok("1#E" + std::to_string(ctx.state.lastError));
}

Outcome readClock(CommandContext& ctx, const Command& c) {
    if (tooManyParams(c, 1)) return fail(kParamCount);
    const auto now = ctx.clock.now();
    char reply[64];
    std::snprintf(reply, sizeof reply, "1#C%d;%d;%d;%d;%d;%d", now.year % 100, now.month, now.day,
                  now.hour, now.minute, now.second);
    return ok(reply);
}

Outcome setClock(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 6) return fail(kParamCount);
    if (ctx.state.receipt) return fail(kWrongMode);
    auto dt = dateFrom(c, 0, true);
    if (!dt) return fail(kDate);
    const auto* last = lastRecordDate(ctx.state);
    if (last && dayNumber(*dt) < dayNumber(*last)) return fail(kDate);
    ctx.clock.set(*dt);
    return ok();
}

Outcome programHeader(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 1) return fail(kParamCount);
    if (ctx.state.receipt) return fail(kWrongMode);
    FieldReader fields(c.body);
    auto header = fields.until("\xFF");
    if (!header || !fields.rest().empty()) return fail(kParamCount);
    if (header->empty()) return fail(kBadHeader);
    if (ctx.state.fiscal) return fail(kHeaderWhenFiscal);
    ctx.state.header = *header;
    return ok();
}

std::optional<TaxRate> parseRate(const std::string& text) {
    auto value = parseWireAmount(text);
    if (!value) return std::nullopt;
    TaxRate rate;
    const auto raw = value->raw();
    if (raw == 1010000 || raw == 999900 || raw == 999000) return rate;  // 101, 99.99, 99.9
    if (raw == 1000000 || raw == 989900 || raw == 989000) {             // 100, 98.99, 98.9
        rate.kind = TaxRate::Kind::Exempt;
        return rate;
    }
    if (*value < Currency{} || *value >= Currency::fromUnits(99)) return std::nullopt;
    rate.kind = TaxRate::Kind::Percent;
    rate.percent = *value;
    return rate;
}

Outcome programTaxRates(CommandContext& ctx, const Command& c) {
    if (tooManyParams(c, 1)) return fail(kParamCount);
    if (ctx.state.receipt) return fail(kWrongMode);
    FieldReader fields(c.body);
    std::vector<TaxRate> rates;
    while (auto field = fields.amountText()) {
        auto rate = parseRate(*field);
        if (!rate) return fail(kBadParam);
        rates.push_back(*rate);
    }
    if (!fields.rest().empty()) return fail(kParamCount);
    const bool anyInUse = std::any_of(rates.begin(), rates.end(), [](const TaxRate& r) {
        return r.kind != TaxRate::Kind::Unused;
    });
    if (rates.empty() || rates.size() > ctx.model.rateCount || !anyInUse)
        return fail(kTaxRateCount);
    if (!ctx.state.salesRegistersZero()) return fail(kReportNeeded);
    rates.resize(ctx.model.rateCount);
    ctx.state.rates = rates;
    Printouts(ctx.roll, ctx.state).taxRatesChanged(ctx.clock.now());
    return ok();
}

Outcome programUniqueNumber(CommandContext& ctx, const Command& c) {
    if (tooManyParams(c, 1)) return fail(kParamCount);
    const auto option = c.params.empty() ? std::optional<long long>(0) : c.number(0);
    if (!option || (*option != 0 && *option != 1)) return fail(kBadParam);
    FieldReader fields(c.body);
    auto number = fields.amountText();
    if (!number || !fields.rest().empty()) return fail(kParamCount);
    const bool valid = !number->empty() && number->size() <= kMaxUniqueNumberLength &&
                       std::all_of(number->begin(), number->end(), [](char ch) {
                           return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z');
                       });
    if (!valid) return fail(kBadParam);
    if (ctx.state.fiscal) return fail(kRefiscalisation);
    if (ctx.state.receipt) return fail(kWrongMode);
    ctx.state.uniqueNumber = *number;
    ctx.state.fiscal = *option == 1;
    return ok();
}

// ---- receipt ----

Outcome openReceipt(CommandContext& ctx, const Command& c) {
    if (c.params.empty() || c.params.size() > 2) return fail(kParamCount);
    auto announced = c.number(0);
    auto count = c.params.size() > 1 ? c.number(1) : std::optional<long long>(0);
    if (!announced || !count || *announced < 0 || *count < 0 || *count > 99) return fail(kBadParam);
    if (ctx.state.receipt) return fail(kWrongMode);
    FieldReader fields(c.body);
    auto lines = readLines(fields, *count);
    if (!lines || !fields.rest().empty()) return fail(kExtraText);
    ctx.state.receipt.emplace(static_cast<int>(*announced), ctx.model.rateCount);
    Printouts(ctx.roll, ctx.state).receiptHeader(ctx.clock.now(), *lines);
    return ok();
}

// The quantity field holds the number followed by the unit ("2.5kg").
bool splitQuantity(const std::string& field, Currency& quantity, std::string& unit) {
    std::size_t end = 0;
    while (end < field.size() && ((field[end] >= '0' && field[end] <= '9') || field[end] == '.'))
        ++end;
    auto parsed = parseWireAmount(std::string_view(field).substr(0, end));
    if (!parsed) return false;
    quantity = *parsed;
    unit = field.substr(end);
    return true;
}

Outcome receiptItem(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 1) return fail(kParamCount);
    auto lineNumber = c.number(0);
    if (!lineNumber || *lineNumber < 0) return fail(kBadParam);
    if (!ctx.state.receipt) return fail(kNoTransaction);
    auto& receipt = *ctx.state.receipt;

    FieldReader fields(c.body);
    auto name = fields.text();
    auto quantityField = fields.text();
    auto letter = fields.amountText();
    auto price = fields.amountText();
    auto value = fields.amountText();
    if (!name || !quantityField || !letter || !price || !value || !fields.rest().empty())
        return fail(kParamCount);

    ReceiptLine line;
    if (name->empty() || name->size() > kMaxNameLength) return fail(kBadName);
    line.name = *name;
    if (!splitQuantity(*quantityField, line.quantity, line.unit) || line.quantity <= Currency{})
        return fail(kBadQuantity);
    if (letter->size() != 1 || (*letter)[0] < 'A' ||
        static_cast<std::size_t>((*letter)[0] - 'A') >= ctx.model.rateCount)
        return fail(kBadTaxLetter);
    line.rate = static_cast<std::size_t>((*letter)[0] - 'A');
    if (ctx.state.rates[line.rate].kind == TaxRate::Kind::Unused) return fail(kBadTaxLetter);
    auto priceValue = parseWireAmount(*price);
    if (!priceValue || *priceValue <= Currency{} || *priceValue > kMaxRegister)
        return fail(kBadPrice);
    line.price = *priceValue;
    auto gross = parseWireAmount(*value);
    if (!gross || *gross != lineValue(line.price, line.quantity)) return fail(kBadGross);
    line.value = *gross;
    line.isVoid = *lineNumber == 0;
    if (receipt.lines().size() >= kMaxReceiptLines) return fail(kLineCount);

    if (line.isVoid) {
        if (!receipt.voidSale(line)) return fail(kStorno);
    } else {
        if (*lineNumber != receipt.nextLineNumber()) return fail(kLineCount);
        if (receipt.announcedLines() > 0 && receipt.saleCount() >= receipt.announcedLines())
            return fail(kLineCount);
        if (receipt.perRate()[line.rate] + line.value > kMaxRegister) return fail(kTotalOverflow);
        receipt.sell(line);
    }
    Printouts(ctx.roll, ctx.state).receiptLine(line);
    return ok();
}

Outcome abortReceipt(CommandContext& ctx, const Command& c) {
    if (tooManyParams(c, 3)) return fail(kParamCount);
    if (!ctx.state.receipt) return fail(kCloseUnopened);
    ctx.state.receipt.reset();
    ctx.state.lastReceiptOk = false;
    Printouts(ctx.roll, ctx.state).receiptAborted();
    return ok();
}

// "1;discount;lines$e" or "1;0;lines;0;kind;0$e": cashier code, footer lines, paid "/",
// total "/", and with a discount kind the discount percent "/".
Outcome closeReceipt(CommandContext& ctx, const Command& c) {
    if (c.params.size() > 6) return fail(kParamCount);
    auto wholePercent = c.params.size() > 1 ? c.number(1) : std::optional<long long>(0);
    auto lineCount = c.params.size() > 2 ? c.number(2) : std::optional<long long>(0);
    const bool withKind = c.params.size() >= 5;
    auto kind = withKind ? c.number(4) : std::optional<long long>(0);
    if (!wholePercent || !lineCount || !kind || *wholePercent < 0 || *wholePercent > 99 ||
        *lineCount < 0 || *lineCount > 99 || *kind < 0 || *kind > 2)
        return fail(kBadParam);
    if (!ctx.state.receipt) return fail(kCloseUnopened);
    auto& receipt = *ctx.state.receipt;

    FieldReader fields(c.body);
    auto cashier = fields.text();
    if (!cashier) return fail(kParamCount);
    if (cashier->empty() || cashier->size() > kMaxCashierLength) return fail(kBadTerminal);
    auto footer = readLines(fields, *lineCount);
    if (!footer) return fail(kExtraText);
    auto paidText = fields.amountText();
    auto totalText = fields.amountText();
    auto discountText = withKind ? fields.amountText() : std::optional<std::string>("0");
    if (!paidText || !totalText || !discountText || !fields.rest().empty())
        return fail(kParamCount);

    Currency percent = Currency::fromUnits(*wholePercent);
    if (withKind) {
        auto discount = parseWireAmount(*discountText);
        if (!discount || *discount < Currency{} || *discount >= Currency::fromUnits(100))
            return fail(kBadParam);
        percent = *kind == 0 ? Currency{} : (*kind == 1 ? *discount : -*discount);
    }
    if (receipt.announcedLines() > 0 && receipt.saleCount() != receipt.announcedLines())
        return fail(kLineCount);
    ReceiptClose close;
    close.percent = percent;
    close.beforeDiscount = Receipt::sum(receipt.perRate());
    close.discounted = receipt.afterDiscount(percent);
    close.total = Receipt::sum(close.discounted);
    auto total = parseWireAmount(*totalText);
    if (!total || *total != close.total) return fail(kBadTotal);
    auto paid = parseWireAmount(*paidText);
    if (!paid || *paid < Currency{}) return fail(kBadPayment);
    close.paid = paid->isZero() ? close.total : *paid;
    if (close.paid < close.total) return fail(kBadPayment);
    auto& s = ctx.state;
    for (std::size_t r = 0; r < close.discounted.size(); ++r)
        if (s.dailyTotals[r] + close.discounted[r] > kMaxRegister) return fail(kTotalOverflow);
    if (s.cash + close.total > kMaxRegister) return fail(kCashOverflow);

    for (std::size_t r = 0; r < close.discounted.size(); ++r) {
        s.dailyTotals[r] += close.discounted[r];
        s.shiftTotals[r] += close.discounted[r];
    }
    s.cash += close.total;
    ++s.dailyReceipts;
    ++s.shiftReceipts;
    ++s.receiptNumber;
    s.lastReceiptOk = true;
    s.receipt.reset();
    close.cashier = *cashier;
    close.footer = *footer;
    Printouts(ctx.roll, s).receiptClosed(close, ctx.clock.now());
    return ok();
}

// ---- reports and cash ----

Outcome dailyReport(CommandContext& ctx, const Command& c) {
    if (tooManyParams(c, 1)) return fail(kParamCount);
    auto& s = ctx.state;
    if (s.receipt) return fail(kWrongMode);
    const auto now = ctx.clock.now();
    const FiscalRecord* written = nullptr;
    if (s.fiscal) {
        s.fiscalMemory.push_back(
            {DateTime{now.year, now.month, now.day}, s.dailyTotals, s.dailyReceipts});
        written = &s.fiscalMemory.back();
    }
    Printouts(ctx.roll, s).dailyReport(now, written);
    std::fill(s.dailyTotals.begin(), s.dailyTotals.end(), Currency{});
    s.dailyReceipts = 0;
    return ok();
}

Outcome periodicReport(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 6) return fail(kParamCount);
    if (ctx.state.receipt) return fail(kWrongMode);
    auto from = dateFrom(c, 0, false), to = dateFrom(c, 3, false);
    if (!from || !to || dayNumber(*from) > dayNumber(*to)) return fail(kDate);
    std::vector<const FiscalRecord*> records;
    for (const auto& record : ctx.state.fiscalMemory) {
        const auto day = dayNumber(record.date);
        if (day >= dayNumber(*from) && day <= dayNumber(*to)) records.push_back(&record);
    }
    Printouts(ctx.roll, ctx.state).periodicReport(*from, *to, records);
    return ok();
}

bool validDescriptor(const std::optional<std::string>& text) {
    return text && !text->empty() && text->size() <= kMaxDescriptorLength;
}

Outcome shiftReport(CommandContext& ctx, const Command& c) {
    if (tooManyParams(c, 1)) return fail(kParamCount);
    auto& s = ctx.state;
    if (s.receipt) return fail(kWrongMode);
    FieldReader fields(c.body);
    auto shift = fields.text();
    if (!validDescriptor(shift)) return fail(kBadShift);
    auto cashier = fields.text();
    if (!validDescriptor(cashier)) return fail(kBadCashier);
    Printouts(ctx.roll, s).shiftReport(ctx.clock.now(), *shift, *cashier);
    std::fill(s.shiftTotals.begin(), s.shiftTotals.end(), Currency{});
    s.shiftReceipts = 0;
    return ok();
}

Outcome cashBalance(CommandContext& ctx, const Command& c) {
    if (tooManyParams(c, 1)) return fail(kParamCount);
    if (ctx.state.receipt) return fail(kWrongMode);
    Printouts(ctx.roll, ctx.state).cashBalance(ctx.clock.now());
    return ok();
}

Outcome cashMovement(CommandContext& ctx, const Command& c, bool in) {
    if (tooManyParams(c, 1)) return fail(kParamCount);
    auto& s = ctx.state;
    if (s.receipt) return fail(kWrongMode);
    FieldReader fields(c.body);
    auto text = fields.amountText();
    if (!text) return fail(kParamCount);
    auto amount = parseWireAmount(*text);
    if (!amount || *amount <= Currency{} || *amount > kMaxRegister) return fail(kBadPayment);
    int result = kNone;
    if (in) {
        if (s.cash + *amount > kMaxRegister) return fail(kCashOverflow);
        s.cash += *amount;
    } else if (*amount > s.cash) {
        s.cash = Currency{};  // the printer pays out what it has and says so
        result = kCashBelowZero;
    } else {
        s.cash -= *amount;
    }
    Printouts(ctx.roll, s).cashMovement(ctx.clock.now(), in, *amount);
    return {result, {}};
}

Outcome cashIn(CommandContext& ctx, const Command& c) {
    return cashMovement(ctx, c, true);
}
Outcome cashOut(CommandContext& ctx, const Command& c) {
    return cashMovement(ctx, c, false);
}

Outcome openDrawer(CommandContext&, const Command&) {
    return ok();
}

Outcome displayText(CommandContext& ctx, const Command& c) {
    ctx.state.display = c.body;
    return ok();
}

using K = CommandKind;

// clang-format off
constexpr CommandRow kCommands[] = {
    // code  selector      kind          open text  handler
    {"#e",   std::nullopt, K::Setting,   false,     errorMode},
    {"#s",   std::nullopt, K::Query,     false,     fullStatus},
    {"#n",   std::nullopt, K::Query,     false,     lastError},
    {"#c",   std::nullopt, K::Query,     false,     readClock},
    {"$c",   std::nullopt, K::Setting,   false,     setClock},
    {"$f",   0,            K::Setting,   false,     programHeader},
    {"$p",   std::nullopt, K::Printing,  false,     programTaxRates},
    {"$n",   std::nullopt, K::Setting,   false,     programUniqueNumber},
    {"$h",   std::nullopt, K::Printing,  false,     openReceipt},
    {"$l",   std::nullopt, K::Printing,  false,     receiptItem},
    {"$e",   0,            K::Printing,  false,     abortReceipt},
    {"$e",   1,            K::Printing,  false,     closeReceipt},
    {"#r",   std::nullopt, K::Printing,  false,     dailyReport},
    {"#o",   std::nullopt, K::Printing,  false,     periodicReport},
    {"#k",   std::nullopt, K::Printing,  false,     shiftReport},
    {"#t",   std::nullopt, K::Printing,  false,     cashBalance},
    {"#i",   std::nullopt, K::Printing,  false,     cashIn},
    {"#d",   std::nullopt, K::Printing,  false,     cashOut},
    {"$d",   1,            K::Setting,   true,      openDrawer},
    {"$d",   2,            K::Setting,   true,      displayText},
};
// clang-format on

}  // namespace

const PrinterModel& druvexPl10() {
    static const PrinterModel model{
        "DRUVEX PL 1.0",
        6,
        kCommands,
        {kTransmission, kParamCount, kBadParam, kUnknownCommand, kWrongMode, kPaperOut, kIoError},
    };
    return model;
}

const PrinterModel* findModel(std::string_view name) {
    for (const auto* model : {&druvexPl10(), &druvexVe10(), &xt9kRo10(), &servicePl(), &serviceMk()})
        if (model->name == name) return model;
    return nullptr;
}

}  // namespace tarq::fpsim
