// A receipt through the print service (HTTP, JSON, the printer's work queue) against the same
// receipt run the way `tarqfp run` runs it (the request runner on the control in this process),
// each on its own virtual printer of the same model, alternating in the same run
// (ratio = service / direct). The arguments are the line speed the printer answers at (0: at
// once, 9600 as on a serial cable) and the milliseconds it takes over each command (a real
// printer's mechanism takes tens).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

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

using tarq::bench::kRates;
using tarq::bench::kReceipt;

struct Line {
    Line(unsigned baud, int delayMs) {
        fpsim::VirtualPrinterOptions options;
        options.model = fpsim::findModel("DRUVEX PL 1.0");
        printer = std::make_unique<fpsim::VirtualPrinter>(options);
        printer->faults().setDelay(std::chrono::milliseconds(delayMs));
        printer->attach(pty.printerFd(), baud);
    }
    ~Line() { printer->detach(); }
    fpsim::PseudoTerminal pty;
    std::unique_ptr<fpsim::VirtualPrinter> printer;
};

bool AllTrue(const Json& results) {
    for (const auto& r : results)
        if (r.value("hresult", -1) != 0 || r.value("result", true) != true) return false;
    return true;
}

// The service with one printer, in this process, on a port of its own choosing.
class Service {
public:
    explicit Service(const std::string& portName) {
        dir_ = fs::temp_directory_path() / ("bench_tarqfpd_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        tarq::tarqfpd::ServiceConfig config;
        config.port = 0;
        config.printers = {{"front", "DRUVEX PL 1.0", portName, "Speed=115200;Timeout=2000"}};
        token_ = tarq::tarqfpd::LoadOrCreateToken(dir_ / "token");
        journal_ = std::make_unique<tarq::tarqfpd::DocumentJournal>(dir_ / "journal");
        service_ = std::make_unique<tarq::tarqfpd::HttpService>(config, token_, *journal_, log_);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", service_->Bind());
        client_->set_keep_alive(true);
        client_->set_tcp_nodelay(true);  // as curl and browsers do; head and body are two sends
        thread_ = std::thread([this] { service_->Run(); });
    }
    ~Service() {
        service_->Stop();
        thread_.join();
        service_.reset();
        journal_.reset();
        fs::remove_all(dir_);
    }
    // Seconds for one list, or -1 when a request failed.
    double Post(const Json& list) {
        const auto t0 = Clock::now();
        const auto r =
            client_->Post("/printers/front/requests", {{"Authorization", "Bearer " + token_}},
                          list.dump(), "application/json");
        if (!r || r->status != 200 || !AllTrue(Json::parse(r->body))) return -1;
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }

private:
    fs::path dir_;
    std::string token_;
    tarq::tarqfpd::ServiceLog log_{nullptr};
    std::unique_ptr<tarq::tarqfpd::DocumentJournal> journal_;
    std::unique_ptr<tarq::tarqfpd::HttpService> service_;
    std::unique_ptr<httplib::Client> client_;
    std::thread thread_;
};

// What `tarqfp run` does with each line: one request runner on one control.
class Direct {
public:
    explicit Direct(const std::string& portName) : runner_(tarq::TTarqFiscalPrinter::Create()) {
        for (const char* line :
             {R"({"set":"PrinterDriver","value":"DRUVEX PL 1.0"})",
              R"({"set":"PortConfigString","value":"Speed=115200;Timeout=2000"})"})
            runner_.RunLine(line);
        runner_.RunLine(Json{{"set", "PortName"}, {"value", portName}}.dump());
        runner_.RunLine(R"({"set":"Active","value":true})");
    }
    double Run(const Json& list) {
        const auto t0 = Clock::now();
        Json results = Json::array();
        for (const auto& request : list)
            results.push_back(Json::parse(runner_.RunLine(request.dump())));
        if (!AllTrue(results)) return -1;
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }

private:
    tarq::json_face::ScriptRunner runner_;
};

void Receipt(benchmark::State& state) {
    const auto baud = static_cast<unsigned>(state.range(0));
    const auto delay = static_cast<int>(state.range(1));
    Line serviceLine(baud, delay), directLine(baud, delay);
    setenv("TARQ_PORTS",
           ("COM11=" + serviceLine.pty.portPath() + ";COM12=" + directLine.pty.portPath()).c_str(),
           1);
    Service service("COM11");
    Direct direct("COM12");
    if (service.Post(Json::array({kRates})) < 0)
        return state.SkipWithError("the service cannot program the tax rates");
    if (direct.Run(Json::array({kRates})) < 0)
        return state.SkipWithError("cannot program the tax rates directly");
    double serviceTime = 0, directTime = 0;
    for (auto _ : state) {
        const double s = service.Post(kReceipt);
        const double d = direct.Run(kReceipt);
        if (s < 0 || d < 0) return state.SkipWithError("a receipt failed");
        serviceTime += s;
        directTime += d;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["service_ms"] = 1e3 * serviceTime / n;
    state.counters["direct_ms"] = 1e3 * directTime / n;
    state.counters["receipts_per_s"] = n / serviceTime;
    state.counters["ratio"] = serviceTime / directTime;
}
BENCHMARK(Receipt)->Args({0, 0})->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(Receipt)->Args({9600, 0})->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(Receipt)->Args({9600, 20})->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
