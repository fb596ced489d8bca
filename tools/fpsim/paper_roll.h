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

    // `mazovia`: the printer's texts arrive in Mazovia; otherwise in Windows-1250 unconverted.
    explicit PaperRoll(std::ostream* out = nullptr, bool mazovia = true)
        : out_(out), mazovia_(mazovia) {}

    // Printer bytes to UTF-8 for people.
    std::string fromPrinter(std::string_view bytes) const;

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
    bool mazovia_;
    mutable std::mutex mutex_;
    std::string printed_;
};

}  // namespace tarq::fpsim
