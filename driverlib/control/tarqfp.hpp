// C++ over the C interface of libTarqFiscalPrinterLib (tarqfp.h): objects and variants that free
// themselves, failed calls thrown as tarqfp::Error.
//
//   tarqfp::Object fp = tarqfp::Object::create("TarqFiscalPrinter");
//   fp.put("PrinterDriver", {tarqfp::Value::text("DRUVEX PL 1.0")});
//   bool ok = fp.call("OpenReceipt").toBool();
#ifndef TARQFP_HPP
#define TARQFP_HPP

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tarqfp.h"

namespace tarqfp {

// A call that failed (a negative HRESULT) with the library's error information.
class Error : public std::runtime_error {
public:
    Error(std::int32_t code, const std::string& what, std::string source)
        : std::runtime_error(what), code_(code), source_(std::move(source)) {}
    std::int32_t code() const { return code_; }
    const std::string& source() const { return source_; }

private:
    std::int32_t code_;
    std::string source_;
};

inline void check(std::int32_t hr, const char* what) {
    if (hr < 0)
        throw Error(hr, std::string(what) + ": " + tarqfp_error_description(),
                    tarqfp_error_source());
}

class Object;

// One argument or result; owns its text or object reference.
class Value {
public:
    Value() : v_{} {}
    explicit Value(tarqfp_variant v) : v_(v) {}
    Value(const Value& other) : v_(copy(other.v_)) {}
    Value(Value&& other) noexcept : v_(other.v_) { other.v_ = tarqfp_variant{}; }
    Value& operator=(Value other) noexcept {
        std::swap(v_, other.v_);
        return *this;
    }
    ~Value() { tarqfp_variant_clear(&v_); }

    static Value boolean(bool b) { return Value(tarqfp_bool(b)); }
    static Value number(std::int32_t n) { return Value(tarqfp_long(n)); }
    static Value real(double d) { return Value(tarqfp_double(d)); }
    static Value amount(const char* decimal) { return Value(tarqfp_currency_text(decimal)); }
    static Value text(const std::string& utf8) { return Value(tarqfp_string(utf8.c_str())); }
    static Value record(const std::string& fields) { return Value(tarqfp_record(fields.c_str())); }
    static Value object(const Object& o);

    tarqfp_vartype type() const { return v_.type; }
    bool toBool() const { return v_.type == TARQFP_BOOL && v_.value.boolean; }
    std::int32_t toLong() const { return v_.type == TARQFP_LONG ? v_.value.number : 0; }
    double toDouble() const {
        switch (v_.type) {
            case TARQFP_DOUBLE: return v_.value.real;
            case TARQFP_LONG: return v_.value.number;
            case TARQFP_CURRENCY: return static_cast<double>(v_.value.currency) / 10000.0;
            default: return 0.0;
        }
    }
    // Texts and records as their text; other types empty.
    std::string toText() const {
        const bool text = v_.type == TARQFP_STRING || v_.type == TARQFP_RECORD;
        return text && v_.value.string ? v_.value.string : "";
    }
    Object toObject() const;

    tarqfp_variant& raw() { return v_; }
    const tarqfp_variant& raw() const { return v_; }

private:
    static tarqfp_variant copy(const tarqfp_variant& v) {
        switch (v.type) {
            case TARQFP_STRING: return tarqfp_string(v.value.string);
            case TARQFP_RECORD: return tarqfp_record(v.value.string);
            case TARQFP_OBJECT: return tarqfp_object_ref(v.value.object);
            default: return v;
        }
    }
    tarqfp_variant v_;
};

// The control or a data object; members by name in any letter case.
class Object {
public:
    explicit Object(tarqfp_object* owned = nullptr) : p_(owned) {}
    Object(const Object& other) : p_(other.p_) { tarqfp_addref(p_); }
    Object(Object&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    Object& operator=(Object other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~Object() { tarqfp_release(p_); }

    // "TarqFiscalPrinter", a data object's class name, program identifier or class identifier.
    static Object create(const char* className) {
        tarqfp_object* p = nullptr;
        check(tarqfp_create(className, &p), className);
        return Object(p);
    }

    // By-reference arguments come back in args.
    Value call(const char* member, std::vector<Value>& args) const {
        Value result;
        check(tarqfp_call(p_, member, raw(args), args.size(), &result.raw()), member);
        return result;
    }
    Value call(const char* member, std::vector<Value>&& args = {}) const { return call(member, args); }
    Value get(const char* property, std::vector<Value> indexes = {}) const {
        Value result;
        check(tarqfp_get(p_, property, raw(indexes), indexes.size(), &result.raw()), property);
        return result;
    }
    // The value is the last argument.
    void put(const char* property, std::vector<Value> indexesAndValue) const {
        check(tarqfp_put(p_, property, raw(indexesAndValue), indexesAndValue.size()), property);
    }

    tarqfp_object* handle() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    static tarqfp_variant* raw(std::vector<Value>& values) {
        static_assert(sizeof(Value) == sizeof(tarqfp_variant), "a Value is its variant");
        return values.empty() ? nullptr : &values.front().raw();
    }
    tarqfp_object* p_;
};

inline Value Value::object(const Object& o) {
    return Value(tarqfp_object_ref(o.handle()));
}
inline Object Value::toObject() const {
    if (v_.type != TARQFP_OBJECT || !v_.value.object) return Object();
    tarqfp_addref(v_.value.object);
    return Object(v_.value.object);
}

// The machine's serial lines and the printers on them, one JSON object each (tarqfp_discover);
// flags: TARQFP_DISCOVER_MAPPED_ONLY.
inline std::vector<std::string> discover(std::uint32_t flags = 0) {
    std::string list(16384, '\0');
    size_t needed = 0;
    std::int32_t hr = tarqfp_discover(flags, list.data(), list.size(), &needed);
    if (hr == TARQFP_E_BUFFER_TOO_SMALL) {
        list.assign(needed, '\0');
        hr = tarqfp_discover(flags, list.data(), list.size(), &needed);
    }
    check(hr, "discover");
    list.resize(list.find('\0'));  // the text ends in NUL on success
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = list.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(list.substr(at, end - at));
    return lines;
}

}  // namespace tarqfp

#endif  // TARQFP_HPP
