// The FOSKA E printers. FOSKA E PL 1.0 keeps an electronic copy (a folder of text files standing
// for its memory card, read back by packets), prints VAT invoices and answers document,
// transaction and invoice-line queries; FOSKA E SQ 1.0 adds its article (PLU) database and the
// "$k" printouts. Their replies carry their own check code.
#include <fstream>

#include "comm/ecopy_codec.h"
#include "comm/frame_codec.h"
#include "tools/fpsim/command_context.h"
#include "tools/fpsim/field_reader.h"
#include "tools/fpsim/model_commands.h"
#include "tools/fpsim/printouts.h"

namespace tarq::fpsim {
namespace {

// File bytes in one packet: encoded they stay well inside the host's 2048-byte reply.
constexpr std::size_t kPacketBytes = 400;
// This is the only range value readCopy accepts; any other value in the range field is refused
// with BadParam.
constexpr int kFileRange = 5;
// This is the longest name that invoice lines and PLU records take; an empty or longer name gives
// BadName.
constexpr std::size_t kMaxNameLength = 40;
// PLU indexes run from 1 to this value in pluInsert, and pluInfo reports it as the capacity.
constexpr long long kPluCapacity = 1000;
// This value is only reported by pluInfo; stored prices keep whatever decimals they were parsed
// with.
constexpr int kPluPrecision = 2;

// The check code is computed over the body and appended to it, so it covers everything that comes
// before it in the reply.
Outcome verified(std::string body) {
    body += wire::checkCode(body);
    return {0, std::move(body)};
}

std::string number(long long n) {
    return std::to_string(n);
}

// A card file named by the host: a plain name inside the card folder, never a path out of it.
bool plainName(const std::string& name) {
    // An empty name, ".", ".." and any name holding a slash or backslash are refused, so joining
    // the name to the card folder stays one level down: "a.txt" passes, while "../x" and "d/x"
    // fail.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

// ---- electronic copy ----

// The next packet of the file being read; even packets go in encoding 1, odd ones in 2, so a
// reader meets both.
Outcome copyPacket(CommandContext& ctx) {
    auto& copy = ctx.state.ecopy;
    // With no file being read (none was started, or the last packet has already gone), the reply
    // is a fixed packet that carries the current number and no data, not an error.
    if (copy.reading.empty()) return verified("@EP" + number(copy.packet) + "/2/\r1/0/\r");
    std::error_code error;
    // The size is read again for each packet, so "last" is judged against the file as it stands
    // now.
    const auto size = std::filesystem::file_size(copy.reading, error);
    std::ifstream in(copy.reading, std::ios::binary);
    if (error || !in) {
        // Clearing the read means that the next continuation gets the no-data reply instead of
        // retrying the file.
        copy.reading.clear();
        return ctx.fail(Fault::BadParam);
    }
    std::string bytes(kPacketBytes, '\0');
    // Up to 400 bytes are read from the saved offset, and gcount trims the buffer at end of file.
    // A 1000-byte file gives packets of 400, 400 and 200 bytes, and the third is marked last.
    in.seekg(static_cast<std::streamoff>(copy.offset));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    copy.offset += bytes.size();
    // Because the test is >=, an empty file is marked last on its first, zero-byte packet.
    const bool last = copy.offset >= size;
    // Packet 0 uses encoding 1, packet 1 uses encoding 2, packet 2 uses encoding 1 again, and so
    // on.
    const int encoding = copy.packet % 2 == 0 ? 1 : 2;
    const auto data = wire::encodeECopyData(encoding, bytes);
    // The number sent is the one before the increment. The reply carries the last flag, the bare
    // file name without its folder, then the encoding, the encoded length and the data.
    auto reply = verified("@EP" + number(copy.packet++) + "/" + (last ? "1" : "0") + "/" +
                          copy.reading.filename().string() + "\r" + number(encoding) + "/" +
                          number(static_cast<long long>(data.size())) + "/" + data + "\r");
    // After the last packet the read ends, and a further "@EP1" gets the no-data reply.
    if (last) copy.reading.clear();
    return reply;
}

// "@EP0/range/folder CR begin CR end CR encoding/" starts a read; "@EP1/..." continues it.
Outcome readCopy(CommandContext& ctx, const Command& c) {
    FieldReader fields(c.body);
    // All five fields and the trailing encoding field must be present before the step is looked
    // at, so even a continuation without them fails with ParamCount.
    const auto step = fields.amountText(), range = fields.amountText();
    const auto folder = fields.text(), begin = fields.text(), end = fields.text();
    if (!step || !range || !folder || !begin || !end || !fields.amountText())
        return ctx.fail(Fault::ParamCount);
    auto& copy = ctx.state.ecopy;
    // A continuation ignores the fields it sent and goes on from the stored offset and packet
    // number.
    if (*step == "1") return copyPacket(ctx);
    if (*step != "0") return ctx.fail(Fault::BadParam);
    // Only whole files by name are kept on this card.
    if (*range != number(kFileRange) || copy.folder.empty() || !plainName(*begin) ||
        (!folder->empty() && !plainName(*folder)))
        return ctx.fail(Fault::BadParam);
    // An empty folder field reads from the card folder itself, otherwise from one subfolder of it:
    // folder "z" with begin "a.txt" gives <card>/z/a.txt.
    const auto path = folder->empty() ? copy.folder / *begin : copy.folder / *folder / *begin;
    // Directories and missing names are refused before any read state is touched, so a failed
    // start leaves a read in progress as it was.
    if (!std::filesystem::is_regular_file(path)) return ctx.fail(Fault::BadParam);
    // A new start drops any read in progress, begins again at offset 0 and packet 0, and sends the
    // first packet in the same reply.
    copy.reading = path;
    copy.offset = 0;
    copy.packet = 0;
    return copyPacket(ctx);
}

// ---- invoices ----

std::optional<std::vector<std::string>> lines(FieldReader& fields, long long count) {
    // Unlike FieldReader::lines, this keeps each line apart and without its CR. It fails when
    // fewer than count CR-ended lines are present.
    std::vector<std::string> out;
    for (long long i = 0; i < count; ++i) {
        auto line = fields.text();
        if (!line) return std::nullopt;
        out.push_back(std::move(*line));
    }
    return out;
}

// Lines are taken until no CR-ended one is left; trailing text without a CR stays in rest() for
// the caller to check.
std::vector<std::string> restLines(FieldReader& fields) {
    std::vector<std::string> out;
    while (auto line = fields.text())
        out.push_back(std::move(*line));
    return out;
}

// Ten parameters, then number, buyer lines, tax id and the optional lines. A receipt opening
// has fewer and goes to the model below.
Outcome openInvoice(CommandContext& ctx, const Command& c) {
    // Any other parameter count is treated as a receipt opening and goes to the model's own
    // command of the same code.
    if (c.params.size() != 10) return ctx.inherited(c);
    const auto buyerLines = c.number(1);
    // Parameter 1 is the number of buyer lines, from 0 to 5.
    if (!buyerLines || *buyerLines < 0 || *buyerLines > 5) return ctx.fail(Fault::BadParam);
    // Only one document may be open at a time, and this is checked before the body is read.
    if (ctx.state.receipt.open || ctx.state.invoice.open) return ctx.fail(Fault::WrongMode);
    FieldReader fields(c.body);
    const auto invoiceNumber = fields.text();
    const auto buyer = lines(fields, *buyerLines);
    const auto taxId = fields.text();
    if (!invoiceNumber || !buyer || !taxId) return ctx.fail(Fault::ParamCount);
    // At most five optional lines are allowed, and leftover text without a closing CR counts as
    // ExtraText.
    const auto optional = restLines(fields);
    if (!fields.rest().empty() || optional.size() > 5) return ctx.fail(Fault::ExtraText);
    // The invoice is opened only after every check has passed, so a refused opening prints
    // nothing. Its line count starts at 0, invoiceItem raises it, and closeInvoice clears the
    // whole record.
    ctx.state.invoice = {true, 0};
    Printouts(ctx.roll, ctx.state).receiptHeader(ctx.clock.now(), {});
    ctx.roll.centered("FAKTURA VAT " + ctx.roll.fromPrinter(*invoiceNumber));
    ctx.roll.line("Nabywca:");
    for (const auto& line : *buyer)
        ctx.roll.line(ctx.roll.fromPrinter(line));
    ctx.roll.line("NIP: " + ctx.roll.fromPrinter(*taxId));
    for (const auto& line : optional)
        if (!line.empty()) ctx.roll.line(ctx.roll.fromPrinter(line));
    ctx.roll.rule();
    return {};
}

// "copies;buyer;seller;paid;yy;mm;dd;summary@c" and the optional lines.
Outcome invoiceDetails(CommandContext& ctx, const Command& c) {
    // Only the number of parameters is checked here, and only the three date parameters are read.
    if (c.params.size() != 8) return ctx.fail(Fault::ParamCount);
    if (!ctx.state.invoice.open) return ctx.fail(Fault::NoTransaction);
    // Parameters 4 to 6 are the year, month and day; they must be numbers, but their range is not
    // checked.
    const auto y = c.number(4), m = c.number(5), d = c.number(6);
    if (!y || !m || !d) return ctx.fail(Fault::Date);
    FieldReader fields(c.body);
    // The body may hold up to six CR-ended lines and nothing after them.
    if (restLines(fields).size() > 6 || !fields.rest().empty()) return ctx.fail(Fault::ExtraText);
    char date[16];
    // The year is written as two digits after "20": 24, 3 and 7 give 2024-03-07.
    std::snprintf(date, sizeof date, "20%02lld-%02lld-%02lld", *y, *m, *d);
    ctx.roll.line(std::string("Data sprzeda\xC5\xBCy: ") + date);
    return {};
}

// "line;0;0;described$l" name, quantity and unit, rate, price, value, [description].
Outcome invoiceItem(CommandContext& ctx, const Command& c) {
    // Outside an invoice, this code is a receipt line and goes to the model below.
    if (!ctx.state.invoice.open) return ctx.inherited(c);
    if (c.params.size() != 4) return ctx.fail(Fault::ParamCount);
    FieldReader fields(c.body);
    const auto name = fields.text(), quantity = fields.text(), rate = fields.amountText();
    const auto price = fields.amountText(), value = fields.amountText();
    if (!name || !quantity || !rate || !price || !value) return ctx.fail(Fault::ParamCount);
    if (name->empty() || name->size() > kMaxNameLength) return ctx.fail(Fault::BadName);
    const auto amount = parseWireAmount(*value);
    // The price and the value must both have the wire shape. Only the value is kept as an amount;
    // the price and the rate are printed as the host sent them.
    if (!parseWireAmount(*price) || !amount) return ctx.fail(Fault::BadPrice);
    // Parameter 3 equal to 1 asks for a description line after the value. A parameter 3 that
    // cannot be read counts as no description.
    const auto description = c.number(3) == 1 ? fields.text() : std::optional<std::string>();
    if (c.number(3) == 1 && !description) return ctx.fail(Fault::ParamCount);
    if (!fields.rest().empty()) return ctx.fail(Fault::ExtraText);
    ctx.state.invoice.lines++;
    ctx.roll.line(ctx.roll.fromPrinter(*name));
    if (description) ctx.roll.line("  " + ctx.roll.fromPrinter(*description));
    // The left column repeats the quantity, price and rate as text, and the right column shows the
    // parsed value.
    ctx.roll.columns(ctx.roll.fromPrinter(*quantity) + " x " + *price + " " + *rate,
                     rollAmount(*amount));
    return {};
}

// "1;0;count$e" cashier, footer lines, cash, total; "0$e" cancels.
Outcome closeInvoice(CommandContext& ctx, const Command& c) {
    // Without an open invoice, this code closes a receipt through the model below.
    if (!ctx.state.invoice.open) return ctx.inherited(c);
    // A cancel clears the invoice and cuts the roll without checking the body or the number of
    // parameters. A parameter 0 that cannot be read is not taken as a cancel.
    if (c.number(0) == 0) {
        ctx.state.invoice = {};
        ctx.roll.centered("FAKTURA ANULOWANA");
        ctx.roll.cut();
        return {};
    }
    // Closing needs exactly three parameters, the third being the number of footer lines, from 0
    // to 3. Any other parameter count ends as LineCount.
    const auto count = c.params.size() == 3 ? c.number(2) : std::nullopt;
    if (!count || *count < 0 || *count > 3) return ctx.fail(Fault::LineCount);
    FieldReader fields(c.body);
    const auto cashier = fields.text();
    const auto footer = lines(fields, *count);
    const auto cash = fields.amountText(), total = fields.amountText();
    // A missing total and a total of the wrong shape both end as ParamCount below.
    const auto totalValue = total ? parseWireAmount(*total) : std::nullopt;
    if (!cashier || !footer || !cash || !parseWireAmount(*cash) || !totalValue)
        return ctx.fail(Fault::ParamCount);
    if (!fields.rest().empty()) return ctx.fail(Fault::ExtraText);
    ctx.roll.rule();
    // The total is printed as the host sent it; the line values are not added up. The cash field
    // is checked only for shape.
    ctx.roll.columns("RAZEM", rollAmount(*totalValue));
    for (const auto& line : *footer)
        ctx.roll.line(ctx.roll.fromPrinter(line));
    ctx.roll.line("Wystawi\xC5\x82: " + ctx.roll.fromPrinter(*cashier));
    ctx.roll.cut();
    // The invoice is cleared only after printing, so the next "$h" can open a new invoice.
    ctx.state.invoice = {};
    return {};
}

// ---- information ----

Outcome documentInfo(CommandContext& ctx, const Command&) {
    // The reply gives the current receipt number, then 1 when the sales totals are zero, else 0.
    return verified("50#X" + number(ctx.state.receipt.number) + "/" +
                    (ctx.state.totals.salesZero() ? "1" : "0") + "/");
}

// The selector (0 to 2) is echoed back, followed by 1 when a receipt or invoice is open. The eight
// values that follow are always 0.
Outcome transactionInfo(CommandContext& ctx, const Command& c) {
    const auto which = c.number(1);
    if (c.params.size() != 2 || !which || *which < 0 || *which > 2)
        return ctx.fail(Fault::BadParam);
    std::string body = "100;" + number(*which) + ";" +
                       (ctx.state.receipt.open || ctx.state.invoice.open ? "1" : "0") + "#X";
    for (int i = 0; i < 8; ++i)
        body += "0/";
    return verified(body);
}

Outcome invoiceItemInfo(CommandContext& ctx, const Command& c) {
    // Only the parameter count is checked; the reply is a single zero value whatever line was
    // asked for.
    if (c.params.size() != 3) return ctx.fail(Fault::ParamCount);
    return verified("200#X0/");
}

// The setting is accepted when it has two parameters, and nothing in the state changes.
Outcome selectTotals(CommandContext& ctx, const Command& c) {
    return c.params.size() == 2 ? Outcome{} : ctx.fail(Fault::ParamCount);
}

// ---- PLU database ----

Outcome pluInsert(CommandContext& ctx, const Command& c) {
    // The fields are the index, three name lines, the tax letter and the price, each read up to
    // its own terminator.
    FieldReader fields(c.body);
    const auto index = fields.amountText();
    const auto name = fields.text(), name2 = fields.text(), name3 = fields.text();
    const auto tax = fields.amountText(), price = fields.amountText();
    if (!index || !name || !name2 || !name3 || !tax || !price || !fields.rest().empty())
        return ctx.fail(Fault::ParamCount);
    const auto at = parseWireAmount(*index);
    // The index is sent as an amount but must be whole and between 1 and 1000: "7" passes, while
    // "7.5" and "0" fail. Dividing the raw value by kScale gives the whole number.
    if (!at || at->raw() % Currency::kScale != 0 || at->raw() / Currency::kScale < 1 ||
        at->raw() / Currency::kScale > kPluCapacity)
        return ctx.fail(Fault::BadParam);
    if (name->empty() || name->size() > kMaxNameLength) return ctx.fail(Fault::BadName);
    // The tax field must be one letter from 'A' up to the model's rate count: with six rates, 'A'
    // to 'F' pass and 'G' fails.
    if (tax->size() != 1 || (*tax)[0] < 'A' ||
        static_cast<std::size_t>((*tax)[0] - 'A') >= ctx.model.rateCount)
        return ctx.fail(Fault::BadTaxLetter);
    const auto value = parseWireAmount(*price);
    // A negative price is refused, and a zero price is allowed.
    if (!value || *value < Currency()) return ctx.fail(Fault::BadPrice);
    // An index that is already taken has its record replaced.
    ctx.state.plu.records[at->raw() / Currency::kScale] = {*name, *name2, *name3, *tax, *value};
    return {};
}

// Both ends are parsed as amounts and cut to whole numbers by integer division, so "3.9" becomes
// 3. Any text left over makes the range fail.
std::optional<std::pair<long long, long long>> pluRange(FieldReader& fields) {
    const auto first = fields.amountText(), last = fields.amountText();
    const auto a = first ? parseWireAmount(*first) : std::nullopt;
    const auto b = last ? parseWireAmount(*last) : std::nullopt;
    if (!a || !b || !fields.rest().empty()) return std::nullopt;
    return std::pair{a->raw() / Currency::kScale, b->raw() / Currency::kScale};
}

Outcome pluDelete(CommandContext& ctx, const Command& c) {
    FieldReader fields(c.body);
    const auto range = pluRange(fields);
    if (!range) return ctx.fail(Fault::ParamCount);
    auto& records = ctx.state.plu.records;
    // Every record from the first index to the last, both included, is removed; empty indexes
    // inside the range do not matter.
    records.erase(records.lower_bound(range->first), records.upper_bound(range->second));
    return {};
}

// "0$kGfirst/last/" starts a read, "1$kG" goes on; past the range a record without a name.
Outcome pluRead(CommandContext& ctx, const Command& c) {
    auto& plu = ctx.state.plu;
    // A start (parameter 0 equal to 0) sets the cursor and the end of the range; a continuation
    // keeps both.
    if (c.number(0) == 0) {
        FieldReader fields(c.body);
        const auto range = pluRange(fields);
        if (!range) return ctx.fail(Fault::ParamCount);
        plu.next = range->first;
        plu.last = range->second;
    }
    // The next stored index at or after the cursor is found, skipping empty ones. With records 2
    // and 5 and a range of 1 to 9, successive reads return 2, then 5, then the nameless end
    // record.
    const auto found = plu.records.lower_bound(plu.next);
    if (found == plu.records.end() || found->first > plu.last) {
        // The cursor is parked past the end, so further continuations keep getting the end record.
        plu.next = plu.last + 1;
        return verified("$kP0/\r//0/");
    }
    plu.next = found->first + 1;
    const auto& r = found->second;
    return verified("$kP" + number(found->first) + "/" + r.name + "\r" + r.name2 + "\r" + r.name3 +
                    "/" + r.tax + "/" + r.price.toWireText() + "/");
}

// The reply gives the capacity, the number of records stored and the precision.
Outcome pluInfo(CommandContext& ctx, const Command&) {
    return verified("$kI" + number(kPluCapacity) + "/" +
                    number(static_cast<long long>(ctx.state.plu.records.size())) + "/" +
                    number(kPluPrecision) + "/");
}

Outcome pluPrint(CommandContext& ctx, const Command& c) {
    FieldReader fields(c.body);
    const auto range = pluRange(fields);
    if (!range) return ctx.fail(Fault::ParamCount);
    ctx.roll.centered("BAZA TOWAR\xC3\x93W");
    const auto& records = ctx.state.plu.records;
    // The stored records in the range are listed in index order, each with its price and tax
    // letter.
    for (auto it = records.lower_bound(range->first);
         it != records.end() && it->first <= range->second; ++it)
        ctx.roll.columns(number(it->first) + " " + ctx.roll.fromPrinter(it->second.name),
                         rollAmount(it->second.price) + " " + it->second.tax);
    ctx.roll.cut();
    return {};
}

// "action;b0;b1;b2;b3;b4$kW" [text]: 0 opens with a title, 1 prints a line, 2 closes, 3 cancels.
Outcome sqPrintout(CommandContext& ctx, const Command& c) {
    const auto action = c.number(0);
    // Actions 0 and 1 carry six parameters, the others one. An action that cannot be read also
    // fails as ParamCount.
    const std::size_t expected = action == 0 || action == 1 ? 6 : 1;
    if (!action || c.params.size() != expected) return ctx.fail(Fault::ParamCount);
    FieldReader fields(c.body);
    if (*action <= 1) {
        const auto text = fields.text();
        if (!text || !fields.rest().empty()) return ctx.fail(Fault::ParamCount);
        if (*action == 0) ctx.roll.rule();
        // A title is always centred after a rule; a line is centred when parameter 3 is 1.
        if (*action == 0 || c.number(3) == 1)
            ctx.roll.centered(ctx.roll.fromPrinter(*text));
        else
            ctx.roll.line(ctx.roll.fromPrinter(*text));
        return {};
    }
    // Action 2 closes and action 3 cancels the printout; both print a rule and cut the roll.
    // Actions above 3 are refused.
    if (*action > 3) return ctx.fail(Fault::BadParam);
    if (*action == 3) ctx.roll.centered("ANULOWANO");
    ctx.roll.rule();
    ctx.roll.cut();
    return {};
}

// The report and the copy share this printout: the header, a centred title and a cut, with no
// totals.
Outcome printed(CommandContext& ctx, const char* title) {
    Printouts(ctx.roll, ctx.state).receiptHeader(ctx.clock.now(), {});
    ctx.roll.centered(title);
    ctx.roll.cut();
    return {};
}

Outcome reportX(CommandContext& ctx, const Command&) {
    return printed(ctx, "RAPORT X");
}

Outcome receiptCopy(CommandContext& ctx, const Command&) {
    return printed(ctx, "KOPIA PARAGONU");
}

// The command passes when a single id in amount form is sent, and nothing in the state changes.
Outcome language(CommandContext& ctx, const Command& c) {
    FieldReader fields(c.body);
    const auto id = fields.amountText();
    return id && parseWireAmount(*id) && fields.rest().empty() ? Outcome{}
                                                               : ctx.fail(Fault::ParamCount);
}

using K = CommandKind;

// clang-format off
constexpr CommandRow kPlCommands[] = {
    // code  selector      kind          open text  handler
    {"@EP",  std::nullopt, K::Query,     false,     readCopy},
    {"$h",   std::nullopt, K::Printing,  false,     openInvoice},
    {"@c",   std::nullopt, K::Printing,  false,     invoiceDetails},
    {"$l",   std::nullopt, K::Printing,  false,     invoiceItem},
    {"$e",   std::nullopt, K::Printing,  false,     closeInvoice},
    {"#s",   50,           K::Query,     false,     documentInfo},
    {"#s",   100,          K::Query,     false,     transactionInfo},
    {"#s",   200,          K::Query,     false,     invoiceItemInfo},
    {"$r",   243,          K::Setting,   false,     selectTotals},
};

// No row here has a selector, so each command is matched by its code alone.
constexpr CommandRow kSqCommands[] = {
    {"$kP",  std::nullopt, K::Setting,   false,     pluInsert},
    {"$kD",  std::nullopt, K::Setting,   false,     pluDelete},
    {"$kG",  std::nullopt, K::Query,     false,     pluRead},
    {"$kI",  std::nullopt, K::Query,     false,     pluInfo},
    {"$kR",  std::nullopt, K::Printing,  false,     pluPrint},
    {"$kW",  std::nullopt, K::Printing,  false,     sqPrintout},
    {"$kX",  std::nullopt, K::Printing,  false,     reportX},
    {"$kL",  std::nullopt, K::Setting,   false,     language},
    {"$kC",  std::nullopt, K::Printing,  false,     receiptCopy},
};
// clang-format on

}  // namespace

// Only the command rows are given; the other two parts of ModelTables are left empty.
ModelTables foskaPlTables() {
    return {kPlCommands, {}, {}};
}

ModelTables foskaSqTables() {
    return {kSqCommands, {}, {}};
}

}  // namespace tarq::fpsim
