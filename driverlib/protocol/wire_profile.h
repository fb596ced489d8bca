#pragma once
// How one printer model speaks on the line, as data: what the exchange (exchange.h) needs to
// know to convert, frame, send, confirm and explain a command of that model. Each model's
// profile is one constant next to its driver; a model that speaks like its parent has none.
#include <cstddef>
#include <string_view>

#include "driverlib/protocol/native_errors.h"
#include "driverlib/protocol/wire_format.h"

namespace tarq {

// The code page texts travel in (the drivers work in the system code page).
enum class WireCodePage { System, Mazovia };
// How numbers travel: as the locale wrote them, or always with a decimal point.
enum class WireNumbers { AsGiven, DotDecimal };
// How the lines of a multi-line text are separated on the wire: as given, or by CR alone.
enum class WireLineBreaks { AsGiven, CR };
// The frame around a payload: none, or ESC P … [check code] ESC \ (comm/frame_codec.h).
enum class WireFraming { None, EscP };
// The one-byte status polls the printer answers: none, or ENQ and DLE with marker bits.
enum class WireStatusPoll { None, EnqDle };
// How the enveloped variant learns whether a command was carried out.
enum class WireConfirmation { EnqPoll, FullStatus };

struct TWireProfile {
    WireCodePage codePage = WireCodePage::System;
    WireNumbers numbers = WireNumbers::AsGiven;
    WireLineBreaks lineBreaks = WireLineBreaks::AsGiven;
    WireFraming framing = WireFraming::None;
    WireStatusPoll statusPoll = WireStatusPoll::None;
    // Whether transfers may travel in the acknowledged envelope (switched on by the driver's
    // HuginSveda property), and how a command is confirmed then.
    bool envelope = false;
    WireConfirmation envelopedConfirmation = WireConfirmation::EnqPoll;
    // The command that asks the printer to report errors through its status ("1" before it);
    // empty: the model has no error mode.
    std::string_view errorModeCode;
    // Longest payload the printer takes in one frame; 0: no limit.
    std::size_t payloadLimit = 0;
    // The order in which dates are written and read (two-digit year, month and day).
    DateOrder dateOrder = DateOrder::YearFirst;
    // The model's own error table; nullptr keeps the base texts and passes numbers unchanged.
    const NativeErrorTable& (*nativeErrors)() = nullptr;
};

// A printer that has no wire of its own: texts and numbers as given, no frame, no polls.
inline constexpr TWireProfile kPlainWire{};

}  // namespace tarq
