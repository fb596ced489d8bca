/*
 * Keeps a process-wide list of creatable classes, each keyed by its class identifier in canonical
 * upper-case braced GUID text, with an optional program identifier, a description and a factory
 * function. add canonicalizes the class identifier, rejects a program identifier that another
 * class already holds, and then replaces or appends the entry under the mutex. Lookups take the
 * same mutex and return copies of entries, so callers can use them after the lock is released.
 * create chooses the lookup by the first character of its argument, runs the factory outside the
 * lock and turns a missing entry or null object into an AutomationError.
 */
#include "platform/automation/class_registry.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/automation/error_info.h"
#include "platform/text.h"

namespace tarq {

std::optional<std::string> canonicalGuid(std::string_view text) {
    // The braces are stripped only when both are present around 36 characters, so "{...}" of
    // length 38 and bare 36-character text both reach the check below, while a single brace leaves
    // 37 characters and fails.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
    if (text.size() != 36) return std::nullopt;
    std::string result = "{";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The dashes sit at 8, 13, 18 and 23 of the 8-4-4-4-12 layout; every other position must
        // be a hex digit.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash) {
            if (c != '-') return std::nullopt;
        } else if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        // toupper leaves dashes and decimal digits unchanged, so only the letters a to f change:
        // "8a608a90-..." becomes "{8A608A90-...}".
        result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result + "}";
}

ClassRegistry& ClassRegistry::instance() {
    // A function-local static is initialized once, even when the first calls come from several
    // threads at the same time.
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::add(ClassInfo info) {
    // Canonicalizing before the lock turns every later comparison into a plain string equality
    // between stored identifiers.
    const auto classId = canonicalGuid(info.classId);
    if (!classId) throw std::invalid_argument("not a class identifier: " + info.classId);
    info.classId = *classId;
    std::lock_guard lock(mutex_);
    // An empty program identifier skips this check, so several classes may have none. Re-adding
    // the same class with its own program identifier passes because the entry with the same class
    // identifier is excluded.
    for (const auto& known : classes_)
        if (known.classId != info.classId && !info.programId.empty() &&
            sameName(known.programId, info.programId))
            throw std::invalid_argument("program identifier " + info.programId + " belongs to " +
                                        known.classId);
    // Replacing in place keeps the entry's position, and classes() returns entries in that order.
    const auto it = std::find_if(classes_.begin(), classes_.end(),
                                 [&](const ClassInfo& c) { return c.classId == info.classId; });
    if (it != classes_.end())
        *it = std::move(info);
    else
        classes_.push_back(std::move(info));
}

bool ClassRegistry::remove(std::string_view classId) {
    const auto id = canonicalGuid(classId);
    std::lock_guard lock(mutex_);
    // For malformed text id is empty, the predicate is false for every entry and nothing is
    // erased, so the result is false.
    return std::erase_if(classes_, [&](const ClassInfo& c) { return id && c.classId == *id; }) > 0;
}

std::optional<ClassInfo> ClassRegistry::findByClassId(std::string_view classId) const {
    const auto id = canonicalGuid(classId);
    // Malformed text returns before the lock is taken.
    if (!id) return std::nullopt;
    std::lock_guard lock(mutex_);
    for (const auto& c : classes_)
        if (c.classId == *id) return c;
    return std::nullopt;
}

std::optional<ClassInfo> ClassRegistry::findByProgramId(std::string_view programId) const {
    std::lock_guard lock(mutex_);
    for (const auto& c : classes_)
        if (sameName(c.programId, programId)) return c;
    return std::nullopt;
}

std::vector<ClassInfo> ClassRegistry::classes() const {
    std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock, a snapshot that later add or remove calls do not
    // change.
    return classes_;
}

Ref<Dispatchable> ClassRegistry::create(std::string_view classOrProgramId) const {
    // Only a leading brace selects the class-identifier lookup, so bare GUID text is looked up as
    // a program identifier and fails with CO_E_CLASSSTRING.
    const bool byClassId = !classOrProgramId.empty() && classOrProgramId.front() == '{';
    // The factory runs outside the lock: it may create further registered classes.
    const auto info =
        byClassId ? findByClassId(classOrProgramId) : findByProgramId(classOrProgramId);
    // An entry without a factory is reported the same way as an unknown entry.
    if (!info || !info->create) {
        if (byClassId)
            throw AutomationError(CLASS_E_CLASSNOTAVAILABLE,
                                  "Class not registered: " + std::string(classOrProgramId) + ".");
        throw AutomationError(CO_E_CLASSSTRING,
                              "Invalid class string: " + std::string(classOrProgramId) + ".");
    }
    Ref<Dispatchable> object = info->create();
    // A factory that returns null instead of throwing is reported as E_FAIL, naming the entry's
    // program identifier.
    if (!object) throw AutomationError(E_FAIL, "Could not create " + info->programId + ".");
    return object;
}

}  // namespace tarq
