#pragma once
// The one seam between a driver and the line to its printer: the channel operations a driver
// uses. TCommunication is the real line; tests plug in a peer.
#include <memory>
#include <string>
#include <string_view>

#include "serial/lumo_comm_types.h"

namespace tarq {

class TPrinterChannel {
public:
    virtual ~TPrinterChannel() = default;

    virtual bool IsOpen() const = 0;
    virtual void SetOpen(bool open) = 0;
    // Opens `portName`, closing whatever was open.
    virtual bool Open(const std::string& portName) = 0;
    virtual bool Close() = 0;
    virtual bool Reset() = 0;
    virtual bool Setup(const std::string& configString) = 0;

    virtual bool Write(std::string_view bytes) = 0;
    // Reads up to and including the first whole occurrence of `terminator`, or exactly `count`
    // bytes when the terminator is empty; false on time-out or line failure.
    virtual bool Read(std::string& out, int count, const std::string& terminator) = 0;
    virtual bool PurgeInput() = 0;
    // Sleeps in the kernel until input waits or `ms` passes, then takes every byte that waits
    // (maybe none) into `out`; false when the line is closed or failed. For a printer that
    // speaks unasked (notifications), so a waiting host uses no CPU.
    virtual bool TakeWaiting(std::string& out, int ms) = 0;
    // Status of the last transfer, to tell a time-out from other failures.
    virtual serial::TLumoCommStatus LastStatus() const = 0;
    // Why the last Open failed, for people; empty when the status says it all.
    virtual std::string OpenFailure() const { return {}; }

    virtual std::string GetPortName() const = 0;
    virtual void SetPortName(const std::string& name) = 0;
    virtual int GetTimeout() const = 0;
    virtual void SetReadTimeout(int ms) = 0;
    virtual void SetWriteTimeout(int ms) = 0;

    virtual bool TraceEnabled() const = 0;
    virtual void SetTraceEnabled(bool on) = 0;
    virtual std::string TraceFolder() const = 0;
    virtual void SetTraceFolder(const std::string& folder) = 0;
};

using ChannelFactory = std::unique_ptr<TPrinterChannel> (*)();

// Every new driver gets its channel from this factory: the real serial/hub channel unless a host
// installs another (nullptr restores the real one). Returns the previous factory.
ChannelFactory SetChannelFactory(ChannelFactory factory);
std::unique_ptr<TPrinterChannel> MakeChannel();

}  // namespace tarq
