#pragma once
// The main window's actions as data: object name, caption, hint, short-cut, picture.
#include <span>

namespace tarq::windows {

struct ActionRow {
    const char* name;
    const char* caption;
    const char* hint;  // "tool-tip|status text"; without "|" both are the same
    const char* shortcut;
    const char* picture;  // tool-bar picture; empty for menu-only actions
    bool checkable;
};

std::span<const ActionRow> mainActions();
const ActionRow* findMainAction(const char* name);

// The long hint of "Settings": tool-tip before "|", status text after it.
extern const char* const kSettingsHint;

}  // namespace tarq::windows
