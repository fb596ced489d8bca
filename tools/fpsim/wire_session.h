#pragma once
// The printer's side of the wire: splits incoming bytes into bare control bytes, command frames,
// HUGIN SVEDA envelopes and RAVELIN TAXI frames, runs them, and answers in the variant each
// request came in. Injected faults act here.
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/fpsim/faults.h"
#include "tools/fpsim/frame_log.h"
#include "tools/fpsim/printer_engine.h"

namespace tarq::fpsim {

class WireSession {
public:
    using Sleeper = std::function<void(std::chrono::milliseconds)>;

    WireSession(PrinterEngine& printer, Faults& faults, FrameLog& log, Sleeper sleep);

    // Takes the bytes the host sent and returns what the printer writes back. Incomplete units
    // wait for the next call.
    std::string feed(std::string_view bytes);

    // Every request taken so far, in order: a status poll as its one byte, a command frame as
    // its payload. Targeted faults count these.
    const std::vector<std::string>& requests() const { return requests_; }

    // The line went away (a HangUp or Restart fault): nothing is taken until lineUp(), when the
    // host has opened its port again.
    bool lineDown() const { return lineDown_; }
    void lineUp() { lineDown_ = false; }

private:
    enum class Variant { Plain, Envelope, Taxi };

    bool takeUnit(std::string& out);
    void onControlByte(char byte, Variant variant, std::string& out);
    void onFrame(std::string_view payload, Variant variant, std::string& out);
    void onEnvelope(bool sumOk, std::string_view data, std::string& out);
    void onTaxiFrame(bool checkOk, std::string_view payload, std::string& out);

    std::vector<std::string> execute(std::string_view payload);
    // A printer that stops while off-line, out of paper or faulty, in that state now.
    bool holding() const;
    // Keeps the frame for later when the printer is stopped; false when it runs now.
    bool keep(std::string_view payload, Variant variant);
    // Runs the frames kept while the printer was stopped, once it is not.
    void runHeld(std::string& out);
    void reply(std::string data, Variant variant, std::string& out);
    void sendPendingHead(std::string& out);
    void send(std::string bytes, std::string& out, bool isReply);

    // Counts the request and picks the targeted fault aimed at it; false when it is lost.
    bool arrive(std::string_view request);
    // True when the current request's fault takes the line away after it.
    bool endsLine() const;
    void goLineDown();

    PrinterEngine& printer_;
    Faults& faults_;
    FrameLog& log_;
    Sleeper sleep_;
    std::string input_;

    // Replies in envelopes wait for the host's ACK; a NAK gets the head sent again.
    std::deque<std::string> pending_;
    int resendsLeft_ = 0;

    std::vector<std::string> requests_;
    std::optional<Faults::Target> replyFault_;  // for the answer to the current request
    std::string late_;                          // a late answer, sent before the next one
    bool lineDown_ = false;

    struct HeldFrame {
        std::string payload;
        Variant variant;
    };
    std::vector<HeldFrame> held_;  // frames taken while the printer was stopped, in order
};

}  // namespace tarq::fpsim
