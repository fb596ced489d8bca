#pragma once
// The daemon's HTTP face: authentication, CORS, limits and the routes, over one PrinterSession
// and one work queue per configured printer.
#include <atomic>
#include <map>
#include <mutex>
#include <memory>
#include <string>

#include "tools/tarqfpd/printer_session.h"
#include "tools/tarqfpd/work_queue.h"

namespace httplib {
class Server;
}

namespace tarq::tarqfpd {

class HttpService {
public:
    HttpService(ServiceConfig config, std::string token, DocumentJournal& journal, ServiceLog& log,
                StageObserver observer = {});
    ~HttpService();

    // Binds to the configured address and port (port 0: any free one); throws on failure.
    int Bind();
    // Serves until Stop().
    void Run();
    void Stop();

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

    ServiceConfig config_;
    std::string token_;
    ServiceLog& log_;
    std::map<std::string, std::unique_ptr<Printer>> printers_;
    std::unique_ptr<httplib::Server> server_;
    std::mutex runMutex_;
    std::mutex discoverMutex_;
    bool stopRequested_ = false;
    bool runStarted_ = false;
    std::atomic<bool> runEnded_{false};
};

}  // namespace tarq::tarqfpd
