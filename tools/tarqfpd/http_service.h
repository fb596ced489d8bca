#pragma once
// The daemon's HTTP face: authentication, CORS, limits and the routes, over one PrinterSession
// and one work queue per configured printer.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/tarqfpd/printer_session.h"
#include "tools/tarqfpd/work_queue.h"

namespace tarq::tarqfpd {

class GuardedServer;

// The request latency histogram of /metrics: counts of requests at most each bound long.
class LatencyHistogram {
public:
    static constexpr std::array<double, 10> kBounds = {0.005, 0.01, 0.025, 0.05, 0.1,
                                                       0.25,  0.5,  1,     2.5,  10};
    void Add(double seconds);
    std::string Text(const std::string& name) const;

private:
    std::array<std::atomic<long>, kBounds.size() + 1> counts_{};
    std::atomic<long> microseconds_{0};
};

class HttpService {
public:
    HttpService(ServiceConfig config, std::string token, DocumentJournal& journal, ServiceLog& log,
                StageObserver observer = {});
    ~HttpService();

    // Binds to the configured address and port (port 0: any free one); throws on failure.
    int Bind();
    // Starts the printers' threads, settles what the journal left unfinished and serves until
    // Stop().
    void Run();
    void Stop();

    // The routes served, as "GET /printers/{name}/status".
    static std::vector<std::string> RouteNames();

private:
    struct Printer {
        Printer(PrinterConfig config, DocumentJournal& journal, ServiceLog& log,
                const StageObserver& observer, std::size_t queue)
            : session(std::move(config), journal, log, observer), queue(queue) {}
        PrinterSession session;
        WorkQueue<Reply> queue;  // after the session: stops before it goes
    };
    void Routes();
    Printer* Find(const std::string& name);
    bool HostAllowed(const std::string& host) const;
    std::string Metrics() const;

    ServiceConfig config_;
    std::string token_;
    DocumentJournal& journal_;
    ServiceLog& log_;
    StageObserver observer_;
    std::map<std::string, std::unique_ptr<Printer>> printers_;  // made by Run()
    std::unique_ptr<GuardedServer> server_;
    int boundPort_ = 0;
    std::mutex runMutex_;
    std::mutex discoverMutex_;
    bool stopRequested_ = false;
    LatencyHistogram latency_;
};

}  // namespace tarq::tarqfpd
