#include "tools/fpsim/frame_log.h"

#include <array>
#include <cstdio>

namespace tarq::fpsim {
namespace {

struct ControlName {
    unsigned char byte;
    std::string_view name;
};

// The names the traces of this system use; 0x09 is "<WCK>" there, and FF appears twice.
constexpr std::array<ControlName, 33> kControlNames{{
    {0x00, "<NUL>"}, {0x01, "<SOH>"}, {0x02, "<STX>"}, {0x03, "<ETX>"}, {0x04, "<EOT>"},
    {0x05, "<ENQ>"}, {0x06, "<ACK>"}, {0x07, "<BEL>"}, {0x08, "<BS>"},  {0x09, "<WCK>"},
    {0x0A, "<LF>"},  {0x0B, "<VT>"},  {0x0C, "<FF>"},  {0x0D, "<CR>"},  {0x0E, "<SO>"},
    {0x0F, "<SI>"},  {0x10, "<DLE>"}, {0x11, "<DC1>"}, {0x12, "<DC2>"}, {0x13, "<DC3>"},
    {0x14, "<DC4>"}, {0x15, "<NAK>"}, {0x16, "<SYN>"}, {0x17, "<ETB>"}, {0x18, "<CAN>"},
    {0x19, "<EM>"},  {0x1A, "<SUB>"}, {0x1B, "<ESC>"}, {0x1C, "<FS>"},  {0x1D, "<GS>"},
    {0x1E, "<RS>"},  {0x1F, "<US>"},  {0x0C, "<FF>"},
}};

}  // namespace

std::string printableBytes(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte <= 0x7A) {
            text += c;
            continue;
        }
        if (byte < 0x20) {
            text += kControlNames[byte].name;  // the first 32 entries are in byte order
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "<#$%02X>", byte);
        text += escape;
    }
    return text;
}

void FrameLog::write(std::string_view prefix, std::string_view text) {
    if (!out_) return;
    std::lock_guard lock(mutex_);
    *out_ << prefix << text << '\n';
    out_->flush();
}

}  // namespace tarq::fpsim
