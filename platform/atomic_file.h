#pragma once
// Replacing a file in one step: the bytes go into a new file beside it, are flushed to disk and
// renamed over the old one, so an interrupted write leaves the previous file whole.
#include <string>
#include <string_view>

namespace tarq {

// Throws std::runtime_error ("cannot write \"path\": reason"), leaving the old file unchanged.
void replaceFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace tarq
