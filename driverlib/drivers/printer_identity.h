#pragma once
// Naming the printer behind a line from its own answer: every model of the family answers the
// "#v" version request, and the device and version it gives name the driver that serves it.
#include <optional>
#include <string>
#include <string_view>

namespace tarq {

struct PrinterIdentity {
    std::string device;   // the printer's own device text, UTF-8
    std::string version;  // the printer's own version text, UTF-8
    std::string model;    // the driver that serves it; empty when none does
};

// The request frame, bare (no check sum), as every model takes it.
std::string VersionRequest();
// True once `answer` holds a whole reply frame.
bool VersionReplyEnded(std::string_view answer);
// The identity in a whole version reply; std::nullopt when it is none.
std::optional<PrinterIdentity> IdentifyPrinter(std::string_view reply);

}  // namespace tarq
