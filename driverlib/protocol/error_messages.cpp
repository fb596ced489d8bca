/*
 * ErrorMessage indexes the fixed table directly by code. Codes outside it, or landing on a null
 * slot, get one shared fallback text.
 */
#include "driverlib/protocol/error_messages.h"

#include <array>

namespace tarq {

namespace {
// Indexed by TarqFPError; 16 to 18 have no text of their own.
constexpr std::array<const char*, 20> kMessages = {
    "None",
    "The requested feature is not supported by the printer",
    "Communication error",
    "Communication timeout",
    "Command failed to execute ",
    "Invalid data",
    "Invalid text data",
    "Invalid data value",
    "Invalid parameter(s)",
    "Invalid mode or state of the printer",
    "Report must be printed before executing this command",
    "Internal error",
    "Device error",
    "Command cancelled by the user",
    "Printer register value overflow",
    "Unknown error",
    nullptr,
    nullptr,
    nullptr,
    "Outcome unknown: the answer was lost and the printer cannot tell whether the command was "
    "carried out",
};
}  // namespace

std::string ErrorMessage(int code) {
    // For example, 17 hits a null slot and -1 or 20 fall outside, so all three return "Unknown
    // error code", while 15 returns "Unknown error".
    if (code < 0 || code >= static_cast<int>(kMessages.size()) || !kMessages[code])
        return "Unknown error code";
    return kMessages[code];
}

}  // namespace tarq
