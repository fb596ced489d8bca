/*
 * Supplies the shared setup for the control tests. SetUp swaps in a channel factory that yields
 * closed fake channels and a prompt handler that always answers Ok, and TearDown restores what it
 * replaced. SpyDrivers builds a single registry with two driver names for the same spy class, and
 * Spy casts a control's current driver back to SpyPrinter.
 */
#pragma once
// A control over a registry of spy drivers, with channels that start closed and open on demand.
#include <gtest/gtest.h>

#include <memory>

#include "driverlib/control/fiscal_printer.h"
#include "platform/prompt.h"
#include "tests/control/spy_printer.h"
#include "tests/protocol/fake_printer_channel.h"

namespace tarq::test {

inline std::unique_ptr<TPrinterChannel> ClosedFakeChannel() {
    auto channel = std::make_unique<FakePrinterChannel>();
    // Closed at first, so Active reads false until a test sets it.
    channel->open = false;
    return channel;
}

inline const TDriverRegistry& SpyDrivers() {
    // The function-local static builds the registry once, on first use, and every test shares it.
    static const TDriverRegistry registry = [] {
        TDriverRegistry r;
        r.Register("SPY PL 1.0", "TSpyPrinter",
                   [] { return std::unique_ptr<TTarqFiscalPrinterDM>(new SpyPrinter()); });
        r.Register("SPY PL 2.0", "TSpyPrinter",
                   [] { return std::unique_ptr<TTarqFiscalPrinterDM>(new SpyPrinter()); });
        return r;
    }();
    return registry;
}

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = SetChannelFactory(ClosedFakeChannel);
        previousPrompt_ =
            installPromptHandler([](const PromptRequest&) { return PromptAnswer::Ok; });
    }
    void TearDown() override {
        SetChannelFactory(previous_);
        installPromptHandler(previousPrompt_);
    }

    // A control with the spy driver selected.
    Ref<TTarqFiscalPrinter> WithSpy() {
        Ref<TTarqFiscalPrinter> control = TTarqFiscalPrinter::Create(SpyDrivers());
        control->SetPrinterDriver("SPY PL 1.0");
        return control;
    }
    static SpyPrinter& Spy(TTarqFiscalPrinter& control) {
        // A reference dynamic_cast throws std::bad_cast if the driver is not a SpyPrinter, so call
        // this only after a spy driver is selected.
        return dynamic_cast<SpyPrinter&>(*control.Form().Printer());
    }

    // Late-bound call as an automation client makes it.
    static HRESULT Call(Dispatchable& object, std::string_view name, MemberKind kind,
                        std::vector<Variant> args = {}, Variant* result = nullptr) {
        // args is this function's own copy, so values written back to by-reference arguments are
        // lost. Tests that read them call callMember directly.
        return callMember(object, name, kind, args, result);
    }

private:
    // Kept so TearDown can restore the factory and prompt handler that were in place before SetUp.
    ChannelFactory previous_ = nullptr;
    PromptHandler previousPrompt_;
};

}  // namespace tarq::test
