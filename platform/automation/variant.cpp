/*
 * Implements the coercions of Variant. Each toX reads the active alternative through type(),
 * converts the types it accepts, and otherwise throws through typeMismatch; narrowing reports
 * overflow. Text input goes through local helpers: parseNumber for numbers, Currency::tryParse for
 * exact amounts, and parseDate for ISO dates. convertedTo dispatches to the toX of the target
 * type. operator<< prints through toString, toObject and toRecord.
 */
#include "platform/automation/variant.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

#include "platform/automation/error_info.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace tarq {
namespace {

[[noreturn]] void typeMismatch(VarType from, VarType to) {
    // Both types appear under their varTypeName names, for example "Type mismatch: cannot convert
    // String to Long."
    throw AutomationError(DISP_E_TYPEMISMATCH, "Type mismatch: cannot convert " +
                                                   std::string(varTypeName(from)) + " to " +
                                                   std::string(varTypeName(to)) + ".");
}

[[noreturn]] void overflow(VarType to) {
    throw AutomationError(DISP_E_OVERFLOW,
                          "Value out of range for " + std::string(varTypeName(to)) + ".");
}

// Decimal text with '.' or ',' as separator; nullopt when it is not a whole number text.
std::optional<double> parseNumber(std::string_view text) {
    // The text is trimmed and one leading '+' is dropped, since from_chars does not accept a sign
    // of '+'.
    std::string s(trimmed(text, kSpacesAndTabs));
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    if (s.find('.') == std::string::npos) {
        // A comma is read as the decimal point only when no '.' is present. "12,5" gives 12.5. In
        // "1,234.5" the comma stays, from_chars stops there, and the end check refuses the text.
        // Only the first comma is replaced, so "1,2,3" fails.
        if (const auto comma = s.find(','); comma != std::string::npos) s[comma] = '.';
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be consumed. An empty text fails, and so do the infinities and NaN that
    // from_chars can parse.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Automation rounds to the nearest integer, halves to even.
std::int32_t roundToInt32(double value) {
    // Under the default rounding mode, nearbyint sends halves to even: 2.5 gives 2, 3.5 gives 4,
    // and -2.5 gives -2.
    const double rounded = std::nearbyint(value);
    // The negated form also sends NaN to overflow, because every comparison with NaN is false.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max()))
        overflow(VarType::Int32);
    return static_cast<std::int32_t>(rounded);
}

std::int32_t currencyToInt32(Currency value) {
    // Division truncates toward zero and rest keeps the sign of raw. For 3.5 units, units is 3
    // with a half rest; 3 is odd, so the result becomes 4. For -2.5 units, units is -2, which is
    // even, so it stays -2.
    std::int64_t units = value.raw() / Currency::kScale;
    const std::int64_t rest = value.raw() % Currency::kScale;
    const std::int64_t half = Currency::kScale / 2;
    const std::int64_t absRest = rest < 0 ? -rest : rest;
    if (absRest > half || (absRest == half && units % 2 != 0)) units += rest < 0 ? -1 : 1;
    // The range check follows the rounding, so a value that rounds past the Int32 limit still
    // overflows.
    if (!std::in_range<std::int32_t>(units)) overflow(VarType::Int32);
    return static_cast<std::int32_t>(units);
}

Currency currencyFromDouble(double value) {
    try {
        return Currency::fromDouble(value);
    } catch (const CurrencyError&) {
        // overflow never returns, so no return is needed after the catch.
        overflow(VarType::Currency);
    }
}

std::string doubleText(double value) {
    char buffer[64];
    // to_chars writes the shortest text that reads back to the same double: 0.1 gives "0.1" and
    // 1e21 gives "1e+21". The 64-byte buffer fits any double.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::optional<Date> parseDate(std::string_view text) {
    std::string s(trimmed(text, kSpacesAndTabs));
    // A ten-character text is taken as a bare date and gets midnight appended. A space in place of
    // the 'T' is also accepted.
    if (s.size() == 10) s += "T00:00:00";
    if (s.size() > 10 && s[10] == ' ') s[10] = 'T';
    const auto parts = parseIsoText(s);
    // Either the text parse or the conversion to days can fail; both give nullopt.
    if (!parts) return std::nullopt;
    const auto days = toAutomationDate(*parts);
    if (!days) return std::nullopt;
    return Date{*days};
}

}  // namespace

std::string_view varTypeName(VarType type) {
    switch (type) {
        case VarType::Empty:
            return "Empty";
        case VarType::Null:
            return "Null";
        case VarType::Bool:
            return "Boolean";
        case VarType::Int32:
            return "Long";
        case VarType::Double:
            return "Double";
        case VarType::Currency:
            return "Currency";
        case VarType::Date:
            return "Date";
        case VarType::String:
            return "String";
        case VarType::Object:
            return "Object";
        case VarType::Record:
            return "Record";
        case VarType::Any:
            return "Variant";
    }
    return "?";
}

Variant::Variant(Record record) : value_(std::make_shared<const Record>(std::move(record))) {}

Variant Variant::null() {
    Variant v;
    v.value_ = NullTag{};
    return v;
}

VarType Variant::type() const {
    // The order here mirrors the alternatives of Value, so index() maps straight to the VarType.
    // Adding an alternative means changing both lists. Any has no alternative.
    static constexpr VarType kTypes[] = {
        VarType::Empty,    VarType::Null, VarType::Bool,   VarType::Int32,  VarType::Double,
        VarType::Currency, VarType::Date, VarType::String, VarType::Object, VarType::Record};
    return kTypes[value_.index()];
}

bool Variant::toBool() const {
    switch (type()) {
        case VarType::Empty:
            return false;
        case VarType::Bool:
            return std::get<bool>(value_);
        case VarType::Int32:
            return std::get<std::int32_t>(value_) != 0;
        case VarType::Double:
            return std::get<double>(value_) != 0.0;
        case VarType::Currency:
            return !std::get<Currency>(value_).isZero();
        case VarType::Date:
            return std::get<Date>(value_).days != 0.0;
        case VarType::String: {
            const auto& s = std::get<std::string>(value_);
            // The words are matched after trimming and without regard to case. Otherwise any
            // number text counts: " 0 " gives false and "TRUE" gives true, while "abc" falls
            // through to the mismatch.
            if (sameName(trimmed(s, kSpacesAndTabs), "true")) return true;
            if (sameName(trimmed(s, kSpacesAndTabs), "false")) return false;
            if (const auto number = parseNumber(s)) return *number != 0.0;
            break;
        }
        default:
            break;
    }
    // Null, Object, Record and unreadable text end here. typeMismatch never returns.
    typeMismatch(type(), VarType::Bool);
}

std::int32_t Variant::toInt32() const {
    switch (type()) {
        case VarType::Empty:
            return 0;
        case VarType::Bool:
            // True is -1 as a number, with all bits set.
            return std::get<bool>(value_) ? -1 : 0;
        case VarType::Int32:
            return std::get<std::int32_t>(value_);
        case VarType::Double:
            return roundToInt32(std::get<double>(value_));
        case VarType::Currency:
            return currencyToInt32(std::get<Currency>(value_));
        case VarType::Date:
            return roundToInt32(std::get<Date>(value_).days);
        case VarType::String: {
            const auto& s = std::get<std::string>(value_);
            // The exact decimal parse comes first so that halves round through currencyToInt32
            // without double error. Text that tryParse refuses falls back to parseNumber, which
            // does its own trimming.
            if (const auto exact = Currency::tryParse(trimmed(s, kSpacesAndTabs)))
                return currencyToInt32(*exact);
            if (const auto number = parseNumber(s)) return roundToInt32(*number);
            break;
        }
        default:
            break;
    }
    typeMismatch(type(), VarType::Int32);
}

double Variant::toDouble() const {
    switch (type()) {
        case VarType::Empty:
            return 0.0;
        case VarType::Bool:
            return std::get<bool>(value_) ? -1.0 : 0.0;
        case VarType::Int32:
            return std::get<std::int32_t>(value_);
        case VarType::Double:
            return std::get<double>(value_);
        case VarType::Currency:
            return std::get<Currency>(value_).toDouble();
        case VarType::Date:
            return std::get<Date>(value_).days;
        case VarType::String:
            if (const auto number = parseNumber(std::get<std::string>(value_))) return *number;
            break;
        default:
            break;
    }
    typeMismatch(type(), VarType::Double);
}

Currency Variant::toCurrency() const {
    switch (type()) {
        case VarType::Empty:
            return {};
        case VarType::Bool:
            return Currency::fromUnits(std::get<bool>(value_) ? -1 : 0);
        case VarType::Int32:
            return Currency::fromUnits(std::get<std::int32_t>(value_));
        case VarType::Double:
            // A double outside the Currency range reports DISP_E_OVERFLOW through
            // currencyFromDouble.
            return currencyFromDouble(std::get<double>(value_));
        case VarType::Currency:
            return std::get<Currency>(value_);
        case VarType::Date:
            return currencyFromDouble(std::get<Date>(value_).days);
        case VarType::String:
            // Exact digits only: an amount in text never passes through a double, and a fifth
            // decimal is refused rather than rounded away.
            if (const auto exact =
                    Currency::tryParse(trimmed(std::get<std::string>(value_), kSpacesAndTabs)))
                return *exact;
            break;
        default:
            break;
    }
    typeMismatch(type(), VarType::Currency);
}

Date Variant::toDate() const {
    switch (type()) {
        case VarType::Empty:
            return {};
        case VarType::Int32:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Bool:
            return Date{toDouble()};
        case VarType::Date:
            return std::get<Date>(value_);
        case VarType::String:
            if (const auto date = parseDate(std::get<std::string>(value_))) return *date;
            break;
        default:
            break;
    }
    typeMismatch(type(), VarType::Date);
}

std::string Variant::toString() const {
    switch (type()) {
        case VarType::Empty:
            return {};
        case VarType::Bool:
            return std::get<bool>(value_) ? "True" : "False";
        case VarType::Int32:
            return std::to_string(std::get<std::int32_t>(value_));
        case VarType::Double:
            return doubleText(std::get<double>(value_));
        case VarType::Currency:
            return std::get<Currency>(value_).toWireText();
        case VarType::Date:
            return toIsoText(fromAutomationDate(std::get<Date>(value_).days));
        case VarType::String:
            return std::get<std::string>(value_);
        default:
            break;
    }
    // Null, Object and Record have no text form.
    typeMismatch(type(), VarType::String);
}

Ref<Dispatchable> Variant::toObject() const {
    if (type() == VarType::Empty) return {};
    if (type() == VarType::Object) return std::get<Ref<Dispatchable>>(value_);
    typeMismatch(type(), VarType::Object);
}

Record Variant::toRecord() const {
    if (type() == VarType::Empty) return {};
    if (type() == VarType::Record) return *std::get<std::shared_ptr<const Record>>(value_);
    typeMismatch(type(), VarType::Record);
}

Variant Variant::convertedTo(VarType target) const {
    // Same type and Any both return a copy. Every other target, including Empty and Null, replaces
    // the value without checking it.
    if (target == type() || target == VarType::Any) return *this;
    switch (target) {
        case VarType::Empty:
            return {};
        case VarType::Null:
            return null();
        case VarType::Bool:
            return toBool();
        case VarType::Int32:
            return toInt32();
        case VarType::Double:
            return toDouble();
        case VarType::Currency:
            return toCurrency();
        case VarType::Date:
            return toDate();
        case VarType::String:
            return toString();
        case VarType::Object:
            return toObject();
        case VarType::Record:
            return toRecord();
        case VarType::Any:
            break;
    }
    // Only Any reaches this line, and it has already returned above.
    return *this;
}

bool Variant::operator==(const Variant& other) const {
    // Records are compared by content, because comparing the shared pointers would only compare
    // addresses.
    if (type() == VarType::Record && other.type() == VarType::Record)
        return *std::get<std::shared_ptr<const Record>>(value_) ==
               *std::get<std::shared_ptr<const Record>>(other.value_);
    // std::variant equality needs the same alternative first, so Long 1 and Double 1.0 differ.
    // References compare by pointer, and a NaN double never equals itself.
    return value_ == other.value_;
}

std::ostream& operator<<(std::ostream& out, const Variant& value) {
    out << varTypeName(value.type());
    switch (value.type()) {
        case VarType::Empty:
        case VarType::Null:
            return out;
        case VarType::Object:
            // An object prints as its address.
            return out << ' ' << value.toObject().get();
        case VarType::Record: {
            const Record record = value.toRecord();
            out << ' ' << record.typeName << " {";
            // Fields print recursively, for example "Record Point { x: Long 1; y: Long 2; }".
            for (const auto& [name, field] : record.fields)
                out << ' ' << name << ": " << field << ';';
            return out << " }";
        }
        case VarType::String:
            // The text is quoted without escaping any inner quotes.
            return out << " \"" << value.toString() << '"';
        default:
            return out << ' ' << value.toString();
    }
}

const Variant* Record::find(std::string_view name) const {
    // The first field whose name matches without regard to case wins.
    for (const auto& [fieldName, value] : fields)
        if (sameName(fieldName, name)) return &value;
    return nullptr;
}

}  // namespace tarq
