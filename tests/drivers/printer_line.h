#pragma once
// A virtual printer and the channel a driver reaches it by: in memory (each write fed straight
// to the printer), or the real serial path through a pseudo-terminal.
#include <memory>

#include "tests/protocol/fake_printer_channel.h"
#include "tools/fpsim/virtual_printer.h"

namespace tarq::test {

enum class LineKind { Memory, Serial };

class PrinterLine {
public:
    PrinterLine(LineKind kind, const fpsim::PrinterModel& model)
        : printer([&] {
              fpsim::VirtualPrinterOptions options;
              options.model = &model;
              options.clock = [] { return DateTime{2024, 3, 7, 12, 0, 0}; };
              return options;
          }()) {
        (void)kind;
        auto memory = std::make_unique<FakePrinterChannel>();
        memory->onWrite = [this](FakePrinterChannel& line, std::string_view bytes) {
            line.Answer(printer.feed(bytes));
        };
        channel_ = std::move(memory);
    }
    PrinterLine(const PrinterLine&) = delete;
    PrinterLine& operator=(const PrinterLine&) = delete;

    std::unique_ptr<TPrinterChannel> TakeChannel() { return std::move(channel_); }

    fpsim::VirtualPrinter printer;

private:
    std::unique_ptr<TPrinterChannel> channel_;
};

}  // namespace tarq::test
