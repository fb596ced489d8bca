/*
 * Every override forwards directly to the owned TCommunication, so opening, timeouts, tracing and
 * port state all live in comm_ and nowhere else. The only real translation is in LastStatus, which
 * casts the link's integer status to ChannelStatus. That cast is why the static_assert above the
 * class exists. Communication() hands out the same object for callers that need more than the
 * channel interface.
 */
#pragma once
// The real printer line for a driver: the link's TCommunication (serial port or hub) behind the
// driver's channel interface. This is what every driver gets unless a host installs another
// channel factory.
#include <memory>

#include "driverlib/link/communication.h"
#include "driverlib/protocol/printer_channel.h"

namespace tarq {

// LastStatus casts instead of mapping, so these two values must match the link's constants. If
// they drift apart, the build stops here rather than a time-out being reported as another status.
static_assert(static_cast<int>(ChannelStatus::Timeout) == csTimeout &&
              static_cast<int>(ChannelStatus::DeviceError) == csDeviceError);

class TCommunicationChannel final : public TPrinterChannel {
public:
    bool IsOpen() const override { return comm_.IsOpen(); }
    void SetOpen(bool open) override { comm_.SetOpen(open); }
    bool Open(const std::string& portName) override { return comm_.Open(portName); }
    bool Close() override { return comm_.Close(); }
    bool Reset() override { return comm_.Reset(); }
    bool Setup(const std::string& configString) override { return comm_.Setup(configString); }
    bool Write(std::string_view bytes) override { return comm_.Write(bytes); }
    bool Read(std::string& out, int count, const std::string& terminator) override {
        return comm_.Read(out, count, terminator);
    }
    bool PurgeInput() override { return comm_.PurgeInput(); }
    ChannelStatus LastStatus() const override {
        // This is a plain numeric cast: for example, csTimeout comes out as ChannelStatus::Timeout
        // only because of the check above.
        return static_cast<ChannelStatus>(comm_.LastStatus());
    }
    std::string GetPortName() const override { return comm_.GetPortName(); }
    void SetPortName(const std::string& name) override { comm_.SetPortName(name); }
    int GetTimeout() const override { return comm_.GetTimeout(); }
    void SetReadTimeout(int ms) override { comm_.SetReadTimeout(ms); }
    void SetWriteTimeout(int ms) override { comm_.SetWriteTimeout(ms); }
    bool TraceEnabled() const override { return comm_.TraceEnabled(); }
    void SetTraceEnabled(bool on) override { comm_.SetTraceEnabled(on); }
    std::string TraceFolder() const override { return comm_.TraceFolder(); }
    void SetTraceFolder(const std::string& folder) override { comm_.SetTraceFolder(folder); }

    // Changes made through this reference act on the very object the overrides use, so the channel
    // sees them at once.
    TCommunication& Communication() { return comm_; }

private:
    // Held by value, so the connection lives and dies with this channel.
    TCommunication comm_;
};

}  // namespace tarq
