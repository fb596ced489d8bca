#pragma once
// What changes when an argument crosses from the automation boundary to a driver operation:
// UTF-8 texts become texts of the system code page (and back for by-reference texts and text
// results), dates become the driver's day numbers, objects become plain pointers. Everything else
// passes unchanged.
#include <string>
#include <utility>

#include "platform/automation/ref_counted.h"
#include "platform/automation/variant.h"
#include "platform/codepage.h"

namespace tarq::boundary {

// A by-reference text: the driver works on the converted copy, which goes back converted once
// the call is over (the wrapper lives to the end of the calling expression).
class TextInOut {
public:
    explicit TextInOut(std::string& utf8) : utf8_(utf8), bytes_(utf8ToSystem(utf8)) {}
    ~TextInOut() { utf8_ = systemToUtf8(bytes_); }
    TextInOut(const TextInOut&) = delete;
    TextInOut& operator=(const TextInOut&) = delete;
    std::string& bytes() { return bytes_; }

private:
    std::string& utf8_;
    std::string bytes_;
};

class DateInOut {
public:
    explicit DateInOut(Date& date) : date_(date), days_(date.days) {}
    ~DateInOut() { date_.days = days_; }
    DateInOut(const DateInOut&) = delete;
    DateInOut& operator=(const DateInOut&) = delete;
    double& days() { return days_; }

private:
    Date& date_;
    double days_;
};

inline TextInOut InOut(std::string& text) {
    return TextInOut(text);
}
inline DateInOut InOut(Date& date) {
    return DateInOut(date);
}

inline std::string ToDriver(const std::string& text) {
    return utf8ToSystem(text);
}
inline std::string& ToDriver(TextInOut&& text) {
    return text.bytes();
}
inline double ToDriver(Date date) {
    return date.days;
}
inline double& ToDriver(DateInOut&& date) {
    return date.days();
}
// A VARIANT argument holding a text carries it in the system code page too.
inline Variant ToDriver(const Variant& value) {
    return value.type() == VarType::String ? Variant(utf8ToSystem(value.toString())) : value;
}
template <class T>
T* ToDriver(const Ref<T>& object) {
    return object.get();
}
// Numbers, Booleans, currency, variants, records and their references.
template <class T>
T&& ToDriver(T&& value) {
    return std::forward<T>(value);
}

inline std::string FromDriver(const std::string& text) {
    return systemToUtf8(text);
}
template <class T>
T FromDriver(T value) {
    return value;
}

}  // namespace tarq::boundary
