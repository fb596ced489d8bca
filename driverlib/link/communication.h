#pragma once
// TCommunication: the control library's single path to the printer, over a byte link (a serial
// port, a channel of the hub daemon or a TCP connection, chosen by the port name). Settings come
// from the configuration string (see config_string.h); replies are read into an input buffer that
// keeps what a read did not take for the next one. Reads sleep in the kernel until bytes come or
// the time-out passes.
//
// Ownership: the driver that uses the channel owns it (std::unique_ptr<TCommunication>); the most
// recently created channel is the process's current one (Current()). Single-threaded, like the
// control that calls it.
#include <optional>
#include <string>
#include <string_view>

#include "comm/hub_link.h"
#include "comm/serial_link.h"
#include "comm/tcp_link.h"
#include "driverlib/link/comm_trace.h"
#include "driverlib/link/printer_channel.h"

namespace tarq {

class TCommunication final : public TPrinterChannel {
public:
    TCommunication();
    ~TCommunication() override;
    TCommunication(const TCommunication&) = delete;
    TCommunication& operator=(const TCommunication&) = delete;

    // The most recently created channel still alive, or nullptr.
    static TCommunication* Current();

    bool IsOpen() const override;
    void SetOpen(bool open) override;
    // Opens a serial/parallel port name, a network port "TCP:host:port" or the hub word
    // "TarqCommHub", closing what was open.
    // False when it cannot be opened; raises EHubError only when a newly started hub fails.
    bool Open(const std::string& portName) override;
    bool OpenCurrent();
    bool Close() override;
    bool Reset() override;
    // Parses the configuration string; always true.
    bool Setup(const std::string& config) override;
    bool SetupDialog();

    // Empty bytes: true, nothing sent.
    bool Write(std::string_view bytes) override;
    // With a terminator: the bytes up to and including its first whole occurrence; without:
    // exactly `count` bytes.
    bool Read(std::string& out, int count, const std::string& terminator) override;
    bool PurgeInput() override;
    bool TakeWaiting(std::string& out, int ms) override;
    int InputQueueLength();

    std::string GetPortName() const override { return portName_; }
    void SetPortName(const std::string& name) override;
    int GetTimeout() const override;
    void SetReadTimeout(int ms) override;
    void SetWriteTimeout(int ms) override;

    // Outcome of the last Read or Write: csOk, csTimeout when no reply came in time, or the
    // device's status after a line failure (csSystemError for a failing hub).
    serial::TLumoCommStatus LastStatus() const override { return status_; }
    std::string OpenFailure() const override { return link_->OpenFailure(); }
    // "", "User break...", "Timeout...", "System error...", "Device error..." by LastStatus().
    std::string LastTransferError() const;

    bool TraceEnabled() const override { return trace_.Enabled(); }
    void SetTraceEnabled(bool on) override { trace_.SetEnabled(on); }
    std::string TraceFolder() const override { return trace_.Folder(); }
    void SetTraceFolder(const std::string& folder) override { trace_.SetFolder(folder); }

    bool HubMode() const { return link_ == &hub_; }
    const comm::HubSettings& Hub() const { return hub_.Settings(); }
    serial::TLumoCommDevice& COMPort() { return serial_.Device(); }
    const std::string& InputBuffer() const { return buffer_; }

private:
    // The link a port name selects: the hub for the hub word, TCP for "TCP:...", else the serial
    // port.
    comm::TByteLink& linkFor(const std::string& portName);
    void fetchInput();
    bool takeFromBuffer(std::string& out, int count, const std::string& terminator);
    // Sleeps until input may be there; false when the line has gone.
    bool waitForInput(int ms);

    std::string describePort() const;
    void trace(const std::string& line) const;
    void traceOutcome(const std::string& firstLine, bool ok, std::uint32_t start,
                      const std::string& okDetail = {}) const;

    comm::TSerialLink serial_;
    comm::THubLink hub_;
    comm::TTcpLink tcp_;
    comm::TByteLink* link_ = &serial_;
    std::string portName_;
    TCommTrace trace_;
    std::string buffer_;
    serial::TLumoCommStatus status_ = serial::csOk;
};

}  // namespace tarq
