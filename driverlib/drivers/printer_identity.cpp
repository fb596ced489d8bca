/*
 * Builds the bare "#v" version request, detects when a reply has fully arrived, and names the
 * matching driver. It joins the reply's device and version texts with a blank and compares the
 * result with the registered driver names.
 */
#include "driverlib/drivers/printer_identity.h"

#include "comm/frame_codec.h"
#include "comm/printer_codepage.h"
#include "driverlib/drivers/printer_drivers.h"
#include "driverlib/drivers/talvo_replies.h"
#include "platform/codepage.h"

using tarq::comm::mazoviaToWindows1250;

namespace tarq {
namespace {

// Device texts are plain ASCII on every model known; Polish letters would come in Mazovia.
std::string PrinterText(std::string_view text) {
    // Device bytes are read as Mazovia, mapped to Windows-1250 and then converted to UTF-8.
    return toUtf8(mazoviaToWindows1250(text), "CP1250");
}

}  // namespace

std::string VersionRequest() {
    return wire::buildFrame("#v", false);
}

bool VersionReplyEnded(std::string_view answer) {
    // A reply counts as complete once the ESC-backslash pair appears anywhere in what has arrived.
    return answer.find("\x1b\\") != std::string_view::npos;
}

std::optional<PrinterIdentity> IdentifyPrinter(std::string_view reply) {
    const auto version = ParseVersionReply(reply);
    if (!version) return std::nullopt;
    PrinterIdentity identity{PrinterText(version->device), PrinterText(version->version), {}};
    // Device "DRUVEX PL" and version "3.0" give "DRUVEX PL 3.0". Only an exact match sets model;
    // without one, model stays empty.
    const std::string name = identity.device + " " + identity.version;
    for (const auto& driver : PrinterDrivers().Names())
        if (driver == name) identity.model = driver;
    return identity;
}

}  // namespace tarq
