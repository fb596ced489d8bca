#pragma once
// A byte link over one side of a hub channel. The hub is started on demand; a call that fails is
// tried once more on a fresh connection, whose failure (EHubError) reaches the caller.
#include <optional>

#include "comm/byte_link.h"
#include "comm/config_string.h"
#include "comm/hub_client.h"

namespace tarq::comm {

class THubLink final : public TByteLink {
public:
    bool Open(const std::string& portName) override;
    bool Close() override;
    bool IsOpen() const override { return hub_.has_value(); }
    void Configure(const std::string& config) override { settings_ = parseHubSettings(config); }
    void SetPortName(const std::string&) override {}
    std::string PortName() const override { return kHubPortName; }
    bool SetupDialog() override { return true; }

    // Retries a write the hub refuses (a full queue) until the time-out passes.
    bool Write(std::string_view bytes) override;
    // Takes what comes with the wait, so that reading it costs no second request.
    bool WaitForInput(int ms) override;
    bool ReadAvailable(std::string& to) override;
    int InputCount() override;
    bool Purge() override;
    void Reset() override;
    serial::TLumoCommStatus LastStatus() const override { return status_; }
    std::string OpenFailure() const override { return failure_; }

    int ReadTimeout() const override { return settings_.timeout; }
    void SetReadTimeout(int ms) override { settings_.timeout = ms; }
    void SetWriteTimeout(int) override {}
    std::string Describe(const std::string& portName) const override;

    const HubSettings& Settings() const { return settings_; }

private:
    bool connect(const TTarqCommHub& hub);
    void drop();
    template <typename F>
    auto call(F&& f) -> decltype(f());
    // Bytes waiting for this link's own side: a slave's count differs from its master's.
    int waiting();

    HubSettings settings_{10000, 1, "Channel 1", "SerwisDF", true};
    std::optional<TTarqCommHub> hub_;
    std::optional<TTarqCommLink> link_;
    HubSettings connected_;
    // Bytes a wait already took from the hub, handed out by the next ReadAvailable.
    std::string taken_;
    serial::TLumoCommStatus status_ = serial::csOk;
    std::string failure_;
};

}  // namespace tarq::comm
