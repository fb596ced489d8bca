/*
 * Adapts the hub client to the TByteLink interface for one side of one hub channel. Open connects
 * to a running hub or starts one. Each later operation goes through call(), which on EHubError
 * reconnects to the running hub, rebinds the link to the new session and tries once more.
 * `connected_` keeps the settings used at connect time, so Close and waiting() use them even after
 * Configure changes `settings_`. Bytes fetched by WaitForInput stay in `taken_` until
 * ReadAvailable hands them out.
 */
#include "comm/hub_link.h"

#include <chrono>
#include <thread>

using tarq::serial::csOk;
using tarq::serial::csSystemError;
using tarq::serial::csTimeout;

namespace tarq::comm {
namespace {

// Pause between refused hub writes (a full queue), so that a retry loop sleeps.
constexpr auto kRetryPause = std::chrono::milliseconds(10);

}  // namespace

bool THubLink::connect(const TTarqCommHub& hub) {
    const auto link = hub.Connect(settings_.channelId, settings_.channelName, settings_.master,
                                  settings_.linkName);
    // On refusal the message names the channel, and adds the master reason only for a master link.
    if (!link) {
        // The daemon refuses a second master of a channel, and a channel it does not have.
        failure_ = "the hub refused channel " + std::to_string(settings_.channelId) +
                   (settings_.master ? ": another program holds it as master" : "");
        drop();
        return false;
    }
    hub_ = hub;
    link_ = link;
    connected_ = settings_;
    return true;
}

void THubLink::drop() {
    hub_.reset();
    link_.reset();
    taken_.clear();
}

bool THubLink::Open(const std::string&) {
    // Status stays csSystemError unless the connection succeeds; the port name argument is not
    // used.
    status_ = csSystemError;
    failure_.clear();
    // The running hub first; when there is none or it fails, a newly started one, whose
    // failure reaches the caller.
    bool opened;
    try {
        opened = connect(TTarqCommHub::GetRunning());
    } catch (const EHubError&) {
        drop();
        // Exceptions from starting or connecting to a new hub are not caught here and reach the
        // caller.
        opened = connect(TTarqCommHub::CreateNew());
    }
    if (opened) status_ = csOk;
    return opened;
}

// The retry reconnects with GetRunning, so a hub that has exited is not restarted here. The second
// f() sees the new hub_ and link_ because the lambdas reach them through `this`.
template <typename F>
auto THubLink::call(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const EHubError&) {
        const TTarqCommHub fresh = TTarqCommHub::GetRunning();
        hub_ = fresh;
        if (link_) link_ = TTarqCommLink(fresh.Session(), link_->ChannelId(), link_->IsMaster());
        return f();
    }
}

bool THubLink::Close() {
    try {
        // GetChannel takes an index, not an id, so the channels are scanned for this link's id.
        // When no channel matches, nothing is dropped.
        call([this] {
            const int count = hub_->GetChannelCount();
            for (int i = 0; i < count; ++i) {
                const TTarqCommChannel channel = hub_->GetChannel(i);
                if (channel.GetChannelID() != connected_.channelId) continue;
                hub_->Disconnect(connected_.master ? channel.GetMasterLink()
                                                   : channel.GetSlaveLink());
                drop();
                return;
            }
        });
    } catch (const EHubError&) {
        // The hub has gone, and with it everything this link held there.
        drop();
    }
    return true;
}

bool THubLink::Write(std::string_view bytes) {
    // At least one write is always tried. With the default 10000 ms timeout, a full queue is
    // retried every 10 ms until the deadline passes; an EHubError still escapes to the caller.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(settings_.timeout);
    bool written;
    while (!(written = call([&] { return link_->WriteString(bytes); })) &&
           std::chrono::steady_clock::now() <= deadline)
        std::this_thread::sleep_for(kRetryPause);
    status_ = written ? csOk : csTimeout;
    return written;
}

bool THubLink::WaitForInput(int ms) {
    // Bytes already taken make the wait return at once. The ReadWait result is ignored and this
    // method always returns true.
    if (!taken_.empty()) return true;
    call([&] { return link_->ReadWait(taken_, ms); });
    return true;
}

bool THubLink::ReadAvailable(std::string& to) {
    if (taken_.empty()) {
        std::string bytes;
        if (call([&] { return link_->ReadText(bytes, -1); })) to += bytes;
        return true;
    }
    to += taken_;
    taken_.clear();
    return true;
}

int THubLink::waiting() {
    const TTarqCommChannel channel = link_->GetLinkChannel();
    return connected_.master ? channel.GetMasterCount() : channel.GetSlaveCount();
}

int THubLink::InputCount() {
    try {
        // Bytes held locally plus those still queued at the hub; a hub failure even after the
        // retry reports 0.
        return static_cast<int>(taken_.size()) + call([this] { return waiting(); });
    } catch (const EHubError&) {
        return 0;
    }
}

bool THubLink::Purge() {
    if (!link_) return false;
    taken_.clear();
    return call([this] {
        std::string dropped;
        // Reads exactly the count the hub reports as waiting and discards it.
        return link_->ReadText(dropped, waiting());
    });
}

void THubLink::Reset() {
    taken_.clear();
    call([this] { link_->Reset(); });
}

std::string THubLink::Describe(const std::string&) const {
    return std::string(kHubPortName) + ";ID=" + std::to_string(settings_.channelId);
}

}  // namespace tarq::comm
