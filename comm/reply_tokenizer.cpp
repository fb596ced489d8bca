/*
 * Splits a reply from the front. Each call cuts one field off the remaining text through the
 * shared take step, so fields come out in the order they stand in the reply.
 */
#include "comm/reply_tokenizer.h"

namespace tarq::comm {

// With rest "12;34", next(";") gives "12" and leaves "34"; without a delimiter the whole rest
// comes out and the rest is emptied.
std::string ReplyTokenizer::take(std::size_t at, std::size_t delimiterLength) {
    if (at == std::string_view::npos) {
        std::string all(rest_);
        rest_ = {};
        return all;
    }
    std::string field(rest_.substr(0, at));
    rest_.remove_prefix(at + delimiterLength);
    return field;
}

std::string ReplyTokenizer::next(std::string_view delimiter) {
    return take(rest_.find(delimiter), delimiter.size());
}

std::string ReplyTokenizer::nextOfAny(std::string_view delimiters) {
    return take(rest_.find_first_of(delimiters), 1);
}

bool ReplyTokenizer::tryNext(std::string_view delimiter, std::string& field) {
    auto at = rest_.find(delimiter);
    if (at == std::string_view::npos) return false;
    field = take(at, delimiter.size());
    return true;
}

}  // namespace tarq::comm
