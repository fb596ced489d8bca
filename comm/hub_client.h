#pragma once
// Client side of the hub daemon `tarqcommhub`: the hub, its channels and their links, as proxies
// over one socket connection. Proxies are cheap values; every call is one request and its reply.
// A hub that does not answer, answers nonsense or goes away raises EHubError: no call hangs.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "comm/hub_protocol.h"

namespace tarq::comm {

// No hub is running (no socket, or nobody listening on it).
class EHubUnavailable : public EHubError {
public:
    using EHubError::EHubError;
};

// One connection to the daemon; calls from several threads take turns.
class HubSession {
public:
    // Connects to the running daemon; EHubUnavailable when there is none, EHubError when the
    // socket belongs to another user.
    static std::shared_ptr<HubSession> connectRunning();
    ~HubSession();
    HubSession(const HubSession&) = delete;
    HubSession& operator=(const HubSession&) = delete;

    // Sends the request and returns the reply's results; EHubError on refusal or failure.
    std::string call(const hub::Writer& request, int replyTimeoutMs = kReplyTimeoutMs);

    static constexpr int kReplyTimeoutMs = 5000;
    // Process id of the daemon at the other end.
    int ServerPid() const { return serverPid_; }

private:
    HubSession(int fd, int serverPid) : fd_(fd), serverPid_(serverPid) {}
    void fail(const std::string& why);
    std::mutex mutex_;
    int fd_;
    int serverPid_;
};

class TTarqCommChannel;

class TTarqCommLink {
public:
    TTarqCommLink(std::shared_ptr<HubSession> session, int channelId, bool master)
        : session_(std::move(session)), channelId_(channelId), master_(master) {}

    TTarqCommChannel GetLinkChannel() const;
    bool IsMaster() const { return master_; }
    int ChannelId() const { return channelId_; }

    bool ReadByte(std::uint8_t& byte) const;
    // Up to `count` waiting bytes (-1: all of them); true with what was taken, even nothing.
    bool ReadText(std::string& text, int count) const;
    bool WriteString(std::string_view bytes) const;
    // Drops the bytes waiting for this link.
    void Reset() const;
    // Sleeps until bytes wait for this link or `timeoutMs` passes; the number waiting.
    int WaitForInput(int timeoutMs) const;
    // Sleeps like WaitForInput, then takes up to `count` bytes (-1: all) like ReadText, in one
    // request; `text` is empty when the time ran out.
    bool ReadWait(std::string& text, int timeoutMs, int count = -1) const;

private:
    hub::Writer request(hub::Op op) const;
    std::shared_ptr<HubSession> session_;
    int channelId_;
    bool master_;
};

class TTarqCommChannel {
public:
    TTarqCommChannel(std::shared_ptr<HubSession> session, int id)
        : session_(std::move(session)), id_(id) {}

    TTarqCommLink GetMasterLink() const { return {session_, id_, true}; }
    TTarqCommLink GetSlaveLink() const { return {session_, id_, false}; }
    int GetChannelID() const { return id_; }
    std::string GetChannelName() const;
    int GetSlaveCount() const;
    int GetMasterCount() const;

private:
    std::shared_ptr<HubSession> session_;
    int id_;
};

class TTarqCommHub {
public:
    explicit TTarqCommHub(std::shared_ptr<HubSession> session) : session_(std::move(session)) {}

    // The running hub; EHubUnavailable when none runs.
    static TTarqCommHub GetRunning();
    // Starts the daemon (unless one is running by now) and connects to it; EHubError when it
    // cannot be started. The daemon is TARQ_COMMHUB, else `tarqcommhub` beside the running
    // program, else `tarqcommhub` on the PATH.
    static TTarqCommHub CreateNew();

    // The link, or std::nullopt when the hub refuses (that side of the channel is taken).
    const std::shared_ptr<HubSession>& Session() const { return session_; }

    std::optional<TTarqCommLink> Connect(int channelId, const std::string& channelName, bool master,
                                         const std::string& linkName) const;
    void Disconnect(const TTarqCommLink& link) const;
    TTarqCommChannel GetChannel(int index) const;
    int GetChannelCount() const;

private:
    std::shared_ptr<HubSession> session_;
};

}  // namespace tarq::comm
