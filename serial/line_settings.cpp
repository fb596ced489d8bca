// Uses the kernel's termios2 directly (not <termios.h>, whose struct clashes with it) so that
// rates outside the classic table (14400, 56000, 128000, 256000) can be set exactly.
#include "serial/line_settings.h"

#include <asm/termbits.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <cerrno>

namespace tarq::serial {

// Maps the enumerator's index to bits per second; index 7 gives 14400, and any index outside the
// table gives 9600.
int baudRateValue(TLumoCommBaudRate rate) {
    static constexpr int kRates[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                     19200, 38400, 56000, 57600, 115200, 128000, 256000};
    const int index = static_cast<int>(rate);
    return index >= 0 && index < static_cast<int>(std::size(kRates)) ? kRates[index] : 9600;
}

namespace {

// Any value other than 5, 6 or 7 gives CS8; applyLineSettings rejects values outside 5 to 8 before
// calling this.
tcflag_t sizeBits(int dataBits) {
    switch (dataBits) {
        case 5:
            return CS5;
        case 6:
            return CS6;
        case 7:
            return CS7;
        default:
            return CS8;
    }
}

// TIOCMBIS sets the single modem bit and TIOCMBIC clears it.
void setModemLine(int fd, int line, bool on) {
    // Pseudo-terminals and some adapters have no modem lines; that is not an error.
    (void)ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line);
}

}  // namespace

// Returns 0 or an errno value. The current termios2 is read first, so fields not touched here keep
// their values.
int applyLineSettings(int fd, const LineSettings& s) {
    if (s.dataBits < 5 || s.dataBits > 8) return EINVAL;
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) return errno;

    // Raw mode: no translation, no echo and no flow control; parity checking and XON/XOFF come
    // back only through the flags below.
    tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                     IXANY | INPCK | IGNPAR);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CBAUD is cleared and BOTHER set, so the kernel takes c_ispeed and c_ospeed as exact rates,
    // for example 14400.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL | CBAUD);
    tio.c_cflag |= CLOCAL | CREAD | sizeBits(s.dataBits) | BOTHER;
    tio.c_ispeed = tio.c_ospeed = static_cast<speed_t>(baudRateValue(s.baudRate));

    switch (s.parity) {
        case cprNone:
            break;
        case cprOdd:
            tio.c_cflag |= PARENB | PARODD;
            break;
        case cprEven:
            tio.c_cflag |= PARENB;
            break;
        case cprMark:
            // With CMSPAR, PARODD makes the parity bit always 1 (mark); without it, the bit is
            // always 0 (space).
            tio.c_cflag |= PARENB | CMSPAR | PARODD;
            break;
        case cprSpace:
            tio.c_cflag |= PARENB | CMSPAR;
            break;
    }
    // The line knows one or two stop bits; 1.5 (used with 5 data bits) is sent as two.
    if (s.stopBits != csb1) tio.c_cflag |= CSTOPB;

    const TLumoDCBFlags& f = s.flags;
    if (f.contains(dcbParity)) tio.c_iflag |= INPCK;
    // CRTSCTS covers both directions, so either flag turns on the hardware handshake.
    if (f.contains(dcbOutxCtsFlow) || f.contains(dcbRtsHandshake)) tio.c_cflag |= CRTSCTS;
    if (f.contains(dcbOutX)) tio.c_iflag |= IXON;
    if (f.contains(dcbInX)) tio.c_iflag |= IXOFF;
    tio.c_cc[VSTART] = static_cast<cc_t>(s.xonChar);
    tio.c_cc[VSTOP] = static_cast<cc_t>(s.xoffChar);
    // A read blocks until at least one byte has arrived, with no inter-byte timer.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;

    // On failure the modem lines are left untouched.
    if (ioctl(fd, TCSETS2, &tio) != 0) return errno;
    setModemLine(fd, TIOCM_DTR, f.contains(dcbDtrEnable) || f.contains(dcbDtrHandshake));
    // Under RTS handshake the driver drives RTS through CRTSCTS, so it is not set by hand.
    if (!f.contains(dcbRtsHandshake)) setModemLine(fd, TIOCM_RTS, f.contains(dcbRtsEnable));
    return 0;
}

// True when TIOCGSERIAL fails or reports any UART type; only PORT_UNKNOWN counts as no hardware.
bool lineHasHardware(int fd) {
    serial_struct info{};
    return ioctl(fd, TIOCGSERIAL, &info) != 0 || info.type != PORT_UNKNOWN;
}

LineErrorCounts readLineErrorCounts(int fd) {
    struct serial_icounter_struct ic {};
    // Zeros when the counters cannot be read, so two such snapshots compare as no errors.
    if (ioctl(fd, TIOCGICOUNT, &ic) != 0) return {};
    return {ic.overrun, ic.parity, ic.frame, ic.brk, ic.buf_overrun};
}

// Each counter that differs between the snapshots sets its flag once, however much it grew.
int lineErrorFlags(const LineErrorCounts& before, const LineErrorCounts& after) {
    int flags = 0;
    if (after.bufOverrun != before.bufOverrun) flags |= leRxOver;
    if (after.overrun != before.overrun) flags |= leOverrun;
    if (after.parity != before.parity) flags |= leParity;
    if (after.frame != before.frame) flags |= leFrame;
    if (after.brk != before.brk) flags |= leBreak;
    return flags;
}

}  // namespace tarq::serial
