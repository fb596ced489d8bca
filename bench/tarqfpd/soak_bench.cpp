// The print service under a shop's load: clients posting receipts with document ids to one
// printer while another printer stays silent, each on a virtual printer on a pseudo-terminal
// served by a child process (so that the printers' paper rolls do not count in the memory
// measured), the service in this process. Prints throughput, latency (p50, p99), the process's
// memory at the start and end, and the journal after its rewrites; then receipts with ids posted
// one at a time against the same receipts run the way `tarqfp run` runs them (ratio = service /
// direct), repeated and reported as the median.
//
//   bench_tarqfpd_soak [--clients 20] [--documents 100] [--keep 1000] [--sequential 200]
//                      [--rounds 5] [--baud 115200]
//
// --documents is per client (500 for the full soak of 10,000); --keep the outcomes the journal
// keeps (its count limit); --baud the speed the virtual printers answer at (0: at once).
// A client refused with 503 waits the Retry-After it was given and sends the document again,
// as a till does.
#include <httplib.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/tarqfpd/bench_receipt.h"
#include "driverlib/control/fiscal_printer.h"
#include "tools/fpsim/transports.h"
#include "tools/fpsim/virtual_printer.h"
#include "tools/json_face/script_runner.h"
#include "tools/tarqfpd/access_token.h"
#include "tools/tarqfpd/http_service.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;
namespace fs = std::filesystem;
namespace fpsim = tarq::fpsim;
using namespace tarq::tarqfpd;

using tarq::bench::kRates;
using tarq::bench::kReceipt;
const std::string kSpeed = "Speed=115200;Timeout=1000";

// The virtual printers, served by a child process until this one closes its end of a pipe.
class Printers {
public:
    Printers(unsigned baud, std::size_t silent) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("no pipe");
        child_ = ::fork();
        if (child_ == 0) {
            ::close(fds[1]);
            std::vector<std::unique_ptr<fpsim::VirtualPrinter>> printers;
            for (std::size_t i = 0; i < ptys_.size(); ++i) {
                fpsim::VirtualPrinterOptions options;
                options.model = fpsim::findModel("DRUVEX PL 1.0");
                printers.push_back(std::make_unique<fpsim::VirtualPrinter>(options));
                printers.back()->faults().setSilent(i == silent);
                printers.back()->attach(ptys_[i].printerFd(), baud);
            }
            char byte;
            while (::read(fds[0], &byte, 1) != 0) {
            }
            for (auto& printer : printers)
                printer->detach();
            ::_exit(0);
        }
        ::close(fds[0]);
        done_ = fds[1];
    }
    ~Printers() {
        ::close(done_);
        ::waitpid(child_, nullptr, 0);
    }
    std::string Path(std::size_t i) const { return ptys_[i].portPath(); }

private:
    std::array<fpsim::PseudoTerminal, 3> ptys_;
    pid_t child_ = -1;
    int done_ = -1;
};

long RssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

struct Client {
    Client(int port, const std::string& token) : http("127.0.0.1", port), auth(token) {
        http.set_keep_alive(true);
        http.set_tcp_nodelay(true);
        http.set_read_timeout(60, 0);
    }
    // The outcome, or the status when refused; a 503 with Retry-After is sent again after the
    // wait it names, as often as it comes, and counted in `retries`.
    std::string Post(const std::string& printer, const Json& body, long* retries = nullptr) {
        for (;;) {
            const auto r =
                http.Post(("/printers/" + printer + "/requests").c_str(),
                          {{"Authorization", "Bearer " + auth}}, body.dump(), "application/json");
            if (!r) return "no answer";
            if (r->status == 503 && r->has_header("Retry-After") && retries) {
                ++*retries;
                std::this_thread::sleep_for(
                    std::chrono::seconds(std::atol(r->get_header_value("Retry-After").c_str())));
                continue;
            }
            if (r->status != 200) return std::to_string(r->status) + " " + r->body;
            const Json answer = Json::parse(r->body);
            return answer.is_object() ? answer.value("outcome", "?") : "list";
        }
    }
    httplib::Client http;
    std::string auth;
};

// What `tarqfp run` does with each line: one request runner on one control.
class Direct {
public:
    explicit Direct(const std::string& portName) : runner_(tarq::TTarqFiscalPrinter::Create()) {
        runner_.RunLine(R"({"set":"PrinterDriver","value":"DRUVEX PL 1.0"})");
        runner_.RunLine(Json{{"set", "PortConfigString"}, {"value", kSpeed}}.dump());
        runner_.RunLine(Json{{"set", "PortName"}, {"value", portName}}.dump());
        runner_.RunLine(R"({"set":"Active","value":true})");
    }
    bool Run(const Json& list) {
        bool ok = true;
        for (const auto& request : list)
            ok = ok && runner_.RunLine(request.dump()).rfind("{\"hresult\":0", 0) == 0;
        return ok;
    }

private:
    tarq::json_face::ScriptRunner runner_;
};

