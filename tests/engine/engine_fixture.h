#pragma once
// The engine on a pseudo-terminal, with a view that records what it was shown. The far end is
// either played by the test (raw bytes) or by the virtual printer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "service/engine/kr270.h"
#include "tests/support/pty_pair.h"
#include "tools/fpsim/model_registry.h"
#include "tools/fpsim/virtual_printer.h"

namespace tarq::engine::testing {

class RecordingView : public IEngineView {
public:
    bool message(const std::string& text, MessageKind kind) override {
        messages.push_back(text);
        if (kind == MessageKind::Error) errors.push_back(text);
        return answerYes;
    }
    void hourglass(bool) override {}
    void sentFrame(const std::string& printable) override {
        sent.push_back(printable);
        if (onSent) onSent(printable);
    }
    void receivedFrame(const std::string& printable) override { received.push_back(printable); }
    bool timeViewVisible() const override { return timeVisible; }
    void executionTime(const std::string& text) override { times.push_back(text); }
    void portTools(const PortToolState& state) override { tools.push_back(state); }
    void clearProgress() override {}
    void appendSequence(const std::string& printable) override { sequences.push_back(printable); }
    void clearSequences() override { sequences.clear(); }
    void showErrorDialog(const std::vector<std::string>& cashInfo) override {
        errorDialogs.push_back(cashInfo);
    }

    std::vector<std::string> messages, errors, sent, received, times, sequences;
    std::vector<PortToolState> tools;
    std::vector<std::vector<std::string>> errorDialogs;
    bool answerYes = false;
    bool timeVisible = false;
    std::function<void(const std::string&)> onSent;  // e.g. a sequence recorder
};

// Settings that open COM7, mapped to the pair's slave side.
inline EngineSettings settingsFor(const test::PtyPair& pty, int protocol, int printerVersion = 0) {
    ::setenv("TARQ_PORTS", ("COM7=" + pty.slavePath()).c_str(), 1);
    EngineSettings s;
    s.protocolVersion = protocol;
    s.printerVersion = printerVersion;
    s.port = "COM7";
    s.pc2Port = kNoPort;
    return s;
}

// The engine and a virtual service printer behind a pseudo-terminal.
class EngineOnPrinter {
public:
    // `log` receives the printer's frame log; read it once the fixture is gone.
    EngineOnPrinter(int protocol, bool macedonian = false, const std::string& port = "COM7",
                    std::ostream* log = nullptr)
        : printer_([&] {
              fpsim::VirtualPrinterOptions o;
              o.log = log;
              o.model = &fpsim::model(macedonian ? "SERVICE MK" : "SERVICE PL");
              o.clock = [] { return DateTime{2024, 3, 7, 12, 30, 15}; };
              return o;
          }()) {
        printer_.withPrinter([](fpsim::PrinterEngine& p) {
            auto& rates = p.state().programming.rates;
            rates[0] = {fpsim::TaxRate::Kind::Percent, Currency::fromUnits(23)};
            rates[1] = {fpsim::TaxRate::Kind::Percent, Currency::fromUnits(8)};
            rates[2] = {fpsim::TaxRate::Kind::Exempt, {}};
            p.state().programming.header = "SHOP\r";
            p.fiscalise("ABC12345678");
            return 0;
        });
        printer_.attach(pty_.masterFd());
        auto settings = settingsFor(pty_, protocol, macedonian ? 1 : 0);
        settings.port = port;
        kr = std::make_unique<TKR270>(view, settings);
        kr->ReplyTimeout = 3000;
    }
    ~EngineOnPrinter() {
        kr.reset();
        printer_.detach();
    }
    fpsim::PrinterState state() {
        return printer_.withPrinter([](fpsim::PrinterEngine& p) { return p.state(); });
    }
    std::string roll() const { return printer_.roll(); }
    fpsim::Faults& faults() { return printer_.faults(); }
    // The device the engine's port name is mapped to.
    std::string devicePath() const { return pty_.slavePath(); }

    RecordingView view;
    std::unique_ptr<TKR270> kr;

private:
    test::PtyPair pty_;
    fpsim::VirtualPrinter printer_;
};

}  // namespace tarq::engine::testing
