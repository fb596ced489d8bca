#pragma once
// What the printer prints, as UTF-8 text lines of a fixed width: kept in memory and, when a
// stream is given, written out as each line is printed.
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace tarq::fpsim {

class PaperRoll {
public:
    static constexpr std::size_t kWidth = 40;

    explicit PaperRoll(std::ostream* out = nullptr) : out_(out) {}

    // Printer bytes (Mazovia) to UTF-8 for people.
    static std::string fromPrinter(std::string_view mazovia);

    void line(std::string_view utf8);
    void centered(std::string_view utf8);
    // Left text and right text on one line; the left side is cut when both do not fit.
    void columns(std::string_view left, std::string_view right);
    void rule(char c = '-');
    void cut();

    std::string text() const;

private:
    void emit(const std::string& line);

    std::ostream* out_;
    mutable std::mutex mutex_;
    std::string printed_;
};

}  // namespace tarq::fpsim
