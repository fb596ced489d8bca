/*
 * Keeps the hub's channels in a map ordered by channel id. Each channel has a master and a slave
 * Side, each with an optional holding session and the byte queue waiting for it, plus an optional
 * port writer. A write goes to the port writer when the channel has one, otherwise into the other
 * side's queue; bytes from a port go to the master's queue. Channels are made by connect or
 * bindPort and never removed here.
 */
#include "tools/tarqcommhub/hub_state.h"

namespace tarq::hub {

HubState::Channel* HubState::find(int channel) {
    const auto it = channels_.find(channel);
    return it == channels_.end() ? nullptr : &it->second;
}

const HubState::Channel* HubState::find(int channel) const {
    const auto it = channels_.find(channel);
    return it == channels_.end() ? nullptr : &it->second;
}

bool HubState::connect(SessionId session, int channel, const std::string& channelName, bool master,
                       const std::string& linkName) {
    // try_emplace keeps an existing channel, and its first name, unchanged.
    Channel& c = channels_.try_emplace(channel, Channel{channelName, {}, {}, {}}).first->second;
    // On a bound channel the port takes the slave's place.
    if (!master && c.port) return false;
    Side& s = side(c, master);
    // The same session may connect again; it keeps the side and its link name is replaced.
    if (s.holder && *s.holder != session) return false;
    s.holder = session;
    s.linkName = linkName;
    return true;
}

void HubState::disconnect(SessionId session, LinkRef link) {
    if (Channel* c = find(link.channel)) {
        Side& s = side(*c, link.master);
        if (s.holder == session) s.holder.reset();
    }
}

void HubState::release(SessionId session) {
    for (auto& [id, c] : channels_)
        for (Side* s : {&c.master, &c.slave})
            if (s->holder == session) s->holder.reset();
}

void HubState::bindPort(int channel, const std::string& channelName, PortWriter writer) {
    Channel& c = channels_.try_emplace(channel, Channel{channelName, {}, {}, {}}).first->second;
    c.port = std::move(writer);
}

void HubState::unbindPort(int channel) {
    if (Channel* c = find(channel)) c->port = nullptr;
}

void HubState::fromPort(int channel, std::string_view bytes) {
    Channel* c = find(channel);
    if (!c) return;
    // The line does not wait for a slow reader; past the limit the oldest bytes must go.
    c->master.queue.append(bytes);
    // 1,048,570 queued plus 10 arriving makes 1,048,580, so the oldest 4 bytes are dropped.
    if (c->master.queue.size() > kQueueLimit)
        c->master.queue.erase(0, c->master.queue.size() - kQueueLimit);
}

std::optional<int> HubState::channelAt(int index) const {
    if (index < 0 || index >= channelCount()) return std::nullopt;
    auto it = channels_.begin();
    // Index order is channel id order, since channels_ is a map.
    std::advance(it, index);
    return it->first;
}

std::optional<std::string> HubState::channelName(int channel) const {
    if (const Channel* c = find(channel)) return c->name;
    return std::nullopt;
}

int HubState::waiting(LinkRef link) const {
    const Channel* c = find(link.channel);
    if (!c) return 0;
    return static_cast<int>((link.master ? c->master : c->slave).queue.size());
}

std::optional<std::uint8_t> HubState::readByte(LinkRef link) {
    Channel* c = find(link.channel);
    if (!c) return std::nullopt;
    std::string& q = side(*c, link.master).queue;
    if (q.empty()) return std::nullopt;
    // Cast through uint8_t so bytes of 0x80 and above come out as 128 to 255.
    const auto byte = static_cast<std::uint8_t>(q[0]);
    q.erase(0, 1);
    return byte;
}

std::string HubState::readText(LinkRef link, int count) {
    Channel* c = find(link.channel);
    if (!c) return {};
    std::string& q = side(*c, link.master).queue;
    // A count of 5 with 3 bytes queued takes the 3.
    const std::size_t n = count < 0 ? q.size() : std::min(q.size(), std::size_t(count));
    std::string text = q.substr(0, n);
    q.erase(0, n);
    return text;
}

bool HubState::write(LinkRef link, std::string_view bytes) {
    Channel* c = find(link.channel);
    if (!c) return false;
    if (c->port) return c->port(bytes);
    std::string& peer = side(*c, !link.master).queue;
    // Refused whole, unlike fromPort, which drops old bytes instead.
    if (peer.size() + bytes.size() > kQueueLimit) return false;
    peer.append(bytes);
    return true;
}

void HubState::reset(LinkRef link) {
    if (Channel* c = find(link.channel)) side(*c, link.master).queue.clear();
}

bool HubState::idle() const {
    for (const auto& [id, c] : channels_)
        if (c.port || c.master.holder || c.slave.holder) return false;
    return true;
}

}  // namespace tarq::hub
