// The link layer on its own, as a program without the driver library uses it: a command framed in
// each variant crosses a serial link byte for byte, and the reply is read back whole.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "comm/frame_codec.h"
#include "comm/serial_link.h"
#include "tests/support/pty_pair.h"

namespace tarq::comm {
namespace {

using wire::Framing;

// Reads from the link until `end` has come or the link stays silent.
std::string readReply(TByteLink& link, std::string_view end) {
    std::string got;
    while (got.find(end) == std::string::npos && link.WaitForInput(2000) && link.InputCount() > 0)
        if (!link.ReadAvailable(got)) break;
    return got;
}

struct Variant {
    Framing framing;
    std::string command;  // the bytes on the wire for payload "#s"
    std::string reply;    // a printer's answer in the same variant
};

TEST(FramedLink, CarriesACommandAndItsReplyInEachVariant) {
    const std::string envelopePrefix =
        std::string("\x01") + std::string(wire::kEnvelopeHeader) + "\x02\x1c" + "00T";
    const Variant variants[] = {
        {Framing::Posnet, "\x1bP#sAF\x1b\\", "\x1bP1#X0\x1b\\"},
        {Framing::HuginSveda,
         envelopePrefix + "\x1bP#sAF\x1b\\\x03" +
             wire::envelopeSum(std::string(wire::kEnvelopeHeader) + "\x02\x1c" +
                               "00T\x1bP#sAF\x1b\\\x03") +
             "\x04",
         wire::wrapEnvelope("\x1bP1#X0\x1b\\")},
        {Framing::RavelinTaxi, "\x02\r#s5F\x03", wire::buildTaxiFrame("1#X0", true)},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(static_cast<int>(v.framing));
        test::PtyPair printer;
        ::setenv("TARQ_PORTS", ("COM9=" + printer.slavePath()).c_str(), 1);
        TSerialLink link;
        link.Configure("PortName=COM9;Speed=115200;Timeout=2000");
        ASSERT_TRUE(link.Open(link.PortName()));

        const std::string command = wire::frameCommand(v.framing, "#s", true, true);
        EXPECT_EQ(command, v.command);
        ASSERT_TRUE(link.Write(command));
        EXPECT_EQ(printer.receive(command.size()), command);

        printer.send(v.reply);
        EXPECT_EQ(readReply(link, wire::replyEnd(v.framing)), v.reply);
        EXPECT_TRUE(link.Close());
        ::unsetenv("TARQ_PORTS");
    }
}

TEST(FramedLink, BareCommandsKeepOrDropTheCheckCode) {
    EXPECT_EQ(wire::frameCommand(Framing::Posnet, "#s", false, false), "#s");
    EXPECT_EQ(wire::frameCommand(Framing::Posnet, "#s", true, false), "#sAF");
    EXPECT_EQ(wire::frameCommand(Framing::Posnet, "#s", false, true), "\x1bP#s\x1b\\");
    EXPECT_EQ(wire::frameCommand(Framing::HuginSveda, "\x05", false, false),
              wire::wrapEnvelope("\x05"));
    // The taxi frame's own check replaces the command check code.
    EXPECT_EQ(wire::frameCommand(Framing::RavelinTaxi, "#s", true, false), "#s");
}

}  // namespace
}  // namespace tarq::comm
