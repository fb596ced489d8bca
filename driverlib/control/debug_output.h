#pragma once
// Lines for a developer watching the library (what a debugger's output window would show): sent
// to the installed sink, by default to standard error when TARQ_DEBUG_OUTPUT is set to 1.
#include <functional>
#include <string>

namespace tarq {

using DebugSink = std::function<void(const std::string& line)>;

// An empty sink restores the default; returns the previous one.
DebugSink SetDebugSink(DebugSink sink);
void DebugOutput(const std::string& line);

}  // namespace tarq
