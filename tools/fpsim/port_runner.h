#pragma once
// A thread that serves one file descriptor once started: waits in poll() for the host's bytes, hands them to
// the printer and writes the answer, at the pace of the emulated baud rate when one is set. A
// runner on a listening socket serves one connection at a time: when the host goes away it
// takes the next one.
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
    struct Listening {
        int fd;
    };
    PortRunner(Listening listener, Handler handler, unsigned baud);
    ~PortRunner();
    PortRunner(const PortRunner&) = delete;
    PortRunner& operator=(const PortRunner&) = delete;

    // Starts serving on the runner's own thread; nothing once started or stopped.
    void start();
    void stop();
    // Writes bytes the printer sends unasked (a notification) between answers.
    bool send(std::string_view bytes);
    // Serves `fd` from now on; called from the handler, on the runner's own thread, when the
    // line it served went away and a new one took its place.
    void replaceFd(int fd);
    // Closes the connection of a listening runner, which then waits for the next one; called from
    // the handler, on the runner's own thread.
    void hangUp();
    // Sleeps until the time passes or the runner stops; false when stopped.
    bool sleepFor(std::chrono::nanoseconds duration);

private:
    void run();
    // Waits for the next connection of a listening runner; false when stopped.
    bool acceptNext();
    bool writePaced(std::string_view bytes);
    bool waitWritable();

    int fd_;
    int listenFd_ = -1;  // the connection in fd_ (-1 while none) is the runner's own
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
