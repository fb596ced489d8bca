#include "driverlib/protocol/error_messages.h"

#include <array>

namespace tarq {

namespace {
// Indexed by TarqFPError; 16 and above have no text of their own.
constexpr std::array<const char*, 16> kMessages = {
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
};
}  // namespace

std::string ErrorMessage(int code) {
    if (code < 0 || code >= static_cast<int>(kMessages.size())) return "Unknown error code";
    return kMessages[code];
}

}  // namespace tarq
