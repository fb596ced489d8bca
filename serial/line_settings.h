#pragma once
// The line settings of a serial port (the device's control block) and their application to a
// Linux terminal, plus the line error counters behind device errors.
#include <cstdint>

#include "serial/lumo_comm_types.h"

namespace tarq::serial {

struct LineSettings {
    TLumoCommBaudRate baudRate = cbr9600;
    TLumoCommParity parity = cprNone;
    TLumoCommStopBits stopBits = csb1;
    TLumoCommDataBits dataBits = 8;
    TLumoDCBFlags flags{dcbBinary, dcbOutX, dcbInX};
    std::uint16_t xonLimit = 0, xoffLimit = 0;
    char xonChar = 17, xoffChar = 19, eofChar = 0, evtChar = 0;
};

// Puts the terminal in raw mode with these settings; every rate of the enumeration is set
// exactly, the non-standard ones too. Returns 0 or the errno of the failure (EINVAL for data bits
// the line cannot carry). Flags with a Linux counterpart: dcbParity (input parity check),
// dcbOutxCtsFlow / dcbRtsHandshake (RTS/CTS), dcbOutX / dcbInX (XON/XOFF with the given
// characters), dcbDtrEnable / dcbRtsEnable (modem lines raised, where the line has them).
int applyLineSettings(int fd, const LineSettings& settings);

// False for a serial port the kernel lists but no hardware stands behind (ttyS of a UART that
// is not there); true for every other line, pseudo-terminals and USB adapters included.
bool lineHasHardware(int fd);

struct LineErrorCounts {
    int overrun = 0, parity = 0, frame = 0, brk = 0, bufOverrun = 0;
};

// The driver's error counters; all zero on lines that keep none (pseudo-terminals).
LineErrorCounts readLineErrorCounts(int fd);

// The TLumoLineError flags of the errors counted between two readings.
int lineErrorFlags(const LineErrorCounts& before, const LineErrorCounts& after);

}  // namespace tarq::serial
