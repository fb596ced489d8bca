#pragma once
// The bearer token every request must carry: made on first start, kept in a file only its
// owner can read, compared in constant time.
#include <string>
#include <string_view>

namespace tarq::tarqfpd {

// Reads the token from `path`, creating it (mode 0600) when missing. Throws std::runtime_error
// when the file is readable by others or cannot be read or made.
std::string LoadOrCreateToken(const std::string& path);

// Compares without stopping at the first difference.
bool SameToken(std::string_view expected, std::string_view given);

// $XDG_CONFIG_HOME/tarq/tarqfpd.token
std::string DefaultTokenPath();

}  // namespace tarq::tarqfpd
