#pragma once
// The virtual fiscal printer as a whole, for tests in the same process and for the program:
// the printer logic, its wire session, paper roll, frame log and faults, and, once attached,
// a thread serving a pseudo-terminal, a TCP port or a byte pipe.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

#include "tools/fpsim/faults.h"
#include "tools/fpsim/frame_log.h"
#include "tools/fpsim/model_registry.h"
#include "tools/fpsim/paper_roll.h"
#include "tools/fpsim/port_runner.h"
#include "tools/fpsim/printer_engine.h"
#include "tools/fpsim/wire_session.h"

namespace tarq::fpsim {

struct VirtualPrinterOptions {
    const PrinterModel* model = &models().front();
    std::ostream* roll = nullptr;  // where the paper roll goes as it prints (kept in memory too)
    std::ostream* log = nullptr;   // where the frame log goes
    PrinterClock::Source clock = localNow;
};

class VirtualPrinter {
public:
    explicit VirtualPrinter(VirtualPrinterOptions options = {});
    ~VirtualPrinter();

    // One exchange without a thread: the host's bytes in, the printer's answer out.
    std::string feed(std::string_view bytes);

    // Gives the printer a new line after its line went away (the old one is closed) and
    // returns the descriptor to serve; called on the serving thread.
    using Rewire = std::function<int()>;

    // Serves the descriptor on a thread until detach() or destruction. baud 0: no pacing.
    // Without `rewire` a line that goes away stays down until lineUp().
    void attach(int fd, unsigned baud = 0, Rewire rewire = {});
    // Serves the connections a listening TCP socket takes, one at a time; a line dropped by a
    // fault closes the connection and the printer waits for the host to connect again.
    void attachListener(int listenFd, unsigned baud = 0);

    // The line went away after a HangUp or Restart fault; lineUp() once the host reopened it.
    bool lineDown() const {
        std::lock_guard lock(mutex_);
        return session_.lineDown();
    }
    void lineUp() {
        std::lock_guard lock(mutex_);
        session_.lineUp();
    }
    void detach();

    // Sends bytes unasked, as a printer announcing a power-off (CAN) does: at once on the
    // attached line, else ahead of the next answer of feed().
    void notify(std::string_view bytes);

    Faults& faults() { return faults_; }
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return session_.requests();
    }
    std::string roll() const { return roll_.text(); }

    // Runs `f` on the printer while no command is being handled.
    template <class F>
    auto withPrinter(F&& f) {
        std::lock_guard lock(mutex_);
        return f(printer_);
    }

private:
    void pause(std::chrono::milliseconds delay);

    mutable std::mutex mutex_;
    PaperRoll roll_;
    FrameLog log_;
    Faults faults_;
    PrinterEngine printer_;
    WireSession session_;
    std::unique_ptr<PortRunner> runner_;
    std::string unsolicited_;  // notifications waiting for feed() when no line is attached
};

}  // namespace tarq::fpsim
