// BRENOR PL 1.0 over its parent: it remembers the last receipt it printed and answers the "?l"
// reads from it, drives two auxiliary serial ports ("^x"), keeps an option table ("^c") and its
// notification settings ("^e"). Its replies carry a check code.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "comm/control_chars.h"
#include "comm/frame_codec.h"
#include "tools/fpsim/command_context.h"
#include "tools/fpsim/field_reader.h"
#include "tools/fpsim/model_commands.h"

using tarq::comm::EConvertError;
using tarq::comm::bytesToHex;
using tarq::comm::hexToBytes;

namespace tarq::fpsim {
namespace {

// The largest byte count a single "^x" read may ask for; auxRead refuses anything above it.
constexpr int kAuxChunk = 256;
// Ports are numbered 1 and 2 in parameter 1; auxPort subtracts this to index the two-element port
// array.
constexpr int kFirstAuxPort = 1;
// Options the table reports even before anything was written.
constexpr int kReportedOptions = 20;

// Error 0 means success, with an empty reply unless one is given.
Outcome ok(std::string reply = {}) {
    return {0, std::move(reply)};
}

// A reply body with its check code.
Outcome verified(std::string body) {
    // The check code is computed over the body alone and appended after it.
    return ok(body + wire::checkCode(body));
}

// Every amount field ends with '/', so joined amounts read "value/value/".
std::string amount(Currency value) {
    return value.toWireText() + "/";
}

// "2.5kg" or "2.5 kg": the number, then the unit.
bool splitQuantity(const std::string& field, Currency& quantity, std::string& unit) {
    // The number is the leading run of digits and dots; parseWireAmount decides whether it is
    // valid. For "2.5 kg", end is 3, the number text is "2.5" and the unit starts at 4.
    std::size_t end = 0;
    while (end < field.size() && ((field[end] >= '0' && field[end] <= '9') || field[end] == '.'))
        ++end;
    const auto parsed = parseWireAmount(std::string_view(field).substr(0, end));
    if (!parsed) return false;
    quantity = *parsed;
    // find_first_not_of returns npos when nothing but spaces follows, as in "3", and std::min
    // turns that into the field size, so the unit is empty.
    unit = field.substr(std::min(field.find_first_not_of(' ', end), field.size()));
    return true;
}

std::string quantityText(Currency quantity, const std::string& unit) {
    // The unit follows one space and is left out when empty; the field always ends with CR.
    return quantity.toWireText() + (unit.empty() ? "" : " " + unit) + "\r";
}

AuxPort* auxPort(CommandContext& ctx, const Command& c) {
    const auto port = c.number(1);
    // A missing port parameter, or one other than 1 or 2, gives null, and each caller turns that
    // into BadParam.
    if (!port || *port < kFirstAuxPort || *port >= kFirstAuxPort + 2) return nullptr;
    return &ctx.state.aux.ports[static_cast<std::size_t>(*port - kFirstAuxPort)];
}

// ---- the receipt remembered ----

Outcome openReceipt(CommandContext& ctx, const Command& c) {
    const auto outcome = ctx.inherited(c);
    // The line memory is reset only when the parent accepts the open, so a refused open keeps the
    // receipt already in progress.
    if (outcome.error == 0) ctx.state.lastReceipt.printing = {};
    return outcome;
}

// A sale line the parent took: name, [code], quantity and unit, rate, price, value.
void rememberItem(CommandContext& ctx, const Command& c, bool withCode) {
    // An absent first parameter is treated like 0, and that line is not remembered.
    if (c.number(0).value_or(0) == 0) return;  // a void
    FieldReader fields(c.body);
    RememberedItem item;
    const auto name = fields.text();
    // Without a code field, the code is an empty string, so the same all-present check covers both
    // layouts.
    const auto code = withCode ? fields.text() : std::optional<std::string>("");
    const auto quantity = fields.text();
    const auto rate = fields.amountText(), price = fields.amountText(), value = fields.amountText();
    // A missing field or an unsplittable quantity leaves the line unremembered, but the parent's
    // result still stands.
    if (!name || !code || !quantity || !rate || !price || !value ||
        !splitQuantity(*quantity, item.quantity, item.unit))
        return;
    item.name = *name;
    item.code = *code;
    // The rate is kept as sent text; a price or value that does not parse is stored as zero.
    item.rate = *rate;
    item.price = parseWireAmount(*price).value_or(Currency());
    item.value = parseWireAmount(*value).value_or(Currency());
    ctx.state.lastReceipt.printing.items.push_back(std::move(item));
}

Outcome receiptItem(CommandContext& ctx, const Command& c) {
    const auto outcome = ctx.inherited(c);
    // The line is remembered only after the parent has accepted it.
    if (outcome.error == 0) rememberItem(ctx, c, false);
    return outcome;
}

// "^l": the sale line with a goods code after the name.
Outcome receiptItemWithCode(CommandContext& ctx, const Command& c) {
    FieldReader fields(c.body);
    const auto name = fields.text();
    // Both the name and a code field must be present. The code is read here only to check that it
    // is there.
    if (!name || !fields.text()) return ctx.fail(Fault::ParamCount);
    Command sale = c;
    sale.code = "$l";
    // The body is rebuilt without the code field, under "$l", so the sale-line row found by
    // inherited sees its own layout.
    sale.body = *name + "\r" + std::string(fields.rest());
    const auto outcome = ctx.inherited(sale);
    // The original command is remembered, not the rebuilt one, so the code comes from the original
    // body.
    if (outcome.error == 0) rememberItem(ctx, c, true);
    return outcome;
}

// "6$d"/"7$d" deposits taken, "10$d"/"11$d" returned: value "/", [name CR, quantity CR].
Outcome deposit(CommandContext& ctx, const Command& c) {
    // Deposits are not passed to the parent; they exist only in this memory and are accepted only
    // inside an open receipt.
    if (!ctx.state.receipt.open) return ctx.fail(Fault::NoTransaction);
    FieldReader fields(c.body);
    const auto value = fields.amountText();
    const auto parsed = value ? parseWireAmount(*value) : std::nullopt;
    if (!parsed) return ctx.fail(Fault::BadPrice);
    RememberedDeposit deposit;
    deposit.value = *parsed;
    // With no name and quantity after the value, the deposit counts as one unit.
    deposit.quantity = Currency::fromUnits(1);
    // If any text follows the value, both the name and the quantity must be present.
    if (!fields.rest().empty()) {
        const auto name = fields.text(), quantity = fields.text();
        if (!name || !quantity || !splitQuantity(*quantity, deposit.quantity, deposit.unit))
            return ctx.fail(Fault::ParamCount);
        deposit.name = *name;
    }
    // Selectors 10 and 11 are returns, so their quantity is negated while the value stays
    // positive. summaryFields later uses the sign to choose between in and out.
    if (c.number(0).value_or(0) >= 10) deposit.quantity = -deposit.quantity;
    ctx.state.lastReceipt.printing.deposits.push_back(std::move(deposit));
    return ok();
}

// "1;form$b" value "/", name CR: a payment form of the receipt being printed.
Outcome payment(CommandContext& ctx, const Command& c) {
    if (!ctx.state.receipt.open) return ctx.fail(Fault::NoTransaction);
    // The form number is parameter 1, after the "1" selector. It must be 0 to 7 because
    // summaryFields indexes eight-slot arrays with it.
    const auto form = c.number(1);
    FieldReader fields(c.body);
    const auto value = fields.amountText();
    const auto name = fields.text();
    const auto parsed = value ? parseWireAmount(*value) : std::nullopt;
    if (!form || *form < 0 || *form > 7 || !parsed || !name) return ctx.fail(Fault::BadPayment);
    // Payments are kept only here; the parent never sees this command.
    ctx.state.lastReceipt.printing.payments.push_back({static_cast<int>(*form), *parsed, *name});
    return ok();
}

// The close: cashier code, footer lines, paid "/", total "/".
Outcome closeReceipt(CommandContext& ctx, const Command& c) {
    const auto outcome = ctx.inherited(c);
    if (outcome.error != 0) return outcome;
    auto& memory = ctx.state.lastReceipt;
    // The receipt being printed becomes the last one only after the parent's close succeeds.
    // printing is reset explicitly so the next receipt starts empty.
    auto receipt = std::move(memory.printing);
    memory.printing = {};
    FieldReader fields(c.body);
    receipt.cashier = fields.text().value_or("");
    // Parameter 2 counts the footer lines, which are skipped to reach the two amounts.
    for (long long i = 0; i < c.number(2).value_or(0); ++i)
        fields.text();
    const auto paid = parseWireAmount(fields.amountText().value_or("0")).value_or(Currency());
    receipt.total = parseWireAmount(fields.amountText().value_or("0")).value_or(Currency());
    // A zero paid amount means the receipt was paid exactly. Paid 0 with total 12.00 gives paid
    // 12.00 and change 0, while paid 20.00 gives change 8.00.
    receipt.paid = paid.isZero() ? receipt.total : paid;
    receipt.change = receipt.paid - receipt.total;
    // The receipt number is read from the printer state after the parent has closed the receipt.
    receipt.number = ctx.state.receipt.number;
    receipt.closed = ctx.clock.now();
    memory.last = std::move(receipt);
    return outcome;
}

// ---- "?l" reads ----

std::string summaryFields(const RememberedReceipt& r) {
    // There is one slot per form 0 to 7. Form 0 is summed but never reported, because both output
    // loops run from 1 to 7.
    Currency byForm[8];
    std::string firstName[8];
    for (const auto& p : r.payments) {
        // Each form keeps the first name it was paid with; later payments in that form add only
        // their value.
        if (firstName[p.form].empty()) firstName[p.form] = p.name;
        byForm[p.form] += p.value;
    }
    Currency in, out;
    for (const auto& d : r.deposits)
        (d.quantity < Currency() ? out : in) += d.value;
    const auto& t = r.closed;
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    // The layout is fixed: the receipt number and total appear twice and paid appears twice, and
    // every literal "0/" is sent as zero.
    std::string s = "1/0/" + std::to_string(r.number) + "/" + date + "\r" +
                    std::to_string(r.number) + "/\r\r" + r.cashier + "\r" +
                    std::to_string(r.items.size()) + "/" + std::to_string(r.deposits.size()) + "/" +
                    std::to_string(r.payments.size()) + "/" + amount(r.total) + "0/0/\r" +
                    amount(r.total) + "0/" + amount(in) + amount(out) + amount(r.paid) +
                    amount(r.paid);
    for (int form = 1; form <= 7; ++form)
        s += amount(byForm[form]);
    s += "0/";  // cash in euro
    for (int form = 1; form <= 7; ++form)
        s += firstName[form] + "\r";
    return s + "0/" + amount(r.change) + "0/";
}

Outcome readLastReceipt(CommandContext& ctx, const Command& c) {
    const auto& last = ctx.state.lastReceipt.last;
    // Parameter 0 picks the read: 0 for the summary, 1 for an item, 2 for a deposit and 3 for a
    // payment. Parameter 1 is a 1-based index.
    const auto kind = c.number(0).value_or(-1);
    const auto index = c.number(1).value_or(0);
    const std::string head = std::to_string(kind) + "?l";
    // Every kind fails until some receipt has been closed.
    if (!last) return ctx.fail(Fault::NoTransaction);
    if (kind == 0) return verified(head + summaryFields(*last));
    // An index of 0 or below would wrap around here, so each branch also checks index >= 1.
    const auto at = static_cast<std::size_t>(index - 1);
    const auto entry = std::to_string(index) + "/";
    if (kind == 1 && index >= 1 && at < last->items.size()) {
        const auto& i = last->items[at];
        return verified(head + entry + i.name + "\r" + i.code + "\r" +
                        quantityText(i.quantity, i.unit) + i.rate + "/" + amount(i.price) +
                        amount(i.value) + "0/-1/0/\r0/" + amount(i.value));
    }
    if (kind == 2 && index >= 1 && at < last->deposits.size()) {
        const auto& d = last->deposits[at];
        return verified(head + entry + d.name + "\r" + quantityText(d.quantity, d.unit) +
                        amount(d.value) + amount(d.value));
    }
    if (kind == 3 && index >= 1 && at < last->payments.size()) {
        const auto& p = last->payments[at];
        return verified(head + entry + std::to_string(p.form) + "/" + amount(p.value) + p.name +
                        "\r");
    }
    // An unknown kind or an out-of-range index still succeeds, with the header alone.
    return verified(head);
}

// ---- auxiliary ports ----

Outcome auxReset(CommandContext& ctx, const Command& c) {
    auto* port = auxPort(ctx, c);
    // Exactly three parameters: the selector, the port and one more.
    if (!port || c.params.size() != 3) return ctx.fail(Fault::BadParam);
    port->toHost.clear();
    port->fromHost.clear();
    return ok();
}

Outcome auxQueueLength(CommandContext& ctx, const Command& c) {
    auto* port = auxPort(ctx, c);
    if (!port || c.params.size() != 3) return ctx.fail(Fault::BadParam);
    // Parameters 1 and 2 are echoed back before the count of bytes waiting for the host.
    return verified("1;" + c.params[1] + ";" + c.params[2] + "^x" +
                    std::to_string(port->toHost.size()) + "/");
}

Outcome auxRead(CommandContext& ctx, const Command& c) {
    auto* port = auxPort(ctx, c);
    FieldReader fields(c.body);
    const auto count = parseWireAmount(fields.amountText().value_or(""));
    // The count must be 0 to 256; anything outside that range is refused.
    if (!port || !count || *count < Currency() || *count > Currency::fromUnits(kAuxChunk))
        return ctx.fail(Fault::BadParam);
    const auto n = std::min<std::size_t>(port->toHost.size(),
                                         static_cast<std::size_t>(count->raw() / Currency::kScale));
    const auto end = port->toHost.begin() + static_cast<std::ptrdiff_t>(n);
    const std::string bytes(port->toHost.begin(), end);
    // The bytes read leave the queue, so a repeated read returns newer data.
    port->toHost.erase(port->toHost.begin(), end);
    // The reply states the count actually read, followed by those bytes as hex.
    return verified("2; " + c.params[1] + ";2^x" + std::to_string(n) + "/" + bytesToHex(bytes) +
                    "\r");
}

Outcome auxWrite(CommandContext& ctx, const Command& c) {
    auto* port = auxPort(ctx, c);
    FieldReader fields(c.body);
    const auto count = parseWireAmount(fields.amountText().value_or(""));
    const std::string hex(fields.rest());
    if (!port || !count ||
        count->raw() / Currency::kScale * 2 != static_cast<long long>(hex.size()))
        return ctx.fail(Fault::BadParam);
    try {
        // Bad hex throws EConvertError before anything is appended, so the port is left unchanged.
        port->fromHost += hexToBytes(hex);
    } catch (const EConvertError&) {
        return ctx.fail(Fault::BadParam);
    }
    return ok();
}

// ---- options and notifications ----

Outcome readOptions(CommandContext& ctx) {
    const auto& values = ctx.state.options.values;
    int count = kReportedOptions;
    // The map is ordered, so rbegin holds the highest option number. With options 3 and 25 stored,
    // 26 entries are sent for numbers 0 to 25, and unset ones report 0.
    if (!values.empty()) count = std::max(count, values.rbegin()->first + 1);
    std::string body = "^c" + std::to_string(count) + "\r";
    for (int i = 0; i < count; ++i) {
        const auto found = values.find(i);
        body += std::to_string(i) + "\r" +
                std::to_string(found == values.end() ? 0 : found->second) + "\r";
    }
    return verified(body);
}

Outcome writeOptions(CommandContext& ctx, const Command& c) {
    const auto count = c.number(0);
    // Exactly one parameter is allowed: the number of number/value pairs that follow.
    if (c.params.size() != 1 || !count || *count < 0) return ctx.fail(Fault::ParamCount);
    FieldReader fields(c.body);
    // Pairs collect here and are applied only after all of them parse and no text remains, so a
    // bad request changes nothing. For a repeated number, the last value wins.
    std::map<int, int> written;
    for (long long i = 0; i < *count; ++i) {
        const auto number = parseWireAmount(fields.text().value_or(""));
        const auto value = parseWireAmount(fields.text().value_or(""));
        // Option numbers must not be negative, but values may be.
        if (!number || !value || *number < Currency()) return ctx.fail(Fault::BadParam);
        written[static_cast<int>(number->raw() / Currency::kScale)] =
            static_cast<int>(value->raw() / Currency::kScale);
    }
    if (!fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    for (const auto& [number, value] : written)
        ctx.state.options.values[number] = value;
    return ok();
}

Outcome notificationInfo(CommandContext& ctx, const Command&) {
    const auto& n = ctx.state.notifications;
    // lockMode reads -1 until a mode command sets a lock.
    return verified("9^e" + std::to_string(n.mode) + "/" + std::to_string(n.lockMode) + "/");
}

// "^c" reads the table; "n^c" writes n options.
Outcome options(CommandContext& ctx, const Command& c) {
    // No parameters means a read; any parameter means a write.
    return c.params.empty() ? readOptions(ctx) : writeOptions(ctx, c);
}

// "action^e" Mode "/" [LockMode "/"].
Outcome notificationMode(CommandContext& ctx, const Command& c) {
    FieldReader fields(c.body);
    const auto mode = parseWireAmount(fields.amountText().value_or(""));
    if (!mode) return ctx.fail(Fault::BadParam);
    auto& n = ctx.state.notifications;
    n.mode = static_cast<int>(mode->raw() / Currency::kScale);
    const auto lock = fields.amountText();
    // A missing lock field gives -1, and so does one that does not parse, through the
    // fromUnits(-1) fallback.
    n.lockMode =
        lock ? static_cast<int>(parseWireAmount(*lock).value_or(Currency::fromUnits(-1)).raw() /
                                Currency::kScale)
             : -1;
    return ok();
}

using K = CommandKind;

// clang-format off
constexpr CommandRow kBrenorCommands[] = {
    // code  selector      kind          open text  handler
    {"$h",   std::nullopt, K::Printing,  false,     openReceipt},
    {"$l",   std::nullopt, K::Printing,  false,     receiptItem},
    {"^l",   std::nullopt, K::Printing,  false,     receiptItemWithCode},
    {"$e",   1,            K::Printing,  false,     closeReceipt},
    {"$d",   6,            K::Printing,  false,     deposit},
    {"$d",   7,            K::Printing,  false,     deposit},
    {"$d",   10,           K::Printing,  false,     deposit},
    {"$d",   11,           K::Printing,  false,     deposit},
    {"$b",   1,            K::Printing,  false,     payment},
    {"?l",   std::nullopt, K::Query,     false,     readLastReceipt},
    {"^x",   0,            K::Setting,   false,     auxReset},
    {"^x",   1,            K::Query,     false,     auxQueueLength},
    {"^x",   2,            K::Query,     false,     auxRead},
    {"^x",   3,            K::Setting,   true,      auxWrite},
    {"^c",   std::nullopt, K::Setting,   false,     options},
    {"^e",   9,            K::Query,     false,     notificationInfo},
    {"^e",   std::nullopt, K::Setting,   false,     notificationMode},
};
// clang-format on

}  // namespace

ModelTables brenorPlTables() {
    // Only a command table is supplied; the other two tables are empty.
    return {kBrenorCommands, {}, {}};
}

}  // namespace tarq::fpsim
