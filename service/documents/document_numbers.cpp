/*
 * Reads cell text as quantities (double) or money (Currency, exact fixed point) and rounds money
 * to cents. Amount text goes through parseWithSeparators, which rejects separators that are not
 * allowed, cuts extra decimals after rounding on the fifth, and bounds the result by
 * kLargestUnits. Floating-point products go through roundMoney(double) and fromCents, which bound
 * them by kLargestAmount. Discount and rounding arithmetic runs in __int128, so a product of two
 * raw values cannot overflow before it is divided.
 */
#include "service/documents/document_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/locale_settings.h"

namespace tarq::documents {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Any line value beyond this is treated as a failed conversion, so that sums of 300 lines and
// the percentage arithmetic stay far inside the 64-bit range.
constexpr double kLargestAmount = 1e12;
constexpr std::int64_t kLargestUnits = 1'000'000'000'000;
// One cent in Currency's raw units.
constexpr std::int64_t kCent = Currency::kScale / 100;

// Numerator / denominator rounded half away from zero.
__int128 divideRounded(__int128 numerator, __int128 denominator) {
    // Divides magnitudes and restores the sign, so adding half the denominator rounds .5 away from
    // zero: -7 / 2 gives (7 + 1) / 2 = 4, then -4.
    const bool negative = (numerator < 0) != (denominator < 0);
    if (numerator < 0) numerator = -numerator;
    if (denominator < 0) denominator = -denominator;
    const __int128 quotient = (numerator + denominator / 2) / denominator;
    return negative ? -quotient : quotient;
}

std::optional<Currency> fromCents(__int128 cents) {
    const __int128 limit = static_cast<__int128>(kLargestAmount) * 100;
    if (cents > limit || cents < -limit) return std::nullopt;
    return Currency::fromRaw(static_cast<std::int64_t>(cents) * kCent);
}

// Currency text with exactly the separators allowed; the platform parser takes both.
std::optional<Currency> parseWithSeparators(std::string_view text, bool allowDot) {
    const char separator = localeSettings().decimalSeparator;
    for (const char c : text) {
        // With the locale's "," and allowDot false, "1.5" gives nullopt; with allowDot true, both
        // "1.5" and "1,5" pass on.
        if ((c == '.' || c == ',') && c != separator && !(allowDot && c == '.')) {
            return std::nullopt;
        }
    }
    // Typed amounts may carry more decimals than money keeps: rounded half away from zero.
    std::string number(trimmed(text));
    bool roundAway = false;
    const std::size_t point = number.find_first_of(".,");
    // Only when more than four characters follow the separator and all are digits: "1.23456" is
    // cut to "1.2345", and its fifth decimal "6" adds one raw unit. Digits after the fifth are
    // ignored.
    if (point != std::string::npos && number.size() > point + 5 &&
        std::all_of(number.begin() + static_cast<std::ptrdiff_t>(point) + 1, number.end(),
                    isDigit)) {
        roundAway = number[point + 5] >= '5';
        number.resize(point + 5);
    }
    auto value = Currency::tryParse(number);
    // The bound is checked on the cut value, before the rounding unit is added.
    if (!value || value->abs() > Currency::fromUnits(kLargestUnits)) return std::nullopt;
    if (roundAway) value = Currency::fromRaw(value->raw() + (value->raw() < 0 ? -1 : 1));
    return value;
}

}  // namespace

