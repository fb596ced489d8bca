#pragma once
// Key shortcuts as the port device stores them: the virtual key code in the low byte, modifier
// bits above it.
#include <cstdint>
#include <string>

namespace tarq::serial {

using TShortCut = std::uint16_t;

constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut kEscShortCut = 27;

// "Esc", "Ctrl+F2", "Shift+A"; an empty text for 0.
std::string shortCutToText(TShortCut shortcut);

}  // namespace tarq::serial
