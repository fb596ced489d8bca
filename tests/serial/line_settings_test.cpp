// Reads line settings back through termios2, so this file stays clear of <termios.h>.
#include "serial/line_settings.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "serial/lumo_comm_device.h"

namespace tarq::serial {
namespace {

// Maps COM4 to the slave of a new pseudo-terminal, opens the device there, and keeps a second
// descriptor on the same slave; line() reads through it the settings the device applied.
class LineSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(::grantpt(master_), 0);
        ASSERT_EQ(::unlockpt(master_), 0);
        char name[128];
        ASSERT_EQ(::ptsname_r(master_, name, sizeof name), 0);
        ::setenv("TARQ_PORTS", ("COM4=" + std::string(name)).c_str(), 1);
        // Terminal settings belong to the slave, not the descriptor, so this probe sees what the
        // device set.
        probe_ = ::open(name, O_RDWR | O_NOCTTY);
        ASSERT_GE(probe_, 0);
        device_.SetPortName("COM4");
        device_.SetActive(true);
        ASSERT_TRUE(device_.Active());
    }
    void TearDown() override {
        device_.SetActive(false);
        ::close(probe_);
        ::close(master_);
        ::unsetenv("TARQ_PORTS");
    }
    // TCGETS2 gives the speeds as plain numbers, so rates outside the classic Bxxx set, such as
    // 14400 and 256000, can be compared directly.
    termios2 line() const {
        termios2 tio{};
        EXPECT_EQ(::ioctl(probe_, TCGETS2, &tio), 0);
        return tio;
    }

    int master_ = -1;
    int probe_ = -1;
    TLumoCommDevice device_;
};

// With no setter called, the device opens at 9600 baud, 8 data bits, no parity, one stop bit, no
// RTS/CTS, raw input and XON/XOFF flow control.
TEST_F(LineSettingsTest, DefaultsGiveRaw9600EightNoneOneWithXonXoff) {
    const termios2 tio = line();
    EXPECT_EQ(tio.c_ospeed, 9600u);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    // 17 and 19 are the ASCII XON and XOFF bytes, DC1 and DC3.
    EXPECT_EQ(tio.c_cc[VSTART], 17);
    EXPECT_EQ(tio.c_cc[VSTOP], 19);
}

TEST_F(LineSettingsTest, EverySettingReachesTheLine) {
    struct Case {
        TLumoCommBaudRate rate;
        TLumoCommParity parity;
        TLumoCommStopBits stop;
        int dataBits;
        TLumoDCBFlags flags;
        speed_t speed;
        tcflag_t cflags;  // of PARODD | CMSPAR | CSTOPB | CRTSCTS
        tcflag_t iflags;  // of IXON | IXOFF | INPCK
    };
    // Mark parity shows as PARODD with CMSPAR and space as CMSPAR alone; 1.5 stop bits sets
    // CSTOPB; CTS or RTS handshake sets CRTSCTS, InX sets IXOFF, OutX sets IXON, and the parity
    // check sets INPCK.
    const Case cases[] = {
        {cbr14400, cprEven, csb2, 7, {dcbBinary, dcbOutxCtsFlow}, 14400, CSTOPB | CRTSCTS, 0},
        {cbr256000, cprOdd, csb1, 8, {dcbBinary, dcbParity}, 256000, PARODD, INPCK},
        {cbr110, cprMark, csb1_5, 5, {dcbBinary, dcbInX}, 110, PARODD | CMSPAR | CSTOPB, IXOFF},
        {cbr115200,
         cprSpace,
         csb1,
         6,
         {dcbBinary, dcbRtsHandshake, dcbOutX},
         115200,
         CMSPAR | CRTSCTS,
         IXON},
        {cbr56000, cprNone, csb1, 8, {dcbBinary}, 56000, 0, 0},
    };
    for (const Case& c : cases) {
        // A failing case is labelled by its numeric baud rate.
        SCOPED_TRACE(baudRateValue(c.rate));
        device_.SetBaudRate(c.rate);
        device_.SetParity(c.parity);
        device_.SetStopBits(c.stop);
        device_.SetDataBits(c.dataBits);
        device_.SetDCBFlags(c.flags);
        const termios2 tio = line();
        EXPECT_EQ(tio.c_ospeed, c.speed);
        // Input and output speed are set alike for every case.
        EXPECT_EQ(tio.c_ispeed, c.speed);
        // A pseudo-terminal always keeps 8 bits without parity; the rest it stores as given.
        EXPECT_EQ(tio.c_cflag & (PARODD | CMSPAR | CSTOPB | CRTSCTS), c.cflags);
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | INPCK), c.iflags);
    }
}

TEST_F(LineSettingsTest, RefusedSettingsReportASetupError) {
    int setupErrors = 0;
    device_.OnSetupError = [&](TLumoCommDevice&) { ++setupErrors; };

    device_.SetDataBits(9);  // outside 4..8: not stored
    EXPECT_EQ(device_.DataBits(), 8);
    EXPECT_EQ(setupErrors, 1);

    device_.SetDataBits(4);  // in range, but no Linux line carries it
    EXPECT_EQ(setupErrors, 2);
    // A refusal by the system, unlike a range check, leaves csSystemError with a nonzero error
    // code.
    EXPECT_EQ(device_.LastStatus(), csSystemError);
    EXPECT_NE(device_.LastCommError(), 0);
}

// lineErrorFlags sets one flag for each of the five counters that grew between the two snapshots;
// equal counts give 0, and all five growing gives every flag.
TEST(LineErrors, CountedErrorsMapToTheLineErrorFlags) {
    const LineErrorCounts before{1, 2, 3, 4, 5};
    struct Case {
        LineErrorCounts after;
        int flags;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, 0},
        {{2, 2, 3, 4, 5}, leOverrun},
        {{1, 3, 3, 4, 5}, leParity},
        {{1, 2, 4, 4, 5}, leFrame},
        {{1, 2, 3, 5, 5}, leBreak},
        {{1, 2, 3, 4, 6}, leRxOver},
        {{9, 9, 9, 9, 9}, leOverrun | leParity | leFrame | leBreak | leRxOver},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineErrorFlags(before, c.after), c.flags);
}

}  // namespace
}  // namespace tarq::serial