std::string_view trimmed(std::string_view text) {
    // Every byte up to the space, control characters included, is dropped; the unsigned cast keeps
    // UTF-8 bytes, which are above 0x7F.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

double readQuantity(std::string_view cell) {
    std::string_view text = trimmed(cell);
    // "2 szt." becomes "2", and a dangling exponent such as "1e" becomes "1".
    while (!text.empty() && !isDigit(text.back()))
        text.remove_suffix(1);
    const char separator = localeSettings().decimalSeparator;
    std::string number(text);
    // With the locale's ",", "1,5" becomes "1.5"; with the locale's ".", any comma makes the cell
    // read 0.
    for (char& c : number) {
        if (c == '.' || c == separator) {
            c = '.';
        } else if (c == ',') {
            return 0;  // a comma that is not the locale's separator
        }
    }
    std::size_t start = 0;
    // from_chars does not take a leading "+", so it is skipped here; "+-3" is refused because
    // from_chars would accept the "-" after it.
    if (!number.empty() && number.front() == '+') {
        start = 1;
        if (start < number.size() && number[start] == '-') return 0;
    }
    double value = 0;
    const char* first = number.data() + start;
    const char* last = number.data() + number.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be consumed: "1.2.3" and a bare "+" both read 0.
    if (error != std::errc() || end != last || first == last || !std::isfinite(value)) return 0;
    return value;
}

std::optional<Currency> tryReadPrice(std::string_view cell) {
    return parseWithSeparators(trimmed(cell), true);
}

Currency readPrice(std::string_view cell) {
    return tryReadPrice(cell).value_or(Currency{});
}

std::optional<Currency> tryReadLocaleAmount(std::string_view cell) {
    return parseWithSeparators(trimmed(cell), false);
}

Currency roundMoney(Currency value) {
    return Currency::fromRaw(static_cast<std::int64_t>(divideRounded(value.raw(), kCent) * kCent));
}

std::optional<Currency> roundMoney(double value) {
    if (!std::isfinite(value) || std::fabs(value) > kLargestAmount) return std::nullopt;
    // The nudge keeps binary error from deciding the cent: 2.675 is stored just below itself, and
    // without the nudge it would round to 267 cents instead of 268.
    const double nudged = value > 0 ? value + 1e-8 : value - 1e-8;
    // llround rounds halves away from zero, matching divideRounded.
    return fromCents(std::llround(nudged * 100));
}

std::optional<Currency> lineValue(double quantity, Currency price) {
    return roundMoney(quantity * price.toDouble());
}

std::optional<Currency> applyPercentDiscount(Currency value, Currency percent, int calculation) {
    // Percent has four decimals: p / 100 is percent.raw / 1'000'000.
    constexpr __int128 kWhole = __int128{100} * Currency::kScale;
    const __int128 centDivisor = kWhole * kCent;
    if (calculation == 1) {
        // One product and one division: 10.05 at 10% gives 9.045, which rounds to 9.05.
        return fromCents(divideRounded(value.raw() * (kWhole - percent.raw()), centDivisor));
    }
    // Every calculation value other than 1 takes this path: the discount on 10.05 at 10% rounds
    // from 1.005 to 1.01, leaving 9.04.
    const auto discount =
        fromCents(divideRounded(value.raw() * __int128{percent.raw()}, centDivisor));
    if (!discount) return std::nullopt;
    return fromCents(divideRounded(value.raw() - __int128{discount->raw()}, kCent));
}

Currency roundToHalves(Currency total) {
    // For a negative total the fraction is negative and always falls below a quarter, so the total
    // goes to its whole part.
    const std::int64_t whole = total.raw() / Currency::kScale * Currency::kScale;  // toward zero
    const std::int64_t fraction = total.raw() - whole;
    // Example: 12.20 becomes 12, 12.30 becomes 12.50, and 12.80 becomes 13.
    if (fraction < Currency::kScale / 4) return Currency::fromRaw(whole);
    if (fraction >= Currency::kScale * 3 / 4) return Currency::fromRaw(whole + Currency::kScale);
    return Currency::fromRaw(whole + Currency::kScale / 2);
}

std::string moneyText(Currency value, int decimals) {
    return value.toFixed(decimals, localeSettings().decimalSeparator);
}

std::optional<long> readWholeNumber(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    // from_chars does not accept "+", so the sign is taken here; a second sign, as in "--5", is
    // refused by the front check below.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || digits.front() == '-' || error != std::errc() ||
        end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace tarq::documents
