#pragma once
// TLumoCommDevice: a serial (COM) or parallel (LPT) port with its own worker thread. Write and
// Read are synchronous for the caller, who sleeps until the worker has finished the transfer, the
// read time-out has passed or (interactive mode) the user pressed the cancel key. In DllMode,
// with no completion event that could tell the threads apart, the caller does the transfer
// itself: it would only sleep meanwhile.
//
// Port names are those users type; see serial/port_names.h for how they map to device paths.
// Everything is called from one thread (the owner's); completion events run on the worker
// thread unless SyncMode is ctsmVCLThread, which runs them on the caller's thread.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "serial/line_settings.h"
#include "serial/lumo_comm_types.h"
#include "serial/shortcut.h"

namespace tarq::serial {

class TLumoCommWaitThread;

// Raised when a port cannot be opened and no OnOpenError handler is set. what() is the message
// users see; detail() names the device path and the system's reason.
class ELumoCommError : public std::runtime_error {
public:
    ELumoCommError(const std::string& message, std::string detail)
        : std::runtime_error(message), detail_(std::move(detail)) {}
    const std::string& detail() const { return detail_; }

private:
    std::string detail_;
};

// What an interactive host lends the device while it waits. A device in DllMode calls none of
// these; each one that is empty is skipped.
struct TLumoCommUi {
    // Progress text; `panel` is StatusBarPanel (the host decides between simple text and panel).
    std::function<void(const std::string& text, int panel)> showStatus;
    std::function<void(bool busy)> setBusyCursor;
    // One pass over the host's pending paint and activation events; input events stay queued.
    std::function<void()> processPaintEvents;
    // True once for each press of `shortcut` since the last call (the service program: Esc).
    std::function<bool(TShortCut shortcut)> cancelKeyPressed;
    // The host's port settings dialog; true on OK with the edited settings.
    std::function<bool(const std::string& portName, LineSettings& settings)> editLineSettings;
};

class TLumoCommDevice {
public:
    TLumoCommDevice();
    ~TLumoCommDevice();
    TLumoCommDevice(const TLumoCommDevice&) = delete;
    TLumoCommDevice& operator=(const TLumoCommDevice&) = delete;

    bool Active() const { return fd_ >= 0; }
    // Opening may raise ELumoCommError (no OnOpenError handler); the device then stays inactive
    // with LastStatus() csSystemError and LastCommError() the errno (EBUSY: another program
    // holds the line).
    void SetActive(bool active);

    const std::string& PortName() const { return portName_; }
    // Trimmed and upper-cased; an invalid name changes nothing and calls OnSetupError. Renaming
    // an open port closes it and opens the new one.
    void SetPortName(const std::string& name);
    TLumoPortKind PortKind() const { return kind_; }
    // The device path the current name resolves to now, or the one SetPortPath gave.
    std::string PortPath() const;
    // Opens `path` in place of the name's path: a line a scan found that no port name reaches.
    // Empty returns to the name's path. Like renaming, it reopens an open port.
    void SetPortPath(const std::string& path);

    // Line settings; each setter stores the value and applies the settings to an open port.
    const LineSettings& Settings() const { return settings_; }
    TLumoDCBFlags DCBFlags() const { return settings_.flags; }
    void SetDCBFlags(TLumoDCBFlags flags);
    TLumoCommBaudRate BaudRate() const { return settings_.baudRate; }
    void SetBaudRate(TLumoCommBaudRate rate);
    std::uint16_t XonLimit() const { return settings_.xonLimit; }
    void SetXonLimit(std::uint16_t limit);
    std::uint16_t XoffLimit() const { return settings_.xoffLimit; }
    void SetXoffLimit(std::uint16_t limit);
    TLumoCommParity Parity() const { return settings_.parity; }
    void SetParity(TLumoCommParity parity);
    TLumoCommStopBits StopBits() const { return settings_.stopBits; }
    void SetStopBits(TLumoCommStopBits stopBits);
    TLumoCommDataBits DataBits() const { return settings_.dataBits; }
    // 4..8; other values are refused like an invalid port name.
    void SetDataBits(TLumoCommDataBits dataBits);
    char XonChar() const { return settings_.xonChar; }
    void SetXonChar(char c);
    char XoffChar() const { return settings_.xoffChar; }
    void SetXoffChar(char c);
    char EofChar() const { return settings_.eofChar; }
    void SetEofChar(char c);
    char EvtChar() const { return settings_.evtChar; }
    void SetEvtChar(char c);

    // Applies the settings to an open serial port; a refusal sets status 3 with the errno and
    // calls OnSetupError when it is set (silent otherwise).
    void ApplySettings();
    // The host's settings dialog (Ui.editLineSettings); on OK adopts and applies the values.
    void SystemCommSetup();

    bool Write(std::string_view bytes);
    // Reads `count` bytes, or with `terminators` until they occur (included) or `count` bytes
    // came. On success `buffer` holds exactly the bytes received. False on an inactive or
    // parallel port, or with LastStatus() saying why.
    bool Read(std::string& buffer, int count, const std::string& terminators = {});

    // Bytes waiting in the input queue; 0 when inactive.
    int InputCount() const;
    // Sleeps until bytes are waiting or `timeoutMs` has passed; returns InputCount(), or -1 when
    // the line has gone (hang-up, adapter unplugged), the device is inactive or it is a parallel
    // port (which Read refuses).
    int WaitForInput(int timeoutMs) const;
    // The open line's descriptor (-1 when inactive), for a host that waits on several lines at
    // once in its own poll(); transfers still go through Read and Write.
    int Handle() const { return fd_; }
    // Purges both queues, sets the line again, clears a break state and sends XON.
    void ResetLine();

    TLumoCommStatus LastStatus() const { return lastStatus_; }
    int LastCommError() const { return lastCommError_; }

    // Plain properties (defaults as the component sets them).
    int StatusBarPanel = 0;
    std::string TaskInfo;
    std::string BreakInfo;
    bool AutoInfos = true;
    std::string AutoRdInfo = "Receiving... ";
    std::string AutoWrInfo = "Transmiting... ";
    int RdTimeout = 5000;
    int WrTimeout = 5000;
    int RdByteTimeout = 0;
    int WrByteTimeout = 0;
    bool UseRdTimeouts = false;
    bool UseWrTimeouts = false;
    TShortCut CancelShortcut = kEscShortCut;
    TLumoCommThreadSyncMode SyncMode = ctsmNone;
    bool DllMode = false;
    TLumoCommUi Ui;

    TLumoCommEvent OnWriteCompleted, OnReadCompleted, OnCompleted;
    TLumoCommBreakEvent OnWriteError, OnReadError, OnWriteUserBreak, OnReadUserBreak, OnUserBreak;
    TLumoNotifyEvent OnOpenError, OnSetupError, OnError;

private:
    class ProgressScope;

    void open();
    void close();
    bool transfer(TLumoCommOperation::Kind kind);
    void waitForTransfer(bool& cancel);
    void complete(TLumoCommOperation& op);
    void setupError(int code);
    template <typename T>
    void setSetting(T LineSettings::*field, T value);

    int fd_ = -1;
    std::string portName_ = "COM1";
    std::string portPath_;  // empty: the name's path
    TLumoPortKind kind_ = pkSerial;
    LineSettings settings_;
    TLumoCommStatus lastStatus_ = csOk;
    int lastCommError_ = 0;
    int readsInProgress_ = 0;
    int writesInProgress_ = 0;
    PortTimeouts readTimeouts_, writeTimeouts_;
    TLumoCommOperation op_;
    std::unique_ptr<TLumoCommWaitThread> worker_;
};

}  // namespace tarq::serial
