#pragma once
// The engine's own texts are written here in UTF-8 and shown in the system code page.
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace tarq::engine {

inline std::string sys(std::string_view utf8) {
    return utf8ToSystem(utf8);
}

}  // namespace tarq::engine
