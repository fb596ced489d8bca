#pragma once
// The port configuration string: "PortName=COM2;Speed=19200|Parity=E ...". Keys are looked up
// case-sensitively at their first occurrence; a value runs to the next ';' or '|' and is trimmed.
// A missing key and an empty value both count as not given.
#include <optional>
#include <string>

#include "serial/lumo_comm_device.h"

namespace tarq::comm {

inline constexpr const char* kHubPortName = "TarqCommHub";

std::optional<std::string> configValue(const std::string& config, const std::string& key);

// The value of `key` as a decimal integer; std::nullopt when not given or not a number.
std::optional<int> configNumber(const std::string& config, const std::string& key);

// Settings of a hub connection, with the defaults the configuration string gives them.
struct HubSettings {
    int timeout = 40000;
    int channelId = 1;
    std::string channelName = "ParvoChannel";
    std::string linkName = "ParvoLink";
    bool master = true;
};

HubSettings parseHubSettings(const std::string& config);

// Applies the serial keys (PortName, Speed, DataBits, StopBits, Parity, Timeout, FlowControl) to
// a device; every key not given or not valid takes its default.
void applySerialSettings(serial::TLumoCommDevice& device, const std::string& config);

}  // namespace tarq::comm
