/*
 * Tests how settings are read from a configuration string and applied to a serial device or to hub
 * settings. Pairs may be separated by ';' or '|', keys are matched case-sensitively and values are
 * trimmed of spaces. A value that is empty, not a number or outside the accepted set falls back to
 * the key's default rather than failing.
 */
#include "comm/config_string.h"

#include <gtest/gtest.h>

#include "driverlib/link/communication.h"

using tarq::comm::HubSettings;
using tarq::comm::applySerialSettings;
using tarq::comm::configNumber;
using tarq::comm::configValue;
using namespace tarq::serial;

namespace tarq {
namespace {

// An empty value counts as absent, a key in another case is not found, and text that is not a
// number gives no number.
TEST(ConfigString, ValuesAreFoundAsTheyStand) {
    const std::string config = "PortName= COM2 |Speed=19200;Parity=;Timeout=abc;DataBits=7";
    EXPECT_EQ(configValue(config, "PortName"), "COM2");
    EXPECT_EQ(configValue(config, "Speed"), "19200");
    EXPECT_EQ(configValue(config, "Parity"), std::nullopt);  // empty counts as not given
    EXPECT_EQ(configValue(config, "portname"), std::nullopt);
    EXPECT_EQ(configNumber(config, "Timeout"), std::nullopt);
    EXPECT_EQ(configNumber(config, "DataBits"), 7);
}

// Each row gives the expected port, rate, data bits, stop bits, parity, flow flags and time-out.
// Invalid values such as Speed=12345, StopBits=1.5, DataBits=9 or FlowControl=x give the default.
// Parity letters are case-sensitive ("e" gives none, "E" even), and PRN is not taken as a port
// name, leaving COM1.
TEST(ConfigString, SerialSettingsWithTheirDefaults) {
    struct Case {
        const char* config;
        const char* port;
        TLumoCommBaudRate rate;
        int dataBits;
        TLumoCommStopBits stop;
        TLumoCommParity parity;
        TLumoDCBFlags flags;
        int timeout;
        bool useTimeouts;
    };
    // Every set includes dcbBinary; hardware flow adds the CTS and DSR handshakes and enables DTR
    // and RTS, while XonXoff adds the two software flow flags.
    const TLumoDCBFlags none{dcbBinary};
    const TLumoDCBFlags hardware{dcbBinary, dcbOutxCtsFlow, dcbOutxDsrFlow, dcbDtrEnable,
                                 dcbRtsEnable};
    const TLumoDCBFlags xonXoff{dcbBinary, dcbOutX, dcbInX};
    const Case cases[] = {
        {"PortName=COM2;Speed=19200", "COM2", cbr19200, 8, csb1, cprNone, none, 40000, true},
        {"Speed=12345;StopBits=1.5;Parity=e", "COM1", cbr9600, 8, csb1, cprNone, none, 40000, true},
        {"Speed=256000;StopBits=2;Parity=M;DataBits=7;FlowControl=Hardware", "COM1", cbr256000, 7,
         csb2, cprMark, hardware, 40000, true},
        {"Parity=S|FlowControl=XonXoff|Timeout=0", "COM1", cbr9600, 8, csb1, cprSpace, xonXoff, 0,
         false},
        {"Parity=O;FlowControl=x;DataBits=9;Timeout=1500", "COM1", cbr9600, 8, csb1, cprOdd, none,
         1500, true},
        {"PortName=PRN;Parity=E;Speed=abc", "COM1", cbr9600, 8, csb1, cprEven, none, 40000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        TLumoCommDevice d;
        d.SetDataBits(5);  // every key not given goes back to its default
        applySerialSettings(d, c.config);
        EXPECT_EQ(d.PortName(), c.port);
        EXPECT_EQ(d.BaudRate(), c.rate);
        EXPECT_EQ(d.DataBits(), c.dataBits);
        EXPECT_EQ(d.StopBits(), c.stop);
        EXPECT_EQ(d.Parity(), c.parity);
        EXPECT_EQ(d.DCBFlags(), c.flags);
        // Timeout sets the read and write time-outs alike, with 40000 as default; 0 also switches
        // both uses of time-outs off, and any other value switches them on.
        EXPECT_EQ(d.RdTimeout, c.timeout);
        EXPECT_EQ(d.WrTimeout, c.timeout);
        EXPECT_EQ(d.UseRdTimeouts, c.useTimeouts);
        EXPECT_EQ(d.UseWrTimeouts, c.useTimeouts);
    }
}

// The port name TarqCommHub puts the channel into hub mode with channel 1, default channel and
// link names, the master role and a 40000 time-out. The second Setup replaces every value; a
// ConnectToHubAsMaster of 2 is not taken as master.
TEST(ConfigString, HubSettingsWithTheirDefaults) {
    TCommunication channel;
    channel.Setup("PortName=TarqCommHub");
    EXPECT_TRUE(channel.HubMode());
    EXPECT_EQ(channel.GetPortName(), "TarqCommHub");
    const HubSettings& s = channel.Hub();
    EXPECT_EQ(s.channelId, 1);
    EXPECT_EQ(s.channelName, "ParvoChannel");
    EXPECT_EQ(s.linkName, "ParvoLink");
    EXPECT_TRUE(s.master);
    EXPECT_EQ(s.timeout, 40000);
    EXPECT_EQ(channel.GetTimeout(), 40000);

    channel.Setup(
        "PortName=TarqCommHub;HubChannelID=12;HubChannelName=PC2;HubLinkName=Till 3;"
        "ConnectToHubAsMaster=2;Timeout=900");
    EXPECT_EQ(channel.Hub().channelId, 12);
    EXPECT_EQ(channel.Hub().channelName, "PC2");
    EXPECT_EQ(channel.Hub().linkName, "Till 3");
    EXPECT_FALSE(channel.Hub().master);
    EXPECT_EQ(channel.GetTimeout(), 900);

    // Any other port name leaves hub mode; the device takes it at the next open.
    channel.Setup("PortName=COM4");
    EXPECT_FALSE(channel.HubMode());
    EXPECT_EQ(channel.COMPort().PortName(), "COM4");
}

}  // namespace
}  // namespace tarq
