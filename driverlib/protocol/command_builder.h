#pragma once
// One printer command written in the order of its table row, with the checks every operation
// makes before anything is sent. A driver operation is one expression shaped like its row:
//
//   // row: "1;", discount, ";", line count, "$e", cashier code, CR, footer, paid, "/", total, "/"
//   return Command().Num(1).Num(percent).LineCount(footer).Code("$e")
//       .Text(cashier).Lines(footer).Amount(Paid).Amount(TotalSale).Send();
//
// (Command() is the base driver's; it starts a builder on the driver's exchange, which converts,
// frames and sends as the model's wire profile says.)
//
// Parameters, before the code ("n;" in the tables); ";" goes between consecutive ones:
//   Num(n)                 an integer
//   Param(text)            a parameter already written ("9;3;7")
//   LineCount(text)        the number of CRs Lines(text) carries; given a list of texts, one
//                          such parameter for each
//   Date(days, withTime)   an automation date in the model's date order (WireDate); a date that
//                          is no finite number refuses the command with ofpeValueError
// The code, then the fields; each field says what ends it:
//   Code("$e")             the command code
//   Text(t, end = CR)      one line of the system code page through TextToPrinter; a line
//                          break or ESC in it refuses the command with ofpeTextError
//   ObjectText(t, end=CR)  the same for a text taken from a data object (UTF-8): the object text
//                          rule of the base driver converts it first
//   Lines(t)               a multi-line text through LinesToPrinter with a closing CR (an empty
//                          text stays empty); ESC refuses
//                          (a list of texts: each in turn)
//   JoinedLines(t)         the same without the closing CR
//   FreeText(t)            text through TextToPrinter with its line breaks as given; ESC refuses
//   Int(n, end = "/")      an integer field
//   Amount(v, end = "/")   a currency amount in the amount format through NumberToPrinter
//   Number(x, end = "/")   a quantity or percent in the double format through NumberToPrinter;
//                          a value that is no finite number refuses with ofpeValueError
//   Fixed(x, places, end)  the same with exactly that many decimals ("12.50")
//   UpTo(x, places, end)   the same with at most that many decimals; zero gives an empty field
//   Texts(list)            Text of each line in turn (an empty list adds nothing)
//   Raw(bytes)             bytes as they stand ("\xFF", "/")
// Checks the operation adds:
//   Refuse(condition)      refused before sending; LastError stays as it was
//   Require(ok, error)     refused before sending with LastError = error when ok is false
// How the command goes out (all three on by default, as TExchange::Execute takes them):
//   NoCheckCode(), NoErrorMode(), NoStatusCheck(), Bare() (none of the three)
//   Confirm(check)         what the status must show for the command to count as done; also
//                          decides the outcome when the answer was lost
// And:
//   Send()                 a closed channel: false with ofpePortNotOpen and LastNativeError 0,
//                          nothing written; a refusal: false; else the result of
//                          TExchange::Execute
//   SendWith(send)         the same checks, then send(payload) instead of the exchange
//   Payload()              the bytes built so far
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/currency.h"

namespace tarq {

class TExchange;
class TTarqFiscalPrinterDM;

// What the printer's status says about a command after it was sent: true done, false not done,
// std::nullopt when the status cannot tell. May read the status again through the driver, which
// the command was started on.
using TOutcomeCheck = std::function<std::optional<bool>(TTarqFiscalPrinterDM&)>;

class TCommand {
public:
    // `subject` is the driver the outcome check reads.
    TCommand(TExchange& exchange, TTarqFiscalPrinterDM& subject)
        : exchange_(exchange), subject_(subject) {}

    TCommand& Num(long long n);
    TCommand& Param(std::string_view text);
    TCommand& LineCount(std::string_view text);
    TCommand& LineCount(std::span<const std::string> texts);
    TCommand& Date(double days, bool withTime);
    TCommand& Code(std::string_view code);
    TCommand& Text(std::string_view text, std::string_view end = "\r");
    TCommand& ObjectText(std::string_view utf8, std::string_view end = "\r");
    TCommand& Lines(std::string_view text);
    TCommand& Lines(std::span<const std::string> texts);
    TCommand& JoinedLines(std::string_view text);
    TCommand& FreeText(std::string_view text);
    TCommand& Int(long long n, std::string_view end = "/");
    TCommand& Amount(Currency value, std::string_view end = "/");
    TCommand& Number(double value, std::string_view end = "/");
    TCommand& Fixed(double value, int places, std::string_view end = "/");
    TCommand& UpTo(double value, int places, std::string_view end = "/");
    TCommand& Texts(std::span<const std::string> lines);
    TCommand& Raw(std::string_view bytes);

    TCommand& Refuse(bool condition);
    TCommand& Require(bool ok, int error);

    TCommand& NoCheckCode();
    TCommand& NoErrorMode();
    TCommand& NoStatusCheck();
    TCommand& Bare();
    // What the printer's status must show for the command to count as done (see
    // TExchange::Execute).
    TCommand& Confirm(TOutcomeCheck check);

    bool Send();
    bool SendWith(const std::function<bool(const std::string&)>& send);
    const std::string& Payload() const { return payload_; }

    // Whether a text may go out as a field: no ESC (it would end the frame), and no line break
    // unless the field holds several lines (a break would shift every field after it).
    static bool IsPlain(std::string_view text, bool multiLine);

private:
    bool Plain(std::string_view text, bool multiLine);
    TCommand& Decimal(double value, int places, bool trimmed, std::string_view end);

    TExchange& exchange_;
    TTarqFiscalPrinterDM& subject_;
    std::string payload_;
    bool inParameters_ = false;
    bool refused_ = false;
    int refusal_ = -1;  // LastError to set; -1 keeps it
    bool withCheck_ = true;
    bool setMode_ = true;
    bool checkStatus_ = true;
    TOutcomeCheck check_;
};

}  // namespace tarq
