#pragma once
// The automation variant: one value of the types the automation boundary carries, with the
// coercions between them that automation clients expect ("12.5" becomes a currency, true becomes
// -1 as a number). A failed coercion throws AutomationError with DISP_E_TYPEMISMATCH, a value out
// of the target's range DISP_E_OVERFLOW.
#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/automation/dispatchable.h"
#include "platform/currency.h"

namespace tarq {

// Automation date: days since 1899-12-30, the fraction the time of day (platform/clock.h).
struct Date {
    double days = 0.0;
    auto operator<=>(const Date&) const = default;
};

// Empty..Record describe a value; Any appears only in member tables, for VARIANT parameters, and
// Empty there means "no result".
enum class VarType {
    Empty,
    Null,
    Bool,
    Int32,
    Double,
    Currency,
    Date,
    String,
    Object,
    Record,
    Any
};

std::string_view varTypeName(VarType type);

struct Record;

class Variant {
public:
    Variant() = default;
    Variant(bool value) : value_(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Variant(T value) {
        if (std::in_range<std::int32_t>(value))
            value_ = static_cast<std::int32_t>(value);
        else
            value_ = static_cast<double>(value);
    }
    // Enumerations travel as their numbers, as in a type library.
    template <class E>
    requires std::is_enum_v<E> Variant(E value) : Variant(static_cast<std::int32_t>(value)) {}
    Variant(double value) : value_(value) {}
    Variant(Currency value) : value_(value) {}
    Variant(Date value) : value_(value) {}
    Variant(std::string value) : value_(std::move(value)) {}
    Variant(std::string_view value) : value_(std::string(value)) {}
    Variant(const char* value) : value_(std::string(value)) {}
    template <class T>
    requires std::derived_from<T, Dispatchable> Variant(Ref<T> object)
        : value_(Ref<Dispatchable>(std::move(object))) {}
    Variant(Record record);

    static Variant null();

    VarType type() const;
    bool isEmpty() const { return type() == VarType::Empty; }
    bool isNull() const { return type() == VarType::Null; }

    // Coercing reads; throw AutomationError as described above.
    bool toBool() const;
    std::int32_t toInt32() const;
    double toDouble() const;
    Currency toCurrency() const;
    Date toDate() const;
    std::string toString() const;        // UTF-8; numbers with '.', dates as "yyyy-mm-ddThh:nn:ss"
    Ref<Dispatchable> toObject() const;  // Empty gives a null reference
    Record toRecord() const;             // Empty gives an empty record

    // The value coerced to a type (Any returns it unchanged).
    Variant convertedTo(VarType type) const;

    // Same type and value; objects compare by identity.
    bool operator==(const Variant& other) const;

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    using Value = std::variant<std::monostate, NullTag, bool, std::int32_t, double, Currency, Date,
                               std::string, Ref<Dispatchable>, std::shared_ptr<const Record>>;
    Value value_;
};

// "Long 12", "String \"x\"": for logs and test failures.
std::ostream& operator<<(std::ostream& out, const Variant& value);

// A type-library record (a struct passed whole): its type name and named fields in order.
struct Record {
    std::string typeName;
    std::vector<std::pair<std::string, Variant>> fields;

    // Field by name without regard to case; null when absent.
    const Variant* find(std::string_view name) const;
    bool operator==(const Record&) const = default;
};

}  // namespace tarq
