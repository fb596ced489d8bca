/*
 * These tests cover port discovery. Names such as COM21 are mapped to paths through TARQ_PORTS,
 * and XDG_CONFIG_HOME points at a private temp directory so that no other port map file is read. A
 * VirtualLine runs a simulated printer of one model on a pseudo-terminal, so discovery can find a
 * real answer there. discover returns one JSON line per port, and ByPort indexes those lines by
 * their "port" field. The C form, tarqfp_discover, is checked for how it fills a short buffer and
 * reports the needed size, and for its error codes on bad arguments.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "serial/lumo_comm_device.h"
#include "tarqfp/tarqfp.hpp"
#include "tools/fpsim/model_registry.h"
#include "tools/fpsim/transports.h"
#include "tools/fpsim/virtual_printer.h"

using tarq::serial::TLumoCommDevice;

namespace tarq {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A virtual printer of one model on a pseudo-terminal.
struct VirtualLine {
    explicit VirtualLine(const char* model)
        : printer([&] {
              fpsim::VirtualPrinterOptions options;
              options.model = fpsim::findModel(model);
              return options;
          }()) {
        printer.attach(pty.printerFd());
    }
    // The printer detaches before the members are destroyed, the printer first and pty after it.
    ~VirtualLine() { printer.detach(); }
    fpsim::PseudoTerminal pty;
    fpsim::VirtualPrinter printer;
};

// Ports by name, from JSON lines.
std::map<std::string, json> ByPort(const std::vector<std::string>& lines) {
    std::map<std::string, json> found;
    for (const auto& line : lines) {
        const auto port = json::parse(line);
        // If a port appears twice, its last line wins.
        found[port.at("port")] = port;
    }
    return found;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    // Only text ending in '\n' becomes a line, and any trailing piece without a newline is
    // dropped.
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

class DiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps parallel test runs from sharing a directory.
        dir = fs::temp_directory_path() / ("discovery_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // This regular file is mapped as a port, so discovery must call it not a terminal line.
        std::ofstream(dir / "plain-file") << "not a line";
        ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);  // no port map file but the test's
    }
    void TearDown() override {
        ::unsetenv("TARQ_PORTS");
        ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(dir);
    }
    void MapPorts(const std::string& map) { ::setenv("TARQ_PORTS", map.c_str(), 1); }

    fs::path dir;
};

TEST_F(DiscoveryTest, EachPortIsNamedWithWhatAnswersOnIt) {
    VirtualLine pl{"DRUVEX PL 1.0"}, ro{"XT9k RO 1.0"};
    fpsim::PseudoTerminal silent, held;
    // The seven mappings are two printers, a silent line, a held line, a missing path, a plain
    // file and a path with a byte that is not valid UTF-8.
    MapPorts("COM21=" + pl.pty.portPath() + ";COM22=" + ro.pty.portPath() +
             ";COM23=" + silent.portPath() + ";COM24=" + held.portPath() + ";COM25=" +
             (dir / "no-such-line").string() + ";COM26=" + (dir / "plain-file").string() +
             ";COM27=" + (dir / "no-utf8-\xff").string());
    // Another program has COM24 open, as the drivers open their ports.
    TLumoCommDevice other;
    // Opening COM24 here keeps it held while discovery runs.
    other.SetPortName("COM24");
    other.SetActive(true);
    ASSERT_TRUE(other.Active());

    auto found = ByPort(tarqfp::discover(TARQFP_DISCOVER_MAPPED_ONLY));
    const struct {
        const char* port;
        const char* state;
        const char* model;  // for a printer, else the reason
    } expected[] = {
        {"COM21", "printer", "DRUVEX PL 1.0"},
        {"COM22", "printer", "XT9k RO 1.0"},
        {"COM23", "silent", nullptr},
        {"COM24", "in use", "held by another program"},
        {"COM25", "unusable", "No such file or directory"},
        {"COM26", "unusable", "not a terminal line"},
        {"COM27", "unusable", "No such file or directory"},  // listed all the same
    };
    // Each mapped port yields exactly one entry, including the port whose path is not valid UTF-8.
    EXPECT_EQ(found.size(), std::size(expected));
    for (const auto& e : expected) {
        ASSERT_TRUE(found.count(e.port)) << e.port;
        const json& port = found[e.port];
        EXPECT_EQ(port["state"], e.state) << port;
        if (std::string(e.state) == "printer") {
            EXPECT_EQ(port["model"], e.model) << port;
            EXPECT_EQ(port["speed"], 9600) << port;
            // For a printer, the model equals device and version joined by a space, and the speed
            // found is 9600.
            EXPECT_EQ(port["device"].get<std::string>() + " " + port["version"].get<std::string>(),
                      e.model);
        } else if (e.model) {
            EXPECT_EQ(port["reason"], e.model) << port;
        } else {
            // A silent line is reported with no reason field at all.
            EXPECT_FALSE(port.contains("reason")) << port;
        }
    }
    EXPECT_EQ(found["COM21"]["path"], pl.pty.portPath());
    // The probed printers printed nothing; the line in use is still its holder's.
    EXPECT_EQ(pl.printer.roll(), "");
    EXPECT_TRUE(other.Active());
}

// The caller's buffer gets whole lines only, and the size the whole list needs.
TEST_F(DiscoveryTest, ShortBufferGetsWholeLinesAndTheSizeNeeded) {
    VirtualLine first{"DRUVEX PL 1.0"}, second{"DRUVEX PL 1.0"};
    MapPorts("COM21=" + first.pty.portPath() + ";COM22=" + second.pty.portPath());

    size_t needed = 0;
    // A null buffer of size 0 asks only for the size: the call reports too small, records it as
    // the last error and sets needed.
    ASSERT_EQ(tarqfp_discover(TARQFP_DISCOVER_MAPPED_ONLY, nullptr, 0, &needed),
              TARQFP_E_BUFFER_TOO_SMALL);
    EXPECT_EQ(tarqfp_error_code(), TARQFP_E_BUFFER_TOO_SMALL);
    // needed counts the terminating NUL, so a buffer of exactly that size succeeds.
    std::string whole(needed, 'x');
    ASSERT_EQ(tarqfp_discover(TARQFP_DISCOVER_MAPPED_ONLY, whole.data(), whole.size(), &needed), 0);
    EXPECT_EQ(needed, whole.size());
    whole.pop_back();  // the NUL
    const auto lines = Lines(whole);
    ASSERT_EQ(lines.size(), 2u);
    // Each of the two lines ends with '\n', which accounts for the added 2.
    ASSERT_EQ(whole.size(), lines[0].size() + lines[1].size() + 2);

    // One byte short of the whole list; the first line with its NUL just fitting and one short.
    const struct {
        size_t size;
        std::string kept;
    } cases[] = {{whole.size(), lines[0] + '\n'},
                 {lines[0].size() + 2, lines[0] + '\n'},
                 {lines[0].size() + 1, ""},
                 {1, ""}};
    for (const auto& c : cases) {
        std::vector<char> buffer(c.size, 'x');
        EXPECT_EQ(
            tarqfp_discover(TARQFP_DISCOVER_MAPPED_ONLY, buffer.data(), buffer.size(), &needed),
            TARQFP_E_BUFFER_TOO_SMALL)
            << c.size;
        // needed always gives the full list's size, whatever buffer size was tried.
        EXPECT_EQ(needed, whole.size() + 1) << c.size;
        // Even a buffer that is too small ends with a NUL after the last whole line it holds, so a
        // one-byte buffer reads as empty.
        EXPECT_EQ(std::string(buffer.data()), c.kept) << c.size;
    }
}

TEST_F(DiscoveryTest, BadArgumentsAreRefusedWithTheirCodes) {
    char buffer[16];
    size_t needed = 99;
    // A null buffer with a non-zero size is refused, and needed is reset from 99 to 0.
    EXPECT_EQ(tarqfp_discover(TARQFP_DISCOVER_MAPPED_ONLY, nullptr, 16, &needed),
              static_cast<int32_t>(0x80004003));  // E_POINTER
    EXPECT_EQ(needed, 0u);
    // The unknown flag 0x80 is refused even though needed is null, and the description names the
    // flags.
    EXPECT_EQ(tarqfp_discover(0x80, buffer, sizeof buffer, nullptr),
              static_cast<int32_t>(0x80070057));  // E_INVALIDARG
    EXPECT_STREQ(tarqfp_error_description(), "Unknown discovery flags.");
}

}  // namespace
}  // namespace tarq
