#pragma once
// A virtual printer and the channel a driver reaches it by: in memory (each write fed straight
// to the printer), the real serial path (channel, serial device and a pseudo-terminal), or a TCP
// connection to the printer on a loopback port.
#include <stdlib.h>

#include <memory>
#include <string>

#include "driverlib/link/communication.h"
#include "tests/protocol/fake_printer_channel.h"
#include "tools/fpsim/transports.h"
#include "tools/fpsim/virtual_printer.h"

namespace tarq::test {

enum class LineKind { Memory, Serial, Tcp };

class PrinterLine {
public:
    PrinterLine(LineKind kind, const fpsim::PrinterModel& model)
        : printer([&] {
              fpsim::VirtualPrinterOptions options;
              options.model = &model;
              options.clock = [] { return DateTime{2024, 3, 7, 12, 0, 0}; };
              return options;
          }()) {
        if (kind == LineKind::Serial) {
            pty_ = std::make_unique<fpsim::PseudoTerminal>();
            ::setenv("TARQ_PORTS", (kPort + "=" + pty_->portPath()).c_str(), 1);
            printer.attach(pty_->printerFd(), 0, [this] { return NewTerminal(); });
            auto serial = std::make_unique<TCommunication>();
            serial->Setup("Speed=115200;DataBits=8;StopBits=1;Parity=N;Timeout=2000");
            serial->SetPortName(kPort);
            channel_ = std::move(serial);
            return;
        }
        if (kind == LineKind::Tcp) {
            listener_ = std::make_unique<fpsim::TcpListener>(0);
            printer.attachListener(listener_->listenFd());
            auto tcp = std::make_unique<TCommunication>();
            tcp->Setup("Timeout=2000");
            tcp->SetPortName(listener_->portName());
            channel_ = std::move(tcp);
            return;
        }
        auto memory = std::make_unique<FakePrinterChannel>();
        memory->onWrite = [this](FakePrinterChannel& line, std::string_view bytes) {
            line.Answer(printer.feed(bytes));
            if (printer.lineDown()) line.hungUp = true;
        };
        memory->onOpen = [this](FakePrinterChannel&) { printer.lineUp(); };
        channel_ = std::move(memory);
    }
    ~PrinterLine() {
        printer.detach();
        if (pty_) ::unsetenv("TARQ_PORTS");
    }
    PrinterLine(const PrinterLine&) = delete;
    PrinterLine& operator=(const PrinterLine&) = delete;

    std::unique_ptr<TPrinterChannel> TakeChannel() { return std::move(channel_); }

    fpsim::VirtualPrinter printer;

private:
    // The line went away: the port name now leads to a new terminal, as a USB adapter put back
    // comes up under its old name; the old one is closed, so the host sees the hang-up.
    int NewTerminal() {
        auto fresh = std::make_unique<fpsim::PseudoTerminal>();
        ::setenv("TARQ_PORTS", (kPort + "=" + fresh->portPath()).c_str(), 1);
        pty_ = std::move(fresh);
        return pty_->printerFd();
    }

    inline static const std::string kPort = "COM9";
    std::unique_ptr<fpsim::PseudoTerminal> pty_;
    std::unique_ptr<fpsim::TcpListener> listener_;
    std::unique_ptr<TPrinterChannel> channel_;
};

}  // namespace tarq::test
