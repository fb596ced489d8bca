#pragma once
// An in-memory line to a scripted printer: the driver's writes reach `onWrite`, which queues the
// printer's answer; reads take from that queue and time out when it holds too little. Used to
// check exact payloads without a serial port.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "comm/frame_codec.h"
#include "driverlib/link/printer_channel.h"

namespace tarq::test {

class FakePrinterChannel : public TPrinterChannel {
public:
    std::function<void(FakePrinterChannel&, std::string_view)> onWrite;
    std::vector<std::string> writes;
    std::string input;
    bool open = true;
    bool failWrites = false;
    bool hungUp = false;                              // gone until opened again
    std::function<void(FakePrinterChannel&)> onOpen;  // the port was opened (again)
    serial::TLumoCommStatus status = serial::csOk;
    int reads = 0;

    void Answer(std::string_view bytes) { input += bytes; }

    int opens = 0;
    std::string refusal;  // a line that refuses to open, and why

    bool IsOpen() const override { return open; }
    void SetOpen(bool on) override {
        if (on && !refusal.empty()) return;
        open = on;
    }
    bool Open(const std::string& name) override {
        port_ = name;
        ++opens;
        open = refusal.empty();
        if (open) hungUp = false;
        if (open && onOpen) onOpen(*this);
        return open;
    }
    std::string OpenFailure() const override { return refusal; }
    bool Close() override {
        open = false;
        return true;
    }
    bool Reset() override { return true; }
    bool Setup(const std::string& config) override {
        config_ = config;
        return true;
    }
    bool Write(std::string_view bytes) override {
        if (!open) return false;
        if (failWrites || hungUp) {
            status = serial::csDeviceError;
            return false;
        }
        writes.emplace_back(bytes);
        if (onWrite) onWrite(*this, bytes);
        return true;
    }
    bool Read(std::string& out, int count, const std::string& terminator) override {
        ++reads;
        out.clear();
        if (hungUp) {
            status = serial::csDeviceError;
            return false;
        }
        // As the channel reads: through the terminator's first whole occurrence, or `count` bytes.
        std::size_t take = std::string::npos;
        if (!terminator.empty()) {
            if (const auto at = input.find(terminator); at != std::string::npos)
                take = at + terminator.size();
        } else if (input.size() >= static_cast<std::size_t>(count)) {
            take = static_cast<std::size_t>(count);
        }
        if (take == std::string::npos) {
            status = serial::csTimeout;
            return false;
        }
        out = input.substr(0, take);
        input.erase(0, take);
        status = serial::csOk;
        return true;
    }
    bool PurgeInput() override { return true; }
    // Takes what the scripted printer queued; with nothing queued nothing can come, so it
    // sleeps the whole time.
    bool TakeWaiting(std::string& out, int ms) override {
        out.clear();
        if (!open) return false;
        if (input.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        out.swap(input);
        return true;
    }
    serial::TLumoCommStatus LastStatus() const override { return status; }
    std::string GetPortName() const override { return port_; }
    void SetPortName(const std::string& name) override { port_ = name; }
    int GetTimeout() const override { return timeout_; }
    void SetReadTimeout(int ms) override { timeout_ = ms; }
    void SetWriteTimeout(int) override {}
    bool TraceEnabled() const override { return trace_; }
    void SetTraceEnabled(bool on) override { trace_ = on; }
    std::string TraceFolder() const override { return folder_; }
    void SetTraceFolder(const std::string& folder) override { folder_ = folder; }
    const std::string& Config() const { return config_; }

private:
    std::string port_ = "COM1";
    std::string config_;
    int timeout_ = 500;
    bool trace_ = false;
    std::string folder_;
};

}  // namespace tarq::test
