/*
 * Renders a stored shortcut as text: the modifier prefixes in the order Shift, Ctrl, Alt, then
 * keyName() of the key code in the low byte.
 */
#include "serial/shortcut.h"

namespace tarq::serial {
namespace {

std::string keyName(int key) {
    struct Named {
        int key;
        const char* name;
    };
    static constexpr Named kNames[] = {
        {8, "BkSp"},  {9, "Tab"},    {13, "Enter"}, {27, "Esc"},  {32, "Space"},
        {33, "PgUp"}, {34, "PgDn"},  {35, "End"},   {36, "Home"}, {37, "Left"},
        {38, "Up"},   {39, "Right"}, {40, "Down"},  {45, "Ins"},  {46, "Del"},
    };
    for (const Named& n : kNames)
        if (n.key == key) return n.name;
    // Digits and capital letters name themselves.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, key);
    // Codes 0x70 to 0x87 are F1 to F24: 0x71 gives "F2".
    if (key >= 0x70 && key <= 0x87) return "F" + std::to_string(key - 0x70 + 1);
    // Any other code is shown by its number, e.g. "#186".
    return "#" + std::to_string(key);
}

}  // namespace

std::string shortCutToText(TShortCut shortcut) {
    if (shortcut == 0) return {};
    std::string text;
    if (shortcut & scShift) text += "Shift+";
    if (shortcut & scCtrl) text += "Ctrl+";
    if (shortcut & scAlt) text += "Alt+";
    return text + keyName(shortcut & 0xFF);
}

}  // namespace tarq::serial
