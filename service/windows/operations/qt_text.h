#pragma once
// Texts between the panel's widgets (UTF-8 in Qt) and the engine (system code page).
#include <QString>
#include <string>

#include "platform/codepage.h"

namespace tarq::windows::operations {

inline QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}
inline QString q(const std::string& system) {
    return QString::fromStdString(systemToUtf8(system));
}
inline std::string s(const QString& text) {
    return utf8ToSystem(text.toStdString());
}

}  // namespace tarq::windows::operations
