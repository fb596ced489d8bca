/*
 * Wraps one TLumoCommDevice as a byte link. The constructor presets the line settings and the
 * device's progress and cancel settings. Open and SetPortName check a name with parsePortName
 * before the device sees it, and keep a name that fails in refusedName_, which PortName reports
 * ahead of the device's own name. Transfers record their outcome in status_ for LastStatus.
 */
#include "comm/serial_link.h"

#include <unistd.h>

#include <cerrno>

#include "comm/config_string.h"
#include "serial/port_names.h"

using tarq::serial::ELumoCommError;
using tarq::serial::TLumoCommDevice;
using tarq::serial::cbr9600;
using tarq::serial::cprNone;
using tarq::serial::csOk;
using tarq::serial::csSystemError;
using tarq::serial::csb1;
using tarq::serial::ctsmNone;
using tarq::serial::dcbBinary;
using tarq::serial::dcbInX;
using tarq::serial::dcbOutX;
using tarq::serial::kEscShortCut;
using tarq::serial::parsePortName;
using tarq::serial::pkSerial;

namespace tarq::comm {

TSerialLink::TSerialLink() {
    TLumoCommDevice& d = device_;
    d.SetPortName("COM1");
    d.SetDCBFlags({dcbBinary, dcbOutX, dcbInX});
    d.SetBaudRate(cbr9600);
    d.SetParity(cprNone);
    d.SetStopBits(csb1);
    d.SetDataBits(8);
    // 17 and 19 are the ASCII DC1 and DC3 codes, the usual XON and XOFF characters for the dcbOutX
    // and dcbInX flow control set above.
    d.SetXonChar(17);
    d.SetXoffChar(19);
    d.StatusBarPanel = 1;
    d.BreakInfo = "Transmisja przerwana przez użytkownika...";
    d.AutoInfos = true;
    d.AutoRdInfo = "Odbieranie... ";
    d.AutoWrInfo = "Wysyłanie... ";
    d.RdTimeout = 500;
    d.WrTimeout = 5000;
    d.RdByteTimeout = d.WrByteTimeout = 0;
    d.UseRdTimeouts = d.UseWrTimeouts = true;
    d.CancelShortcut = kEscShortCut;
    d.SyncMode = ctsmNone;
    d.DllMode = true;
}

bool TSerialLink::Open(const std::string& name) {
    // Each Open starts with no refused name; only a name that fails parsePortName is kept for
    // PortName to report.
    refusedName_.reset();
    bool opened = false;
    if (parsePortName(name)) {
        // A name the device would refuse must not leave its previous port to be opened.
        try {
            device_.SetPortName(name);
            device_.SetActive(true);
            opened = device_.Active();
        } catch (const ELumoCommError&) {
            opened = false;
        }
    } else {
        refusedName_ = name;
    }
    status_ = opened ? csOk : csSystemError;
    return opened;
}

bool TSerialLink::Close() {
    device_.SetActive(false);
    // Success means the device really reports itself inactive afterwards.
    return !device_.Active();
}

void TSerialLink::Configure(const std::string& config) {
    applySerialSettings(device_, config);
    // A PortName key in the configuration decides the refused name as SetPortName does: a valid
    // name clears it, an invalid one is kept.
    if (const auto name = configValue(config, "PortName"))
        refusedName_ = parsePortName(*name) ? std::nullopt : name;
}

void TSerialLink::SetPortName(const std::string& name) {
    refusedName_.reset();
    if (parsePortName(name))
        device_.SetPortName(name);
    else
        refusedName_ = name;
}

std::string TSerialLink::PortName() const {
    // After SetPortName("bad"), PortName() returns "bad" although the device still holds its
    // previous port.
    return refusedName_.value_or(device_.PortName());
}

bool TSerialLink::SetupDialog() {
    try {
        device_.SystemCommSetup();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TSerialLink::Write(std::string_view bytes) {
    const bool written = device_.Write(bytes);
    // On failure status_ takes the device's own status rather than a fixed code.
    status_ = written ? csOk : device_.LastStatus();
    return written;
}

bool TSerialLink::WaitForInput(int ms) {
    // Any non-negative result counts as success; only a negative one sets csSystemError.
    if (device_.WaitForInput(ms) >= 0) return true;
    status_ = csSystemError;  // the line has gone
    return false;
}

bool TSerialLink::ReadAvailable(std::string& to) {
    if (device_.PortKind() == pkSerial && device_.Active()) {
        // Non-blocking reads take what is there without asking the queue's length first and
        // without a hand-over to the device's worker thread.
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::read(device_.Handle(), chunk, sizeof chunk);
            if (n > 0) {
                to.append(chunk, static_cast<std::size_t>(n));
                // A read shorter than the buffer means the queue is empty for now; a full one may
                // have left more, so the loop reads again.
                if (static_cast<std::size_t>(n) < sizeof chunk) return true;
            } else if (n < 0 && errno == EAGAIN) {
                return true;
            } else if (n == 0 || errno != EINTR) {
                // End of file, or an error other than EINTR, leaves the fast path, and the device
                // read below then reports the failure; EINTR just repeats the read.
                break;  // the device tells what failed
            }
        }
    }
    // Other port kinds, and a fast path that broke off, read through the device: as many bytes as
    // it says are queued, or nothing when none are.
    const int waiting = device_.InputCount();
    if (waiting <= 0) return true;
    std::string bytes;
    if (device_.Read(bytes, waiting)) {
        to += bytes;
        return true;
    }
    status_ = device_.LastStatus();  // a line failure ends the read at once
    return false;
}

bool TSerialLink::Purge() {
    // Discards whatever is queued by reading it; status_ is left as it was.
    const int waiting = device_.InputCount();
    if (waiting <= 0) return true;
    std::string dropped;
    return device_.Read(dropped, waiting);
}

std::string TSerialLink::Describe(const std::string& portName) const {
    return portName.empty() ? device_.PortName() : portName;
}

}  // namespace tarq::comm
