#pragma once
// A byte link over a serial or parallel port (one TLumoCommDevice), set up as the printer
// drivers expect: 9600 Bd, 8N1, XON/XOFF, read time-out 500 ms until a configuration says more.
#include <optional>

#include "comm/byte_link.h"
#include "serial/lumo_comm_device.h"

namespace tarq::comm {

class TSerialLink final : public TByteLink {
public:
    TSerialLink();

    bool Open(const std::string& portName) override;
    bool Close() override;
    bool IsOpen() const override { return device_.Active(); }
    void Configure(const std::string& config) override;
    void SetPortName(const std::string& name) override;
    std::string PortName() const override;
    bool SetupDialog() override;

    bool Write(std::string_view bytes) override;
    bool WaitForInput(int ms) override;
    bool ReadAvailable(std::string& to) override;
    int InputCount() override { return device_.InputCount(); }
    bool Purge() override;
    void Reset() override { device_.ResetLine(); }
    serial::TLumoCommStatus LastStatus() const override { return status_; }

    int ReadTimeout() const override { return device_.RdTimeout; }
    void SetReadTimeout(int ms) override { device_.RdTimeout = ms; }
    void SetWriteTimeout(int ms) override { device_.WrTimeout = ms; }
    std::string Describe(const std::string& portName) const override;

    serial::TLumoCommDevice& Device() { return device_; }

private:
    serial::TLumoCommDevice device_;
    // A port name the device refused since it last took one: the next Open without a name
    // opens (and fails on) it instead of the device's previous port.
    std::optional<std::string> refusedName_;
    serial::TLumoCommStatus status_ = serial::csOk;
};

}  // namespace tarq::comm
