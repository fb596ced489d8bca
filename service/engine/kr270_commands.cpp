// The catalogue's command operations: the table rows of command_table.cpp and the operations
// with rules of their own.
#include <cstdio>

#include "comm/control_chars.h"
#include "platform/text.h"
#include "service/engine/command_table.h"
#include "service/engine/engine_text.h"
#include "service/engine/kr270.h"

using tarq::comm::bytesToHex;

namespace tarq::engine {
namespace {

// Builds the text of each command operation and hands it to SendCommand, whose result every method
// returns. Run does this for catalogue rows from commandRow: the row's params layout becomes the
// ";"-joined leading parameters and its body layout the text after the code. The other methods
// assemble sales and pharmacy lines, transaction ends, cancels, tax rates, invoice checks and the
// end of fiscal mode by their own rules. Texts go through T and amounts through A except where a
// layout letter or rule sends them raw. CashName, CashierName and CommandPrefix are read at build
// time, so they must already be set.
constexpr int kCommandFlags = sfCheckCode | sfFrame;

// Puts ";" only between items: {"1","0","3"} gives "1;0;3", an empty list gives "".
std::string joinParams(const std::vector<std::string>& params) {
    std::string text;
    for (std::size_t i = 0; i < params.size(); ++i)
        text += (i ? ";" : "") + params[i];
    return text;
}

// Values of one list, taken in order.
class Take {
public:
    // Holds a reference, so the vector must outlive the Take; Run's Takes live only within the
    // call, over its args.
    explicit Take(const std::vector<std::string>& values) : values_(values) {}
    bool empty() const { return next_ >= values_.size(); }
    // No bounds check: every caller tests empty() first.
    const std::string& next() { return values_[next_++]; }

private:
    const std::vector<std::string>& values_;
    std::size_t next_ = 0;
};

// A single space counts as exempt only before trimming, so "  " is treated as unused by the
// tax-rate methods, not exempt.
bool isExempt(const std::string& rate) {
    return rate == " " || sameName(rate, "Z") || sameName(rate, "ZW");
}

}  // namespace

// Both names go out once either is set, each converted and CR-ended: CashName "K1" with an empty
// cashier gives "K1\r\r".
std::string TKR270::optionalData() const {
    if (CashName.empty() && CashierName.empty()) return {};
    return T(CashName) + "\r" + T(CashierName) + "\r";
}

bool TKR270::Run(Operation op, const CommandArgs& args, bool pc2) {
    const CommandRow* row = commandRow(op);
    if (!row) return false;
    // The descriptor skips the layouts: the first cell raw, two converted texts, then "0/" when
    // numbers[0] is "1" and "1/" otherwise.
    if (op == Operation::SendDescriptor) {
        // The first cell holds the numbers and the code as the technician typed them.
        const auto cell = [&](std::size_t i) {
            return i < args.texts.size() ? args.texts[i] : std::string();
        };
        const bool marked = !args.numbers.empty() && args.numbers[0] == "1";
        return SendCommand(
            cell(0) + "/" + T(cell(1)) + "\r" + T(cell(2)) + "\r" + (marked ? "0" : "1") + "/",
            row->flags);
    }
    // Each list is consumed in order across both layouts; numbers feed only params, texts and
    // amounts only the body.
    Take numbers(args.numbers), texts(args.texts), amounts(args.amounts);
    std::vector<std::string> params;
    std::string body;
    // A letter followed by '*' repeats until the list feeding it is empty ('n' numbers, 'a'/'b'
    // amounts, any other letter texts); the do-while runs it once even on an empty list, and the
    // '*' itself is then skipped. Layout "a*" with three amounts calls item('a') three times.
    const auto expand = [&](std::string_view layout, auto&& item) {
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const bool repeat = i + 1 < layout.size() && layout[i + 1] == '*';
            do
                item(layout[i]);
            while (repeat && !(layout[i] == 'n'                       ? numbers.empty()
                               : layout[i] == 'a' || layout[i] == 'b' ? amounts.empty()
                                                                      : texts.empty()));
            if (repeat) ++i;
        }
    };
    // Adjacent digits form one parameter: "12n" with number "5" gives '1' → {"1"}, '2' → {"12"},
    // 'n' → {"12","5"}, sent as "12;5". Any other character, ';' included, ends the digit run.
    bool inNumber = false;  // the last params character was a digit of a fixed number
    expand(row->params, [&](char c) {
        const bool digit = c >= '0' && c <= '9';
        if (digit) {
            if (inNumber)
                params.back() += c;
            else
                params.emplace_back(1, c);
        }
        inNumber = digit;
        // 'n' adds nothing once the numbers run out; 'p' only with a prefix, while 'P' falls back
        // to "0". Other non-digits add nothing.
        switch (c) {
            case 'n':
                if (!numbers.empty()) params.push_back(numbers.next());
                break;
            case 'p':
                if (!CommandPrefix.empty()) params.push_back(CommandPrefix);
                break;
            case 'P':
                params.push_back(CommandPrefix.empty() ? "0" : CommandPrefix);
                break;
            case 'Z':
                params.push_back("00");
                break;
        }
    });
    // A value that has run out is skipped with its terminator too, so no empty field is sent for
    // it. 't', 'd' and 'h' differ only in conversion and the CR; 'r' and 'b' send the value
    // unconverted.
    expand(row->body, [&](char c) {
        switch (c) {
            case 't':
                if (!texts.empty()) body += T(texts.next()) + "\r";
                break;
            case 'd':
                if (!texts.empty()) body += T(texts.next());
                break;
            case 'r':
                if (!texts.empty()) body += texts.next() + "\r";
                break;
            case 'a':
                if (!amounts.empty()) body += A(amounts.next()) + "/";
                break;
            case 'b':
                if (!amounts.empty()) body += amounts.next() + "/";
                break;
            case 'f':
                body += '\xFF';
                break;
            case 'o':
                body += optionalData();
                break;
            case 'c':
                if (!CashName.empty()) body += T(CashName) + "\r";
                break;
            case 's':
                body += ' ';
                break;
            case 'h':
                if (!texts.empty()) body += bytesToHex(texts.next()) + "\r";
                break;
            case 'e':
                body += '\r';
                break;
            default:
                // Digits and '/' are copied as literals; any other unknown letter is dropped.
                if ((c >= '0' && c <= '9') || c == '/') body += c;
                break;
        }
    });
    // No ";" between the parameters and the code: params {"1","0"}, code "$l", body "X\r" give
    // "1;0$lX\r".
    return SendCommand(joinParams(params) + std::string(row->code) + body, row->flags, pc2);
}

