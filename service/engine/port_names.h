#pragma once
// How the engine reads a port name: none, serial, parallel, a channel of the hub or a printer on
// the network ("TCP:host:port"), and which hub channel a hub name stands for.
#include <string>

#include "comm/config_string.h"

namespace tarq::engine {

inline constexpr const char* kNoPort = "brak";

enum class PortKind { None, Serial, Parallel, Hub, Network };

// "TCP:" names the network; else by the first letter, without regard to case; an empty name
// is none.
PortKind portKindOf(const std::string& name);

// The channel of a hub port name; `protocolVersion` 2 always takes channel 3 "RFT-RFP".
comm::HubSettings hubChannelFor(const std::string& name, int protocolVersion);

}  // namespace tarq::engine
