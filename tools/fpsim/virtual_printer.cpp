#include "tools/fpsim/virtual_printer.h"

#include <thread>

namespace tarq::fpsim {

VirtualPrinter::VirtualPrinter(VirtualPrinterOptions options)
    : roll_(options.roll, options.model->mazoviaTexts),
      log_(options.log),
      printer_(*options.model, roll_, std::move(options.clock)),
      session_(printer_, faults_, log_, [this](std::chrono::milliseconds d) { pause(d); }) {}

VirtualPrinter::~VirtualPrinter() {
    detach();
}

std::string VirtualPrinter::feed(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    std::string out = std::move(unsolicited_);
    unsolicited_.clear();
    return out + session_.feed(bytes);
}

void VirtualPrinter::notify(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    if (runner_)
        runner_->send(bytes);
    else
        unsolicited_ += bytes;
}

// runner_ changes only under the lock that feed() holds, because pause() reads it from the
// serving thread: the new thread's first feed() waits until the pointer is in place.
void VirtualPrinter::attach(int fd, unsigned baud, Rewire rewire) {
    detach();
    std::lock_guard lock(mutex_);
    auto serve = [this, rewire = std::move(rewire)](std::string_view bytes) {
        auto answer = feed(bytes);
        if (rewire && lineDown()) {
            runner_->replaceFd(rewire());
            lineUp();
        }
        return answer;
    };
    runner_ = std::make_unique<PortRunner>(fd, std::move(serve), baud);
    runner_->start();
}

void VirtualPrinter::attachListener(int listenFd, unsigned baud) {
    detach();
    std::lock_guard lock(mutex_);
    auto serve = [this](std::string_view bytes) {
        auto answer = feed(bytes);
        if (lineDown()) {
            runner_->hangUp();
            lineUp();
        }
        return answer;
    };
    runner_ = std::make_unique<PortRunner>(PortRunner::Listening{listenFd}, std::move(serve), baud);
    runner_->start();
}

void VirtualPrinter::detach() {
    if (!runner_) return;
    runner_->stop();  // joins without the lock: the thread may be waiting for it in feed()
    std::lock_guard lock(mutex_);
    runner_.reset();
}

// A slow printer: on a thread the wait ends early when the runner stops.
void VirtualPrinter::pause(std::chrono::milliseconds delay) {
    if (runner_)
        runner_->sleepFor(delay);
    else
        std::this_thread::sleep_for(delay);
}

}  // namespace tarq::fpsim
