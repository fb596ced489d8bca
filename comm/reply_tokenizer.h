#pragma once
// The one primitive every reply parser is built on: take the text up to the next delimiter and
// remove it, together with the delimiter, from the rest.
#include <string>
#include <string_view>

namespace tarq::comm {

class ReplyTokenizer {
  public:
    explicit ReplyTokenizer(std::string_view text) : rest_(text) {}
    // The tokenizer reads the text in place: a temporary string would be gone before the reading.
    explicit ReplyTokenizer(std::string&&) = delete;
    explicit ReplyTokenizer(const char* text) : rest_(text) {}

    // Text up to the first occurrence of `delimiter`; without one, the whole rest.
    std::string next(std::string_view delimiter);
    // Text up to the first of any of the characters in `delimiters`.
    std::string nextOfAny(std::string_view delimiters);
    // Text up to the first occurrence of `delimiter`, but nothing when the delimiter is absent,
    // which lets a parser tell a missing field from an empty one.
    bool tryNext(std::string_view delimiter, std::string& field);

    std::string_view rest() const { return rest_; }
    bool empty() const { return rest_.empty(); }

  private:
    std::string take(std::size_t at, std::size_t delimiterLength);
    std::string_view rest_;
};

}  // namespace tarq::comm