bool TKR270::SendTransactionLine(const SalesLine& l) {
    const bool second = !l.secondName.empty();
    // A second name switches the code to "^l" and keeps all four parameters below.
    const std::string code = second ? "^l" : "$l";
    std::string names = T(l.name) + "\r";
    if (second) names += T(l.secondName) + "\r";
    // The digits after "P" become the only parameter, "6" when there are none or any non-digit:
    // "P" → "6", "P12" → "12", "PX" → "6". The rate goes out as "P/"; discount, number and code
    // are not sent, and the quantity keeps its sign.
    if (l.taxRate.starts_with("P")) {
        std::string param = l.taxRate.substr(1);
        if (param.empty() || param.find_first_not_of("0123456789") != std::string::npos)
            param = "6";
        return SendCommand(param + code + names + A(l.quantity) + "\r" + "P/" + A(l.price) + "/" +
                               A(l.gross) + "/",
                           kCommandFlags);
    }
    std::string quantity = l.quantity, lineNumber = l.lineNumber;
    // A negative quantity goes out unsigned with line number "0": "-2" → quantity "2".
    if (quantity.starts_with("-")) {
        quantity.erase(0, 1);
        lineNumber = "0";
    }
    const bool minus = l.discount.starts_with("-");
    const bool percent = l.discount.ends_with("%");
    // 0 no discount, 1 amount, 2 percent, plus 2 for a leading minus: "5" → 1, "-5" → 3, "-10%" →
    // 4.
    const int discountKind = l.discount.empty() ? 0 : (percent ? 2 : 1) + (minus ? 2 : 0);
    std::vector<std::string> params = {lineNumber, std::to_string(discountKind),
                                       l.number.empty() ? "0" : l.number,
                                       l.code.empty() ? "0" : "1"};
    // Trailing "0" parameters are dropped but the first stays: {"3","0","0","0"} → "3".
    if (!second)
        while (params.size() > 1 && params.back() == "0")
            params.pop_back();
    std::string text = joinParams(params) + code + names + A(quantity) + "\r" + l.taxRate + "/" +
                       A(l.price) + "/" + A(l.gross) + "/";
    // Sent when a discount or a number is set, stripped of '%' and '-': "-10%" → "10"; with only a
    // number set it is A("") followed by "/".
    if (!l.discount.empty() || !l.number.empty()) {
        std::string value = l.discount;
        std::erase(value, '%');
        std::erase(value, '-');
        text += A(value) + "/";
    }
    // The description goes out only together with a number.
    if (!l.number.empty() && !l.description.empty()) text += T(l.description) + "\r";
    if (!l.code.empty()) text += l.code + "\r";
    return SendCommand(text, kCommandFlags);
}

