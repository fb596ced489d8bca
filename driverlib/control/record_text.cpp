/*
 * Writes a record's fields in order as name=value pairs joined by ';', escaping ';' and '\' in
 * values with a backslash, and parses such text back into fields whose values are texts.
 */
#include "driverlib/control/record_text.h"

namespace tarq {

std::string recordToText(const Record& record) {
    std::string text;
    for (const auto& [name, value] : record.fields) {
        if (!text.empty()) text += ';';
        text += name + '=';
        for (char c : value.toString()) {
            if (c == ';' || c == '\\') text += '\\';
            text += c;
        }
    }
    return text;
}

Record recordFromText(std::string_view text) {
    Record record;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // One field: its name up to '=', its value up to an unescaped ';'.
        std::string field;
        std::size_t eq = std::string::npos;
        // A backslash copies the next character literally, so only an unescaped ';' ends a field
        // and the first unescaped '=' splits it. For example, "A=x\;y" gives field A with value
        // "x;y". A lone trailing backslash is kept.
        for (; pos < text.size() && text[pos] != ';'; ++pos) {
            if (text[pos] == '\\' && pos + 1 < text.size())
                ++pos;
            else if (text[pos] == '=' && eq == std::string::npos)
                eq = field.size();
            field += text[pos];
        }
        ++pos;  // the ';'
        if (eq != std::string::npos)
            record.fields.emplace_back(field.substr(0, eq), Variant(field.substr(eq + 1)));
    }
    return record;
}

}  // namespace tarq
