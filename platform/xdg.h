#pragma once
// The per-user base folders programs keep their files in.
#include <string>

namespace tarq {

enum class XdgFolder { Config, Data, Runtime };

// $XDG_CONFIG_HOME (else ~/.config), $XDG_DATA_HOME (else ~/.local/share), $XDG_RUNTIME_DIR (no
// default); "" when the variable is unset or empty and there is no default.
std::string xdgFolder(XdgFolder folder);

}  // namespace tarq