// The same sign rule as sales lines; the line number is the only parameter, and a prescription
// text and a fee amount take the discount's place.
bool TKR270::SendPharmacyLine(const PharmacyLine& l) {
    const bool second = !l.secondName.empty();
    std::string quantity = l.quantity, lineNumber = l.lineNumber;
    if (quantity.starts_with("-")) {
        quantity.erase(0, 1);
        lineNumber = "0";
    }
    std::string text = lineNumber + (second ? "^a" : "$a") + T(l.name) + "\r";
    if (second) text += T(l.secondName) + "\r";
    text += A(quantity) + "\r" + T(l.prescription) + "\r" + l.taxRate + "/" + A(l.price) + "/" +
            A(l.gross) + "/" + A(l.fee) + "/";
    return SendCommand(text, kCommandFlags);
}

bool TKR270::EndTransaction(const TransactionEnd& e) {
    // At most three footer lines are sent, and that count is the third parameter.
    const std::size_t count = std::min<std::size_t>(e.lines.size(), 3);
    std::string lines;
    for (std::size_t i = 0; i < count; ++i)
        lines += T(e.lines[i]) + "\r";
    const std::string code = T(e.codeText) + "\r";
    const std::string pay = A(e.total) + "/" + A(e.payment) + "/";
    const std::string n = std::to_string(count);
    const std::string withNumbers = "1;0;" + n + ";" + e.secondNumber + ";" + e.firstNumber + ";";
    const std::string withLines =
        "1;" + A(e.discount) + ";" + n + ";" + e.secondNumber + "$e" + code + lines + pay;
    const std::string plain = "1;" + A(e.discount) + "$e" + code + pay;
    std::string text;
    // With the line-count switch, a first number or second payment selects the numbered shape,
    // whose discount follows the payment as an amount and which may carry a second payment;
    // otherwise lines select withLines and none the plain shape.
    if (e.lineCountSwitch) {
        if (!e.firstNumber.empty() || !e.secondPayment.empty()) {
            text = withNumbers + "$e" + code + lines + pay + A(e.discount) + "/";
            if (!e.secondPayment.empty()) text += A(e.secondPayment) + "/";
        } else {
            text = count ? withLines : plain;
        }
    } else if (!e.firstNumber.empty() || e.flagB) {
        text =
            withNumbers + (e.flagB ? "1" : "0") + "$e" + code + lines + pay + A(e.discount) + "/";
    } else {
        // A second number without lines still uses withLines, count "0": discount D gives
        // "1;D;0;<second>$e".
        text = count || !e.secondNumber.empty() ? withLines : plain;
    }
    return SendCommand(text, kCommandFlags);
}

bool TKR270::EndTransactionShort(const ShortEnd& e) {
    const std::size_t count = std::min<std::size_t>(e.lines.size(), 3);
    // No lines gives "1$e", two lines "1;0;2$e"; cash precedes the total and the charge is
    // optional.
    std::string text = count ? "1;0;" + std::to_string(count) + "$e" : std::string("1$e");
    text += T(e.codeText) + "\r";
    for (std::size_t i = 0; i < count; ++i)
        text += T(e.lines[i]) + "\r";
    text += A(e.cash) + "/" + A(e.total) + "/";
    if (!e.charge.empty()) text += A(e.charge) + "/";
    return SendCommand(text, kCommandFlags);
}

