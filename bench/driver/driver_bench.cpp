// The host's own cost of one sold item: CPU time of ReceiptItem through a DRUVEX PL 1.0 driver to
// a line in this process that answers at once, against the CPU time of writing the same frames
// and reading the same answers on that line directly (ratio = driver / plain). No device and no
// kernel are in the path, so what is left is what the driver does around the bytes.
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>
#include <string_view>
#include <vector>

#include "driverlib/drivers/druvex_pl_printer.h"
#include "driverlib/link/printer_channel.h"

using tarq::serial::TLumoCommStatus;
using tarq::serial::csOk;

namespace {

using namespace tarq;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A printer that takes every frame and answers each ENQ poll with "fiscal, command done,
// receipt open, last receipt done"; it keeps the frames written while `recording`.
class AnsweringLine : public TPrinterChannel {
public:
    std::vector<std::string> frames;
    bool recording = false;

    bool IsOpen() const override { return true; }
    void SetOpen(bool) override {}
    bool Open(const std::string&) override { return true; }
    bool Close() override { return true; }
    bool Reset() override { return true; }
    bool Setup(const std::string&) override { return true; }
    bool Write(std::string_view bytes) override {
        if (recording) frames.emplace_back(bytes);
        if (bytes.size() == 1 && bytes[0] == '\x05') input_ += '\x6F';
        return true;
    }
    bool Read(std::string& out, int count, const std::string&) override {
        if (input_.size() < static_cast<std::size_t>(count) || count <= 0) return false;
        out.assign(input_, 0, static_cast<std::size_t>(count));
        input_.erase(0, static_cast<std::size_t>(count));
        return true;
    }
    bool PurgeInput() override { return true; }
    bool TakeWaiting(std::string& out, int) override {
        out.swap(input_);
        input_.clear();
        return true;
    }
    TLumoCommStatus LastStatus() const override { return csOk; }
    std::string GetPortName() const override { return "COM1"; }
    void SetPortName(const std::string&) override {}
    int GetTimeout() const override { return 500; }
    void SetReadTimeout(int) override {}
    void SetWriteTimeout(int) override {}
    bool TraceEnabled() const override { return false; }
    void SetTraceEnabled(bool) override {}
    std::string TraceFolder() const override { return {}; }
    void SetTraceFolder(const std::string&) override {}

private:
    std::string input_;
};

bool sellOne(TTarqDruvexPLPrinterDM& driver) {
    return driver.ReceiptItem("Chleb żytni", "A", Currency::fromDouble(3.5), 2, "szt",
                              Currency::fromDouble(7), Currency(), 0);
}

void ItemHostCost(benchmark::State& state) {
    auto owned = std::make_unique<AnsweringLine>();
    AnsweringLine& line = *owned;
    TTarqDruvexPLPrinterDM driver(std::move(owned));
    if (!driver.OpenReceipt()) {
        state.SkipWithError("the receipt did not open");
        return;
    }
    // The frames and polls of one item, as the plain side writes them.
    line.recording = true;
    if (!sellOne(driver)) {
        state.SkipWithError("the item was not sold");
        return;
    }
    line.recording = false;
    const std::vector<std::string> frames = line.frames;

    // Items in blocks, so that reading the CPU clock costs little beside them.
    constexpr int kBlock = 100;
    double driverCpu = 0, plainCpu = 0;
    for (auto _ : state) {
        double t0 = cpuSeconds();
        for (int item = 0; item < kBlock; ++item) {
            for (const auto& frame : frames) {
                line.Write(frame);
                std::string answer;
                if (frame == "\x05") line.Read(answer, 1, {});
                benchmark::DoNotOptimize(answer);
            }
        }
        plainCpu += cpuSeconds() - t0;
        t0 = cpuSeconds();
        for (int item = 0; item < kBlock; ++item) {
            if (!sellOne(driver)) {
                state.SkipWithError("the item was not sold");
                return;
            }
        }
        driverCpu += cpuSeconds() - t0;
    }
    const auto n = static_cast<double>(state.iterations()) * kBlock;
    state.counters["driver_us"] = driverCpu / n * 1e6;
    state.counters["plain_us"] = plainCpu / n * 1e6;
    state.counters["ratio"] = driverCpu / plainCpu;
}
BENCHMARK(ItemHostCost)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