int Option(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int clients = Option(argc, argv, "--clients", 20);
    const int documents = Option(argc, argv, "--documents", 100);
    const int keep = Option(argc, argv, "--keep", 1000);
    const int sequential = Option(argc, argv, "--sequential", 200);

    const auto baud = static_cast<unsigned>(Option(argc, argv, "--baud", 115200));
    const int rounds = Option(argc, argv, "--rounds", 5);

    const Printers printers(baud, 1);  // before any thread: it forks
    ::setenv("TARQ_PORTS",
             ("COM11=" + printers.Path(0) + ";COM12=" + printers.Path(1) +
              ";COM13=" + printers.Path(2))
                 .c_str(),
             1);
    const fs::path dir = fs::temp_directory_path() / ("bench_soak_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ServiceConfig config;
    config.port = 0;
    config.maxQueue = static_cast<std::size_t>(clients) + 8;
    config.printers = {{"busy", "DRUVEX PL 1.0", "COM11", kSpeed},
                       {"silent", "DRUVEX PL 1.0", "COM12", kSpeed}};
    const std::string token = LoadOrCreateToken(dir / "token");
    ServiceLog log(nullptr);
    {
        DocumentJournal journal(dir / "journal", JournalLimits{std::chrono::hours(24 * 7),
                                                               static_cast<std::size_t>(keep)});
        HttpService service(config, token, journal, log);
        const int port = service.Bind();
        std::thread server([&] { service.Run(); });
        Client setup(port, token);
        if (setup.Post("busy", Json::array({kRates})) != "list") {
            std::fprintf(stderr, "the service cannot program the tax rates\n");
            return 1;
        }
        // A warm-up, so that the start's memory holds the threads and buffers of the run.
        for (int i = 0; i < 50; ++i)
            setup.Post("busy",
                       Json{{"document", "warm-" + std::to_string(i)}, {"requests", kReceipt}});
        const long rssStart = RssKb();

        std::atomic<bool> running{true};
        std::atomic<long> silentAsked{0};
        std::thread silentClient([&] {
            Client c(port, token);
            for (int i = 0; running; ++i) {
                c.Post("silent",
                       Json{{"document", "s-" + std::to_string(i)}, {"requests", kReceipt}});
                ++silentAsked;
            }
        });
        std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
        std::atomic<long> printed{0}, retried{0};
        std::mutex otherMutex;
        std::map<std::string, long> other;  // answers but "printed", by text
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                Client client(port, token);
                long retries = 0;
                for (int d = 0; d < documents; ++d) {
                    const Json body{{"document", std::to_string(c) + "-" + std::to_string(d)},
                                    {"requests", kReceipt}};
                    const auto t0 = Clock::now();
                    const std::string outcome = client.Post("busy", body, &retries);
                    latencies[static_cast<std::size_t>(c)].push_back(
                        std::chrono::duration<double>(Clock::now() - t0).count());
                    if (outcome == "printed") {
                        ++printed;
                    } else {
                        std::lock_guard lock(otherMutex);
                        ++other[outcome];
                    }
                }
                retried += retries;
            });
        for (auto& t : threads)
            t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        running = false;
        silentClient.join();
        const long rssEnd = RssKb();
        std::vector<double> all;
        for (const auto& l : latencies)
            all.insert(all.end(), l.begin(), l.end());
        std::printf("soak: %d clients x %d documents on one printer, one silent printer beside\n",
                    clients, documents);
        std::printf("  printed %ld; %.1f documents/s; p50 %.2f ms, p99 %.2f ms\n", printed.load(),
                    static_cast<double>(all.size()) / seconds, 1e3 * Percentile(all, 0.5),
                    1e3 * Percentile(all, 0.99));
        std::printf("  503 with Retry-After, sent again: %ld\n", retried.load());
        for (const auto& [answer, count] : other)
            std::printf("  answered otherwise, %ld times: %s\n", count, answer.c_str());
        std::printf("  silent printer: %ld documents asked meanwhile\n", silentAsked.load());
        std::printf("  RSS %ld kB at the start, %ld kB at the end\n", rssStart, rssEnd);
        std::printf("  journal: %zu documents, %llu bytes (keeps %d outcomes)\n", journal.size(),
                    static_cast<unsigned long long>(journal.fileBytes()), keep);

        // One client, receipts with ids one at a time, against the direct run, alternating;
        // the ratio of each round, and their median.
        Direct runner("COM13");
        runner.Run(Json::array({kRates}));
        Client one(port, token);
        std::vector<double> ratios;
        int n = 0;
        for (int round = 0; round < rounds; ++round) {
            double serviceTime = 0, directTime = 0;
            for (int i = 0; i < sequential; ++i, ++n) {
                auto t0 = Clock::now();
                if (one.Post("busy", Json{{"document", "seq-" + std::to_string(n)},
                                          {"requests", kReceipt}}) != "printed") {
                    std::fprintf(stderr, "a receipt through the service failed\n");
                    return 1;
                }
                serviceTime += std::chrono::duration<double>(Clock::now() - t0).count();
                t0 = Clock::now();
                if (!runner.Run(kReceipt)) {
                    std::fprintf(stderr, "a receipt run directly failed\n");
                    return 1;
                }
                directTime += std::chrono::duration<double>(Clock::now() - t0).count();
            }
            ratios.push_back(serviceTime / directTime);
            std::printf("receipts with ids: service %.2f ms, direct %.2f ms, ratio %.2f\n",
                        1e3 * serviceTime / sequential, 1e3 * directTime / sequential,
                        ratios.back());
        }
        std::printf("ratio, median of %d rounds: %.2f (target 1.3); RSS now %ld kB\n", rounds,
                    Percentile(ratios, 0.5), RssKb());
        service.Stop();
        server.join();
    }
    fs::remove_all(dir);
    return 0;
}