bool TKR270::CancelTransaction(const std::string& endKind, const std::string& systemNumber) {
    // Traces: both empty → "0$e"; kind "2" → "0;2$e"; number "5" only → "0;0;1$e...5\r"; kind "2"
    // and number "5" → "0;2;1$e...5\r".
    std::string text = "0";
    if (!endKind.empty())
        text += ";" + endKind;
    else if (!systemNumber.empty())
        text += ";0";
    text += systemNumber.empty() ? "$e" : ";1$e";
    text += optionalData();
    if (!systemNumber.empty()) text += T(systemNumber) + "\r";
    return SendCommand(text, kCommandFlags);
}

bool TKR270::SetTaxRates(const std::vector<std::string>& rates, const TaxRateSwitch& sw) {
    // A missing or blank rate becomes "99.99", an exempt one "98.99", anything else is trimmed.
    const auto value = [&](std::size_t i) -> std::string {
        const std::string rate = i < rates.size() ? rates[i] : std::string();
        if (isExempt(rate)) return "98.99";
        const auto t = trimmed(rate);
        return t.empty() ? "99.99" : std::string(t);
    };
    std::string text;
    // The switch parameters follow CommandPrefix, or "0" without one.
    if (sw.on)
        text =
            (CommandPrefix.empty() ? "0" : CommandPrefix) + ";" + sw.p1 + ";" + sw.p2 + ";" + sw.p3;
    text += "$p" + optionalData();
    for (std::size_t i = 0; i < 4; ++i)
        text += A(value(i)) + "/";
    // Rates five and six go out as a pair, only when either is in use.
    if (value(4) != "99.99" || value(5) != "99.99") text += A(value(4)) + "/" + A(value(5)) + "/";
    return SendCommand(text, kCommandFlags);
}

bool TKR270::SetTaxRatesCounted(int count, const std::vector<std::string>& rates,
                                const TaxRateSwitch& sw, bool standardValues) {
    // standardValues sends "100" for exempt and "101" for unused; these markers skip A, unlike
    // SetTaxRates.
    const std::string exempt = standardValues ? "100" : "98.99";
    const std::string unused = standardValues ? "101" : "99.99";
    std::string text = std::to_string(count);
    if (sw.on) text += ";" + sw.p1 + ";" + sw.p2 + ";" + sw.p3;
    text += "$p" + optionalData();
    // Count 0 still sends four rates; the count itself is always the first parameter.
    const int n = count == 0 ? 4 : count;
    for (int i = 0; i < n; ++i) {
        const std::string rate =
            static_cast<std::size_t>(i) < rates.size() ? rates[static_cast<std::size_t>(i)] : "";
        const auto t = trimmed(rate);
        text += (isExempt(rate) ? exempt : t.empty() ? unused : A(std::string(t))) + "/";
    }
    return SendCommand(text, kCommandFlags);
}

bool TKR270::CheckInvoice(const InvoiceCheck& c) {
    std::string text;
    // Texts and amounts of every step go out raw; the end step pads to three texts and two amounts
    // with empty fields, and its date numbers are unpadded ("%d": month 3 → "3").
    switch (c.step) {
        case InvoiceCheck::Step::Start:
            text = "0$j";
            break;
        case InvoiceCheck::Step::Line:
            text = "1;" + c.number + "$j" + c.text + "\r";
            break;
        case InvoiceCheck::Step::End: {
            char head[64];
            std::snprintf(head, sizeof head, "2;%d;%d;%d;%d;%d$j", c.year, c.month, c.day, c.hour,
                          c.minute);
            text = head;
            for (std::size_t i = 0; i < 3; ++i)
                text += (i < c.texts.size() ? c.texts[i] : std::string()) + "\r";
            for (std::size_t i = 0; i < 2; ++i)
                text += (i < c.amounts.size() ? c.amounts[i] : std::string()) + "/";
            break;
        }
    }
    return SendCommand(text, kCommandFlags);
}

bool TKR270::EndFiscalMode() {
    const bool sure = view_.message(
        sys("Ta operacja spowoduje NIEODWRACALNE \r\nprzestawienie drukarki w tryb tylko do "
            "odczytu.\r\n\r\nCzy rzeczywiście tego chcesz?"),
        MessageKind::Warning);
    // "1@a" is sent only when the warning message returns true.
    return sure && SendCommand("1@a", kCommandFlags);
}

}  // namespace tarq::engine
