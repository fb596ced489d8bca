#pragma once
// A printout layout: the rows of a "$w" printout as constant data, each row an item number,
// the blank lines before and after it, the condition under which it is printed and the object's
// texts it carries. One procedure of the driver walks every layout.
//
//   constexpr LayoutRow<R> kRows[] = {
//       {0, 0, 1, Always, {&R::MerchName, &R::MerchCity}},
//       {1, 0, 1, IfAny<&R::MerchIdFlag, &R::MerchIdBoldFlag>, {&R::MerchId}, &R::MerchIdBoldFlag},
//       {19, 0, 1, If<&R::HoldCardFlag>, {&R::HoldCards}, nullptr, kLinePerRow},
//   };
#include <array>
#include <span>
#include <string>

namespace tarq {

// The blank line, and the underline some printers print in place of items 20 and 21.
inline constexpr int kBlankItem = 255;
inline constexpr int kUnderlineItem = 254;

// One argument of a row: an object's text, a fixed text, or an object's text followed by one.
template <class T>
struct LayoutArg {
    constexpr LayoutArg() = default;
    constexpr LayoutArg(std::string T::*f) : field(f) {}
    constexpr LayoutArg(const char* t) : text(t) {}
    constexpr LayoutArg(std::string T::*f, const char* t) : field(f), text(t) {}
    bool empty() const { return !field && !text; }

    std::string T::*field = nullptr;
    const char* text = nullptr;  // UTF-8
};

inline constexpr std::size_t kMaxLayoutArgs = 7;

// Expands one row into one printed row per line of its (single) text argument.
inline constexpr bool kLinePerRow = true;

template <class T>
struct LayoutRow {
    int item;
    int before;
    int after;
    bool (*when)(const T&);
    std::array<LayoutArg<T>, kMaxLayoutArgs> args{};
    // The row goes out in the attribute form when this flag is set.
    bool T::*attributeWhen = nullptr;
    bool linePerRow = false;
};

// Conditions; the object type comes from the row they stand in (a flag may be a base's).
template <class T>
constexpr bool Always(const T&) {
    return true;
}
template <auto Flag, class T>
constexpr bool If(const T& o) {
    return o.*Flag;
}
template <auto Flag, auto Other, class T>
constexpr bool IfAny(const T& o) {
    return o.*Flag || o.*Other;
}
template <auto Text, class T>
bool IfText(const T& o) {
    return !(o.*Text).empty();
}
// The flag is set and the text is not empty.
template <auto Flag, auto Text, class T>
bool IfWithText(const T& o) {
    return o.*Flag && !(o.*Text).empty();
}

}  // namespace tarq
