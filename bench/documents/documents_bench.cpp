// Loading a receipt file of 299 lines (the most a receipt holds, five cells each) against reading
// the same file's bytes whole with one plain read, measured in the same run
// (ratio = load / read).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "service/documents/document_files.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace tarq::documents;

// Writes one receipt file into a fresh scratch folder, then, in each of 30 iterations, times a
// plain whole-file read of it and a full load through loadReceiptFile, keeping the two sums apart.
// The read runs first in each iteration, and both sums are reported as microseconds per iteration
// and as their ratio before the folder is removed.
std::string writeReceipt(const std::string& folder) {
    ReceiptDocument receipt;
    // Rows start at 1, so row 0 is never set.
    for (int row = 1; row < LineGrid::kRows; ++row) {
        receipt.lines.setCell(row, 0, "Towar numer " + std::to_string(row) + " żółć");
        receipt.lines.setCell(row, 1, std::to_string(row % 7 + 1));
        // One letter cycling with the row: row 9 gives 9 % 7 = 2, so "C".
        receipt.lines.setCell(row, 2, std::string(1, "ABCDEFG"[row % 7]));
        // Row 13 gives "1" + "3" + ".99", so "13.99".
        receipt.lines.setCell(row, 3, "1" + std::to_string(row % 10) + ".99");
        // Every third row gets "10%"; the others get an empty cell.
        receipt.lines.setCell(row, 4, row % 3 == 0 ? "10%" : "");
    }
    receipt.footer = {"Dziękujemy", "Zapraszamy ponownie"};
    const std::string path = folder + "/receipt.par";
    saveReceiptFile(receipt, DocumentSettings{}, path);
    return path;
}

double plainRead(const std::string& path) {
    const auto t0 = Clock::now();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string bytes;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    // Keeps the read from being optimised away.
    benchmark::DoNotOptimize(bytes);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void LoadReceipt299Lines(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "tarq-bench-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in the string's own buffer, so folder then holds the created
    // name.
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string path = writeReceipt(folder);
    double loadTime = 0, readTime = 0;
    for (auto _ : state) {
        readTime += plainRead(path);
        const auto t0 = Clock::now();
        // The settings are built inside the timed span, so their cost counts as load time.
        DocumentSettings settings;
        const ReceiptDocument receipt = loadReceiptFile(path, 0, settings);
        benchmark::DoNotOptimize(receipt.lines.lineCount());
        loadTime += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["load_us"] = loadTime / n * 1e6;
    state.counters["read_us"] = readTime / n * 1e6;
    // A ratio above 1 means loading takes longer than the plain read.
    state.counters["ratio"] = loadTime / readTime;
    std::filesystem::remove_all(folder);
}
BENCHMARK(LoadReceipt299Lines)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
