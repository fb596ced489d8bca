/*
 * Checks how port names typed by users are parsed and mapped to device paths. A name is trimmed
 * and case-folded and must be COM or LPT with a number; COM0, COM123, other prefixes and trailing
 * characters are refused. A parsed name resolves through the TARQ_PORTS variable first, then a
 * ports file under XDG_CONFIG_HOME, then a default path.
 */
#include "serial/port_names.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace tarq::serial {
namespace {

TEST(PortNames, ValidatesAsUsersTypeThem) {
    struct Case {
        const char* text;
        const char* name;  // nullptr: invalid
        bool serial;
        int number;
    };
    const Case cases[] = {
        {"com3 ", "COM3", true, 3}, {" LPT1", "LPT1", false, 1}, {"COM12", "COM12", true, 12},
        {"COM0", nullptr, 0, 0},    {"COMX", nullptr, 0, 0},     {"PRN", nullptr, 0, 0},
        {"COM", nullptr, 0, 0},     {"COM123", nullptr, 0, 0},   {"COM-1", nullptr, 0, 0},
        {"AUX1", nullptr, 0, 0},    {"", nullptr, 0, 0},         {"COM1x", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto port = parsePortName(c.text);
        // Invalid cases have a null name, and for those the other fields are not checked.
        ASSERT_EQ(port.has_value(), c.name != nullptr);
        if (!port) continue;
        EXPECT_EQ(port->name, c.name);
        EXPECT_EQ(port->serial, c.serial);
        EXPECT_EQ(port->number, c.number);
    }
}

TEST(PortNames, ResolvesEnvironmentThenFileThenDefault) {
    // The directory is named after the process id so concurrent runs use separate map files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("tarq-ports-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "tarq");
    // The file accepts comment and blank lines, spaces around "=", lower-case names and CR LF line
    // ends.
    std::ofstream(dir / "tarq" / "ports") << "# test map\n\ncom2 = /dev/from-file2\r\n"
                                          << "COM3=/dev/from-file3\nLPT2=/dev/usb/lp9\n";
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    ::setenv("TARQ_PORTS", "COM3=/dev/from-env3; lpt1=/dev/usb/lp0", 1);

    // COM3 appears in both maps, and the environment's entry wins.
    EXPECT_EQ(resolvePortPath(*parsePortName("COM3")), "/dev/from-env3");
    EXPECT_EQ(resolvePortPath(*parsePortName("LPT1")), "/dev/usb/lp0");
    EXPECT_EQ(resolvePortPath(*parsePortName("COM2")), "/dev/from-file2");
    EXPECT_EQ(resolvePortPath(*parsePortName("LPT2")), "/dev/usb/lp9");
    // Names mapped nowhere get defaults numbered one lower: COM1 gives /dev/ttyS0 and LPT3 gives
    // /dev/lp2.
    EXPECT_EQ(resolvePortPath(*parsePortName("COM1")), "/dev/ttyS0");
    EXPECT_EQ(resolvePortPath(*parsePortName("LPT3")), "/dev/lp2");

    ::unsetenv("TARQ_PORTS");
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarq::serial
