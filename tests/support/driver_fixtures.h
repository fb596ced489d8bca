#pragma once
// What the driver tests share: automation dates, fixed number and date formats, a registered
// driver on a channel of the test's choosing, and a driver on a scripted in-memory printer.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "driverlib/link/printer_channel.h"
#include "driverlib/protocol/driver_registry.h"
#include "platform/clock.h"
#include "platform/locale_settings.h"
#include "tests/drivers/scripted_printer.h"
#include "tests/protocol/fake_printer_channel.h"

namespace tarq::test {

inline double Date(int y, int m, int d, int h = 0, int n = 0) {
    return *toAutomationDate({y, m, d, h, n, 0});
}

// Rates A 23 %, B 8 % and C 0 %, the others unused: what the whole-document tests sell under.
inline TarqFPTaxRates ThreeTaxRates() {
    TarqFPTaxRates rates;
    rates.TAXRatesUsed = 3;
    rates.TAXRates = {23, 8, 0, -1, -1, -1, -1, -1, -1, -1};
    return rates;
}

// The host's number and date formats fixed while the object lives ('.' and ISO dates unless
// told otherwise), so texts the drivers write do not depend on the machine's locale.
class FixedLocale {
public:
    explicit FixedLocale(LocaleSettings settings = {'.', '-', "yyyy-MM-dd"}) {
        overrideLocaleSettings(settings);
    }
    ~FixedLocale() { overrideLocaleSettings(std::nullopt); }
    FixedLocale(const FixedLocale&) = delete;
    FixedLocale& operator=(const FixedLocale&) = delete;
};

// The driver registered under `name`, named so and speaking over `channel`; nothing for an
// unknown name. Registry factories take their channel from the process's channel factory,
// which is pointed at `channel` for the one call.
inline std::unique_ptr<TTarqFiscalPrinterDM> CreateOnChannel(
    const TDriverRegistry& registry, std::string_view name,
    std::unique_ptr<TPrinterChannel> channel) {
    static std::unique_ptr<TPrinterChannel> pending;
    const auto* entry = registry.Find(name);
    if (!entry) return nullptr;
    pending = std::move(channel);
    const auto previous = SetChannelFactory([] { return std::move(pending); });
    auto driver = entry->create();
    SetChannelFactory(previous);
    pending.reset();
    driver->SetDriverName(entry->name);
    return driver;
}

// A driver of type D on a fresh in-memory line with a scripted printer behind it.
template <class D>
struct DriverOnFakeLine {
    DriverOnFakeLine() {
        auto channel = std::make_unique<FakePrinterChannel>();
        line = channel.get();
        printer = std::make_unique<ScriptedPrinter>(*line);
        driver = std::make_unique<D>(std::move(channel));
    }
    // The payload of the last command, without the status requests around it.
    std::string LastCommand() const {
        const auto c = printer->Commands();
        return c.empty() ? std::string() : c.back();
    }

    FixedLocale locale;
    FakePrinterChannel* line;
    std::unique_ptr<ScriptedPrinter> printer;
    std::unique_ptr<D> driver;
};

}  // namespace tarq::test
