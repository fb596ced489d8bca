/*
 * Resolves a base folder from its environment variable and falls back to a path under $HOME; an
 * empty variable counts as unset.
 */
#include "platform/xdg.h"

#include <cstdlib>

namespace tarq {
namespace {

struct FolderRule {
    const char* variable;
    const char* underHome;  // nullptr: no default
};

constexpr FolderRule kRules[] = {
    {"XDG_CONFIG_HOME", "/.config"},
    {"XDG_DATA_HOME", "/.local/share"},
    {"XDG_RUNTIME_DIR", nullptr},
};

}  // namespace

std::string xdgFolder(XdgFolder folder) {
    // Indexed by enumerator, so kRules must follow XdgFolder's order.
    const FolderRule& rule = kRules[static_cast<int>(folder)];
    if (const char* value = std::getenv(rule.variable); value && *value) return value;
    // Runtime has no default, so it yields "" even when HOME is set.
    if (const char* home = std::getenv("HOME"); rule.underHome && home && *home)
        return std::string(home) + rule.underHome;
    return {};
}

}  // namespace tarq
