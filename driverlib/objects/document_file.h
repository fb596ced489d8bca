#pragma once
// The INI files in which some documents keep the duplicate of their last printout. A layout is a
// table of keys and the properties they store; texts travel in the system code page, flags as
// "1"/"0" (any non-zero number reads as true), and a key missing on reading leaves its property
// as it was.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/codepage.h"
#include "platform/ini_file.h"

namespace tarq {

template <class T>
struct DocumentKey {
    std::string_view key;
    std::variant<std::string T::*, bool T::*> property;
};

// Replaces the file in one atomic step with what `write` makes of its current content; false,
// with the old file whole, when it cannot be read or written or a value cannot be stored.
bool saveDocumentFile(const std::string& fileName, const std::function<void(IniContent&)>& write);
// Reads the whole file and hands it to `read`; false, without calling it, when the file is
// missing, unreadable, too large or not an INI file.
bool loadDocumentFile(const std::string& fileName,
                      const std::function<void(const IniContent&)>& read);

// A text value. One without line breaks is stored verbatim, as files have always held it; one
// with line breaks is stored escaped on its line, and the key + ".Escaped" = "1" beside it says so.
void writeDocumentText(IniContent& file, const std::string& section, const std::string& key,
                       const std::string& value);
// The text as written by writeDocumentText; nullopt when the key is missing.
std::optional<std::string> readDocumentText(const IniContent& file, const std::string& section,
                                            const std::string& key);

template <class T>
void writeDocumentKeys(IniContent& file, const std::string& section, const T& object,
                       std::span<const DocumentKey<T>> layout) {
    for (const auto& k : layout) {
        const std::string key(k.key);
        if (const auto text = std::get_if<std::string T::*>(&k.property))
            writeDocumentText(file, section, key, utf8ToSystem(object.**text));
        else
            file.writeString(section, key, object.*std::get<bool T::*>(k.property) ? "1" : "0");
    }
}

// True for any non-zero number, as the profile functions read integers; `current` when the value
// is not a number.
bool documentFlag(const std::string& value, bool current);

template <class T>
void readDocumentKeys(const IniContent& file, const std::string& section, T& object,
                      std::span<const DocumentKey<T>> layout) {
    for (const auto& k : layout) {
        const std::string key(k.key);
        if (const auto text = std::get_if<std::string T::*>(&k.property)) {
            if (const auto value = readDocumentText(file, section, key))
                object.** text = systemToUtf8(*value);
        } else if (const auto value = file.find(section, key)) {
            bool& flag = object.*std::get<bool T::*>(k.property);
            flag = documentFlag(*value, flag);
        }
    }
}

}  // namespace tarq
