#pragma once
// The hub's channels: numbered, each with a master and a slave side and a byte queue per
// direction (what the master wrote waits for the slave and the other way round). A channel bound
// to a serial port has the port in the slave's place. No sockets here: the server feeds it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tarq::hub {

using SessionId = std::uint64_t;

struct LinkRef {
    int channel = 0;
    bool master = true;
};

class HubState {
public:
    // The most bytes one queue holds; a write that would pass it is refused.
    static constexpr std::size_t kQueueLimit = 1u << 20;

    // Sends bytes out on a bound port; false when the port refuses them.
    using PortWriter = std::function<bool(std::string_view bytes)>;

    // Creates the channel if needed (keeping the first name it was given) and gives the side to
    // `session`; false when another session holds that side, or for the slave of a bound channel.
    bool connect(SessionId session, int channel, const std::string& channelName, bool master,
                 const std::string& linkName);
    // Frees the side if `session` holds it.
    void disconnect(SessionId session, LinkRef link);
    // Frees every side `session` holds (its connection closed).
    void release(SessionId session);

    void bindPort(int channel, const std::string& channelName, PortWriter writer);
    void unbindPort(int channel);
    // Bytes that arrived on the port of a bound channel: they wait for its master.
    void fromPort(int channel, std::string_view bytes);

    int channelCount() const { return static_cast<int>(channels_.size()); }
    std::optional<int> channelAt(int index) const;
    std::optional<std::string> channelName(int channel) const;
    // Bytes waiting for the master or the slave side; 0 for an unknown channel.
    int waiting(LinkRef link) const;

    std::optional<std::uint8_t> readByte(LinkRef link);
    std::string readText(LinkRef link, int count);  // count < 0: everything
    bool write(LinkRef link, std::string_view bytes);
    void reset(LinkRef link);
    // Sessions holding no side and channels without a port are forgotten channels.
    bool idle() const;

private:
    struct Side {
        std::optional<SessionId> holder;
        std::string linkName;
        std::string queue;  // bytes waiting for this side
    };
    struct Channel {
        std::string name;
        Side master, slave;
        PortWriter port;
    };
    Channel* find(int channel);
    const Channel* find(int channel) const;
    static Side& side(Channel& c, bool master) { return master ? c.master : c.slave; }

    std::map<int, Channel> channels_;
};

}  // namespace tarq::hub
