#pragma once
// A line that carries bytes to a printer and back: a serial or parallel port, a channel of the
// hub daemon or a TCP connection. It knows nothing of frames or replies; the channel above it keeps the input
// buffer, the read time-out loop and the trace. Waits sleep in the kernel.
#include <string>
#include <string_view>

#include "serial/lumo_comm_types.h"

namespace tarq::comm {

class TByteLink {
public:
    virtual ~TByteLink() = default;

    // Opens `portName`, a port name, a network port "TCP:host:port" or the hub word; false when it cannot be opened.
    virtual bool Open(const std::string& portName) = 0;
    virtual bool Close() = 0;
    virtual bool IsOpen() const = 0;
    // Takes this kind of link's settings from a configuration string.
    virtual void Configure(const std::string& config) = 0;
    // Names the port the next Open without a name takes; the link stays closed.
    virtual void SetPortName(const std::string& name) = 0;
    virtual std::string PortName() const = 0;
    // Asks the user for the line's settings where the link has any; false when that failed.
    virtual bool SetupDialog() = 0;

    virtual bool Write(std::string_view bytes) = 0;
    // Sleeps until input waits or `ms` passes; false when the line has gone.
    virtual bool WaitForInput(int ms) = 0;
    // Appends every byte that waits (maybe none) to `to`; false on a line failure.
    virtual bool ReadAvailable(std::string& to) = 0;
    // Bytes waiting at the link, 0 when that cannot be told.
    virtual int InputCount() = 0;
    // Drops the bytes waiting at the link.
    virtual bool Purge() = 0;
    // Clears the line's state after an error.
    virtual void Reset() = 0;
    // Why the last failed call failed.
    virtual serial::TLumoCommStatus LastStatus() const = 0;
    // Why the last Open failed, for people; empty when the status says it all.
    virtual std::string OpenFailure() const { return {}; }

    virtual int ReadTimeout() const = 0;
    virtual void SetReadTimeout(int ms) = 0;
    virtual void SetWriteTimeout(int ms) = 0;

    // The line as the trace names it; `portName` is the name the caller opened.
    virtual std::string Describe(const std::string& portName) const = 0;
};

}  // namespace tarq::comm
