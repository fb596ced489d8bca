#pragma once
// Automation currency: a signed 64-bit count of ten-thousandths. Text goes in and out exactly,
// never through a double, so amounts on the wire and in files keep every digit.
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarq {

class CurrencyError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class Currency {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t raw) { return Currency(raw); }
    static constexpr Currency fromUnits(std::int64_t units) { return Currency(units * kScale); }
    // Rounds half away from zero to four decimals; throws CurrencyError outside the range.
    static Currency fromDouble(double value);
    // Parses "12.5", "-2.3", "3", "0.0001", "+1,25" (either separator); more than four decimals
    // are rejected, not rounded. Throws CurrencyError with the offending text.
    static Currency parse(std::string_view text);
    static std::optional<Currency> tryParse(std::string_view text);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / kScale; }

    // Plain decimal notation with "." and no trailing zeros: "12.5", "3", "0.01", "-2.3".
    std::string toWireText() const;
    // Same digits with the given decimal separator (the locale's for people).
    std::string toText(char decimalSeparator) const;
    // Fixed number of decimals (0..4), e.g. 2 gives "12.50".
    std::string toFixed(int decimals, char decimalSeparator = '.') const;

    constexpr Currency operator-() const { return Currency(-raw_); }
    Currency operator+(Currency other) const;  // throws CurrencyError on overflow
    Currency operator-(Currency other) const;  // throws CurrencyError on overflow
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }
    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool isZero() const { return raw_ == 0; }
    constexpr Currency abs() const { return Currency(raw_ < 0 ? -raw_ : raw_); }

private:
    constexpr explicit Currency(std::int64_t raw) : raw_(raw) {}
    std::int64_t raw_ = 0;
};

}  // namespace tarq
