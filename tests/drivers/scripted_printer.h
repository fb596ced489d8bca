#pragma once
// A scripted printer behind a FakePrinterChannel: it answers ENQ, DLE, "#s" (and "23#s") and
// "#c", records the payload of every frame, refuses the commands a test names with a native
// error, and speaks the HUGIN SVEDA envelope when asked. Enough to check a driver's exact bytes
// and its reactions.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/protocol/fake_printer_channel.h"

namespace tarq::test {

class ScriptedPrinter {
public:
    explicit ScriptedPrinter(FakePrinterChannel& line) : line_(line) {
        line_.onWrite = [this](FakePrinterChannel&, std::string_view bytes) { OnWrite(bytes); };
    }

    // Every frame payload received, check code removed, in order.
    std::vector<std::string> payloads;
    // Payloads without the error-mode commands and status requests around them.
    std::vector<std::string> Commands() const {
        std::vector<std::string> out;
        for (const auto& p : payloads)
            if (p != "1#e" && p != "#s" && p != "23#s") out.push_back(p);
        return out;
    }
    std::vector<std::string> raw;  // bare bytes that were not frames (BEL, display bytes)

    bool envelopes = false;
    bool silent = false;
    int enqUnanswered = 0;  // ENQ polls left without an answer (a printer out of paper)
    std::uint8_t dleByte = 0x74;
    std::string statusReply = "\x1bP1#X0;1;0;1;0;0;9;3;7/22/7/0/101/101/100/3/" +
                              std::string("10/20/0/0/0/0/0/30/UNIQ123") + "\x1b\\";
    // The status once a daily report cleared the day's registers.
    std::string closedDayStatus = "\x1bP1#X0;1;0;1;0;0;9;3;7/22/7/0/101/101/100/0/" +
                                  std::string("0/0/0/0/0/0/0/30/UNIQ123") + "\x1b\\";
    std::string clockReply = "\x1bP1#C9;3;7;14;5;30\x1b\\";
    // A reply a test gives to a payload ("#v", "27#s"); empty for none.
    std::function<std::string(const std::string&)> answer = [](const std::string&) {
        return std::string();
    };
    // Native error for a payload, 0 to accept it (the error mode command is always accepted).
    std::function<int(const std::string&)> refuse = [](const std::string&) { return 0; };

private:
    void OnWrite(std::string_view bytes) {
        if (silent) return;
        std::string data(bytes);
        if (envelopes) {
            const auto env = wire::findEnvelope(bytes);
            if (!env || env->isAcknowledgement()) return;  // the host's own ACK/NAK
            line_.Answer(wire::ackEnvelope());
            data = env->data;
        }
        Handle(data);
    }

    void Reply(const std::string& bytes) {
        line_.Answer(envelopes ? wire::wrapEnvelope(bytes) : bytes);
    }

    void Handle(const std::string& data) {
        if (data == std::string(1, wire::ENQ) && enqUnanswered > 0) {
            --enqUnanswered;
            return;
        }
        if (data == std::string(1, wire::ENQ)) {
            Reply(std::string(1, static_cast<char>(0x68 | (native_ == 0 ? 0x04 : 0) |
                                                   (receiptOpen_ ? 0x02 : 0))));
            return;
        }
        if (data == std::string(1, wire::DLE)) {
            Reply(std::string(1, static_cast<char>(dleByte)));
            return;
        }
        const auto frame = wire::findFrame(data);
        if (!frame) {
            raw.push_back(data);
            return;
        }
        std::string payload(frame->body);
        if (wire::hasValidCheckCode(payload)) payload.resize(payload.size() - 2);
        payloads.push_back(payload);
        if (const auto reply = answer(payload); !reply.empty()) {
            Reply(reply);
            return;
        }
        if (payload == "#s" || payload == "23#s") {
            std::string reply = statusReply;
            const auto at = reply.find("#X");
            if (at != std::string::npos)
                reply.replace(at + 2, reply.find(';', at) - at - 2, std::to_string(native_));
            Reply(reply);
            return;
        }
        native_ = payload == "1#e" ? 0 : refuse(payload);
        // A receipt opens with "$h", "$j" or (a pharmacy receipt) "$s", and ends with "$e" or a
        // close with payment forms, "$x" or "$y"; the ENQ status shows it.
        const auto code = frame->body.find('$');
        if (native_ == 0 && code != std::string_view::npos) {
            const char letter = frame->body[code + 1];
            if (letter == 'h' || letter == 'j' || letter == 's') receiptOpen_ = true;
            if (letter == 'e' || letter == 'x' || letter == 'y') receiptOpen_ = false;
        }
        if (native_ == 0 && payload.find("#r") != std::string::npos) statusReply = closedDayStatus;
        if (payload == "#c") Reply(clockReply);
    }

    FakePrinterChannel& line_;
    int native_ = 0;
    bool receiptOpen_ = false;
};

}  // namespace tarq::test
