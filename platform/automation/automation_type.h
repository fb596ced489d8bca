#pragma once
// How C++ types cross the automation boundary: for every type a member table may use, its variant
// type, its type-library name and the conversions to and from Variant.
//   bool VARIANT_BOOL | std::int32_t long | double | Currency CURRENCY | Date DATE
//   std::string BSTR (UTF-8) | Variant VARIANT | enums long | Ref<T> object | records
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/automation/error_info.h"
#include "platform/automation/variant.h"

namespace tarq {

// Type-library name of an enumeration; specialise it for enums used as parameters.
template <class E>
inline constexpr std::string_view automationEnumName = "long";

// A struct passed whole as a type-library record: T declares
//   static const RecordLayout<T>& recordLayout();
// listing its fields with recordField(name, &T::member).
template <class T>
class RecordLayout {
public:
    struct Field {
        std::string name;
        std::function<Variant(const T&)> get;
        std::function<void(T&, const Variant&)> set;
    };

    RecordLayout(std::string typeName, std::initializer_list<Field> fields)
        : typeName_(std::move(typeName)), fields_(fields) {}

    const std::string& typeName() const { return typeName_; }

    Record toRecord(const T& value) const {
        Record record{typeName_, {}};
        for (const auto& field : fields_)
            record.fields.emplace_back(field.name, field.get(value));
        return record;
    }
    // Fields are matched by name; those the record lacks keep the value of T{}.
    T fromRecord(const Record& record) const {
        T value{};
        for (const auto& field : fields_)
            if (const Variant* v = record.find(field.name)) field.set(value, *v);
        return value;
    }

private:
    std::string typeName_;
    std::vector<Field> fields_;
};

template <class T>
concept AutomationRecord = requires {
    { T::recordLayout() } -> std::same_as<const RecordLayout<T>&>;
};

template <class T>
struct AutomationType {
    static_assert(sizeof(T) == 0, "type cannot cross the automation boundary");
};

template <>
struct AutomationType<bool> {
    static constexpr VarType type = VarType::Bool;
    static std::string name() { return "VARIANT_BOOL"; }
    static bool from(const Variant& v) { return v.toBool(); }
    static Variant to(bool v) { return v; }
};

template <>
struct AutomationType<std::int32_t> {
    static constexpr VarType type = VarType::Int32;
    static std::string name() { return "long"; }
    static std::int32_t from(const Variant& v) { return v.toInt32(); }
    static Variant to(std::int32_t v) { return v; }
};

template <>
struct AutomationType<double> {
    static constexpr VarType type = VarType::Double;
    static std::string name() { return "double"; }
    static double from(const Variant& v) { return v.toDouble(); }
    static Variant to(double v) { return v; }
};

template <>
struct AutomationType<Currency> {
    static constexpr VarType type = VarType::Currency;
    static std::string name() { return "CURRENCY"; }
    static Currency from(const Variant& v) { return v.toCurrency(); }
    static Variant to(Currency v) { return v; }
};

template <>
struct AutomationType<Date> {
    static constexpr VarType type = VarType::Date;
    static std::string name() { return "DATE"; }
    static Date from(const Variant& v) { return v.toDate(); }
    static Variant to(Date v) { return v; }
};

template <>
struct AutomationType<std::string> {
    static constexpr VarType type = VarType::String;
    static std::string name() { return "BSTR"; }
    static std::string from(const Variant& v) { return v.toString(); }
    static Variant to(const std::string& v) { return v; }
};

template <>
struct AutomationType<Variant> {
    static constexpr VarType type = VarType::Any;
    static std::string name() { return "VARIANT"; }
    static Variant from(const Variant& v) { return v; }
    static Variant to(const Variant& v) { return v; }
};

template <class E>
requires std::is_enum_v<E>
struct AutomationType<E> {
    static constexpr VarType type = VarType::Int32;
    static std::string name() { return std::string(automationEnumName<E>); }
    static E from(const Variant& v) { return static_cast<E>(v.toInt32()); }
    static Variant to(E v) { return static_cast<std::int32_t>(v); }
};

// Object interfaces: T names its interface in kInterfaceName ("ITarqFPAmount").
template <class T>
struct AutomationType<Ref<T>> {
    static constexpr VarType type = VarType::Object;
    static std::string name() {
        if constexpr (requires { T::kInterfaceName; })
            return std::string(T::kInterfaceName);
        else
            return "IDispatch";
    }
    // An empty variant is a null reference; an object of another class is a type mismatch.
    static Ref<T> from(const Variant& v) {
        const Ref<Dispatchable> object = v.toObject();
        if (!object) return {};
        Ref<T> typed = refCast<T>(object);
        if (!typed)
            throw AutomationError(DISP_E_TYPEMISMATCH,
                                  "Type mismatch: the object is not a " + name() + ".");
        return typed;
    }
    static Variant to(const Ref<T>& v) { return Variant(v); }
};

template <AutomationRecord T>
struct AutomationType<T> {
    static constexpr VarType type = VarType::Record;
    static std::string name() { return T::recordLayout().typeName(); }
    static T from(const Variant& v) { return T::recordLayout().fromRecord(v.toRecord()); }
    static Variant to(const T& v) { return T::recordLayout().toRecord(v); }
};

template <class T, class M>
typename RecordLayout<T>::Field recordField(std::string name, M T::*member) {
    return {std::move(name),
            [member](const T& record) { return AutomationType<M>::to(record.*member); },
            [member](T& record, const Variant& v) { record.*member = AutomationType<M>::from(v); }};
}

}  // namespace tarq
