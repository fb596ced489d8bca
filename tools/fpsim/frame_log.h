#pragma once
// A log of every unit that crosses the wire, in printable form: control characters by name
// ("<ESC>"), other bytes outside the plain range as "<#$hh>".
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace tarq::fpsim {

std::string printableBytes(std::string_view bytes);

class FrameLog {
public:
    explicit FrameLog(std::ostream* out = nullptr) : out_(out) {}

    void received(std::string_view bytes) { write("<- ", printableBytes(bytes)); }
    void sent(std::string_view bytes) { write("-> ", printableBytes(bytes)); }
    void note(std::string_view text) { write("   ", text); }

private:
    void write(std::string_view prefix, std::string_view text);
    std::ostream* out_;
    std::mutex mutex_;
};

}  // namespace tarq::fpsim
