#pragma once
// A thread that serves one file descriptor: waits in poll() for the host's bytes, hands them to
// the printer and writes the answer, at the pace of the emulated baud rate when one is set.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace tarq::fpsim {

class PortRunner {
public:
    using Handler = std::function<std::string(std::string_view)>;

    // baud 0 writes at once; otherwise each byte takes ten bit times.
    PortRunner(int fd, Handler handler, unsigned baud);
    ~PortRunner();
    PortRunner(const PortRunner&) = delete;
    PortRunner& operator=(const PortRunner&) = delete;

    void stop();
    // Writes bytes the printer sends unasked (a notification) between answers.
    bool send(std::string_view bytes);
    // Serves `fd` from now on; called from the handler, on the runner's own thread, when the
    // line it served went away and a new one took its place.
    void replaceFd(int fd);
    // Sleeps until the time passes or the runner stops; false when stopped.
    bool sleepFor(std::chrono::nanoseconds duration);

private:
    void run();
    bool writePaced(std::string_view bytes);
    bool waitWritable();

    int fd_;
    Handler handler_;
    unsigned baud_;
    int wake_[2] = {-1, -1};
    std::mutex mutex_;
    std::mutex writing_;  // an answer and a notification never interleave
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tarq::fpsim
