#pragma once
// How the engine reads a port name: none, serial, parallel or a channel of the hub, and which
// hub channel a hub name stands for.
#include <string>

#include "comm/config_string.h"

namespace tarq::engine {

inline constexpr const char* kNoPort = "brak";

enum class PortKind { None, Serial, Parallel, Hub };

// By the first letter, without regard to case; an empty name is none.
PortKind portKindOf(const std::string& name);

// The channel of a hub port name; `protocolVersion` 2 always takes channel 3 "RFT-RFP".
HubSettings hubChannelFor(const std::string& name, int protocolVersion);

}  // namespace tarq::engine
