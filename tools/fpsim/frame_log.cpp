/*
 * Turns wire bytes into printable text and appends each log line under a lock, flushing each one
 * so the log keeps pace with the wire.
 */
#include "tools/fpsim/frame_log.h"

#include "comm/control_chars.h"

using tarq::comm::controlCharsToText;

namespace tarq::fpsim {

std::string printableBytes(std::string_view bytes) {
    return controlCharsToText(std::string(bytes));
}

void FrameLog::write(std::string_view prefix, std::string_view text) {
    if (!out_) return;
    std::lock_guard lock(mutex_);
    *out_ << prefix << text << '\n';
    out_->flush();
}

}  // namespace tarq::fpsim
