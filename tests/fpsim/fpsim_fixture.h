#pragma once
// A virtual printer at a fixed time, with six programmed rates, driven by raw bytes.
#include <gtest/gtest.h>

#include <string>

#include "comm/frame_codec.h"
#include "tools/fpsim/virtual_printer.h"

namespace tarq::fpsim::testing {

inline std::string frame(std::string_view payload, bool check = true) {
    return wire::buildFrame(payload, check);
}
inline std::string reply(std::string_view body) {
    return wire::buildFrame(body, false);
}
inline const std::string kEnq(1, wire::ENQ);
inline const std::string kDle(1, wire::DLE);

class PrinterTest : public ::testing::Test {
protected:
    PrinterTest()
        : printer([] {
              VirtualPrinterOptions options;
              options.clock = [] { return DateTime{2024, 3, 7, 12, 30, 15}; };
              return options;
          }()) {
        // A (23%), B (8%), C (0%), D exempt, E and F unused.
        send("$p23/8/0/100/101/101/");
        send("0$fSHOP\r\xFF");
    }

    std::string send(std::string_view payload, bool check = true) {
        return printer.feed(frame(payload, check));
    }
    unsigned char enq() { return static_cast<unsigned char>(printer.feed(kEnq).at(0)); }
    int lastError() {
        return printer.withPrinter([](PrinterEngine& p) { return p.state().status.lastError; });
    }
    PrinterState state() {
        return printer.withPrinter([](PrinterEngine& p) { return p.state(); });
    }
    // Runs a command and returns its native error.
    int run(std::string_view payload) {
        send(payload);
        return lastError();
    }

    VirtualPrinter printer;
};

}  // namespace tarq::fpsim::testing
