/*
 * Keeps one process-wide channel factory, which MakeChannel calls for every new channel.
 * SetChannelFactory swaps the factory in and hands back the one it replaced, so a caller can
 * restore it later. Until a factory is installed, channels come from a built-in type that never
 * opens. The factory lives in a function-local static, set up on first use, so it is ready
 * whichever call reaches it first.
 */
#include "driverlib/protocol/printer_channel.h"

namespace tarq {

namespace {

// Until a host installs the real channel, drivers get one that never opens: every command
// then fails cleanly with "port not open".
class TUnconnectedChannel final : public TPrinterChannel {
public:
    bool IsOpen() const override { return false; }
    void SetOpen(bool) override {}
    // The name is kept so GetPortName reports what was asked for, yet the open still fails.
    bool Open(const std::string& portName) override {
        portName_ = portName;
        return false;
    }
    bool Close() override { return true; }
    bool Reset() override { return true; }
    bool Setup(const std::string&) override { return true; }
    bool Write(std::string_view) override { return false; }
    // out is cleared so a caller never reads stale bytes left from an earlier read.
    bool Read(std::string& out, int, const std::string&) override {
        out.clear();
        return false;
    }
    bool PurgeInput() override { return true; }
    // The status is always DeviceError, whatever was called before.
    ChannelStatus LastStatus() const override { return ChannelStatus::DeviceError; }
    std::string GetPortName() const override { return portName_; }
    void SetPortName(const std::string& name) override { portName_ = name; }
    // The read timeout is stored and echoed back, 500 ms until set. The write timeout is
    // discarded.
    int GetTimeout() const override { return timeout_; }
    void SetReadTimeout(int ms) override { timeout_ = ms; }
    void SetWriteTimeout(int) override {}
    bool TraceEnabled() const override { return trace_; }
    void SetTraceEnabled(bool on) override { trace_ = on; }
    std::string TraceFolder() const override { return folder_; }
    void SetTraceFolder(const std::string& folder) override { folder_ = folder; }

private:
    std::string portName_;
    int timeout_ = 500;
    bool trace_ = false;
    std::string folder_;
};

std::unique_ptr<TPrinterChannel> MakeUnconnected() {
    return std::make_unique<TUnconnectedChannel>();
}

ChannelFactory& CurrentFactory() {
    static ChannelFactory factory = MakeUnconnected;
    return factory;
}

}  // namespace

ChannelFactory SetChannelFactory(ChannelFactory factory) {
    ChannelFactory old = CurrentFactory();
    // A null or empty factory restores the unconnected default, so MakeChannel always has
    // something to call.
    CurrentFactory() = factory ? factory : MakeUnconnected;
    return old;
}

std::unique_ptr<TPrinterChannel> MakeChannel() {
    return CurrentFactory()();
}

}  // namespace tarq
