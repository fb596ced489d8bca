#pragma once
// The rows of the command catalogue whose text is numbers, a code, texts and amounts in a fixed
// order. `params` and `body` are layouts, one character per item:
//   n  the next number          *  repeat the item before for every value left
//   p  CommandPrefix            P  CommandPrefix, or "0" when it is empty
//   Z  the literal "00"
//   t  the next text, converted, + CR      d  the next text, converted, no CR
//   r  the next text as given + CR         f  the byte 0xFF
//   a  the next amount + "/"               b  the next amount as given + "/"
//   o  optional data (CashName + CR + CashierName + CR when either is set)
//   c  CashName + CR when it is set        s  a single blank
//   h  the next text in hexadecimal + CR   e  a lone CR
// In `params` a run of digits is a fixed number (a blank ends it); in `body` digits and "/"
// stand for themselves. An item whose list is exhausted adds nothing.
#include <optional>
#include <string_view>

#include "service/engine/command_args.h"

namespace tarq::engine {

struct CommandRow {
    Operation op;
    std::string_view name;
    std::string_view params;
    std::string_view code;
    std::string_view body;
    int flags;
};

const CommandRow* commandRow(Operation op);
const CommandRow* commandRow(std::string_view name);

}  // namespace tarq::engine
