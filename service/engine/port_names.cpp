/*
 * Sorts a port name into none, network, serial, parallel or hub, and turns a hub port name into
 * the channel settings for the hub link. Hub names are compared through sameName against a fixed
 * table. A name that matches no row falls back to the printer channel row. Protocol variant 2 then
 * overrides the channel id and names.
 */
#include "service/engine/port_names.h"

#include "comm/tcp_link.h"
#include "platform/text.h"

using tarq::comm::HubSettings;
using tarq::comm::isTcpPortName;

namespace tarq::engine {
namespace {

struct HubChannelRow {
    const char* portName;  // upper case
    int id;
    const char* channel;
    const char* link;
    bool master;
};

constexpr HubChannelRow kHubChannels[] = {
    {"TARQCOMMHUB AUX 1", 10, "AUX 1", "AUX 1", true},
    {"TARQCOMMHUB AUX 2", 11, "AUX 2", "AUX 2", true},
    {"TARQCOMMHUB PC2", 12, "PC2", "PC2", true},
    {"TARQCOMMHUB UTAX", 3, "uTax", "uTax", false},
    {"TARQCOMMHUB SCANNER3", 9, "Scanner3", "Scanner3", true},
    {"TARQCOMMHUB EFT", 13, "EFT", "EFT", true},
};
// Used for any hub name that matches no row of kHubChannels; its own portName is never compared.
constexpr HubChannelRow kOtherHubName = {"", 1, "PRNChannel1", "PRNLink1", true};

}  // namespace

PortKind portKindOf(const std::string& name) {
    if (name.empty() || sameName(name, kNoPort)) return PortKind::None;
    if (isTcpPortName(name)) return PortKind::Network;
    // Reached only after the TCP check, so "TCP:..." is not read as a hub by its first letter;
    // e.g. "COM3" gives Serial, "LPT1" Parallel and "TARQCOMMHUB EFT" Hub.
    switch (asciiUpper(name[0])) {
        case 'C':
            return PortKind::Serial;
        case 'L':
            return PortKind::Parallel;
        case 'T':
            return PortKind::Hub;
        default:
            return PortKind::Serial;  // the device refuses what it cannot open
    }
}

HubSettings hubChannelFor(const std::string& name, int protocolVersion) {
    const HubChannelRow* row = &kOtherHubName;
    for (const auto& r : kHubChannels)
        if (sameName(name, r.portName)) row = &r;
    HubSettings s;
    s.timeout = 10000;
    s.channelId = row->id;
    s.channelName = row->channel;
    s.linkName = row->link;
    s.master = row->master;
    // Variant 2 replaces the id and both names but keeps the matched row's master flag and the
    // 10000 timeout.
    if (protocolVersion == 2) {
        s.channelId = 3;
        s.channelName = "RFT-RFP";
        s.linkName = "Druvex Pl";
    }
    return s;
}

}  // namespace tarq::engine
