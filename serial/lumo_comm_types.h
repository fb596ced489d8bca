#pragma once
// Enumerations, line flags, the transfer record and the event types of the port device. The order
// of every enumeration is part of the interface: stored settings keep the ordinal values.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace tarq::serial {

enum TLumoCommBaudRate : int {
    cbr110,
    cbr300,
    cbr600,
    cbr1200,
    cbr2400,
    cbr4800,
    cbr9600,
    cbr14400,
    cbr19200,
    cbr38400,
    cbr56000,
    cbr57600,
    cbr115200,
    cbr128000,
    cbr256000
};

// The number of bits per second each rate stands for.
int baudRateValue(TLumoCommBaudRate rate);

// Numerically equal to the parity and stop-bit codes of the original line settings.
enum TLumoCommParity : int { cprNone, cprOdd, cprEven, cprMark, cprSpace };
enum TLumoCommStopBits : int { csb1, csb1_5, csb2 };
using TLumoCommDataBits = int;  // 4..8

enum TLumoCommThreadSyncMode : int { ctsmNone, ctsmVCLThread, ctsmThread };

// Bit n of the line flag word is member n.
enum TLumoDCBFlag : int {
    dcbBinary,
    dcbParity,
    dcbOutxCtsFlow,
    dcbOutxDsrFlow,
    dcbDtrEnable,
    dcbDtrHandshake,
    dcbDsrSensitivity,
    dcbTXContinueOnXoff,
    dcbOutX,
    dcbInX,
    dcbErrorChar,
    dcbNull,
    dcbRtsEnable,
    dcbRtsHandshake,
    dcbAbortOnError
};

struct TLumoDCBFlags {
    std::uint16_t bits = 0;

    constexpr TLumoDCBFlags() = default;
    constexpr TLumoDCBFlags(std::initializer_list<TLumoDCBFlag> flags) {
        for (TLumoDCBFlag f : flags)
            bits |= static_cast<std::uint16_t>(1u << f);
    }
    static constexpr TLumoDCBFlags fromWord(std::uint16_t word) {
        TLumoDCBFlags f;
        f.bits = word;
        return f;
    }
    constexpr bool contains(TLumoDCBFlag f) const { return (bits >> f) & 1u; }
    constexpr bool operator==(const TLumoDCBFlags&) const = default;
};

// Outcome of a transfer.
enum TLumoCommStatus : int {
    csOk = 0,
    csCancelled = 1,    // cancelled by the user or aborted
    csTimeout = 2,      // time-out or a short read without line errors
    csSystemError = 3,  // the error code is the system error number (errno)
    csDeviceError = 4   // the error code holds the line error flags below
};

// Line error flags reported with csDeviceError (the values of the original communications error
// word, which the service program's texts are keyed on).
enum TLumoLineError : int {
    leRxOver = 1,
    leOverrun = 2,
    leParity = 4,
    leFrame = 8,
    leBreak = 16,
    leTxFull = 256,
    lePrinterTimeout = 512,
    lePrinterIoError = 1024,
    lePrinterNotSelected = 2048,
    lePrinterOutOfPaper = 4096,
    leModeUnsupported = 32768
};

enum TLumoPortKind : int { pkSerial = 1, pkParallel = 2 };

// Time-outs of the port itself, per read or write call: multiplier × bytes + constant, in ms.
// Both zero: wait for all bytes.
struct PortTimeouts {
    int multiplier = 0;
    int constant = 0;
};

class TLumoCommDevice;

// The device's single transfer record, reused for every transfer.
struct TLumoCommOperation {
    enum Kind : int { kRead = 0, kWrite = 1 };

    TLumoCommDevice* device = nullptr;
    Kind kind = kRead;
    std::string progressText;
    std::string outData;
    std::string* resultTarget = nullptr;  // the caller's buffer of a read
    int count = 0;
    std::string terminators;  // empty: read exactly count bytes
    TLumoCommStatus status = csOk;
    int errorCode = 0;  // errno for status 3, line error flags for 4, -1 for 1 and 2 of our own
    TLumoCommThreadSyncMode syncMode = ctsmNone;
    int timeout = -1;  // ms; -1 when no time-out applies
    bool done = true;
};

using TLumoCommEvent = std::function<void(TLumoCommDevice& sender, TLumoCommOperation& op)>;
using TLumoCommBreakEvent =
    std::function<void(TLumoCommDevice& sender, TLumoCommOperation& op, bool& cancel)>;
using TLumoNotifyEvent = std::function<void(TLumoCommDevice& sender)>;

}  // namespace tarq::serial
