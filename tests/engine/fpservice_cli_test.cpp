// fpservice without a display, run as a program against the virtual printer.
#include <filesystem>

#include "service/engine/engine_settings.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/program_run.h"

namespace tarq::engine {
namespace {

namespace fs = std::filesystem;

// Runs the built fpservice binary with args appended after one space and returns its exit code and
// output.
test::ProgramRun fpservice(const std::string& args) {
    return test::runProgram(std::string(FPSERVICE_PATH) + " " + args);
}

using FpserviceCli = test::WithOwnConfigHome;

// Protocol 2 here is ravelin-taxi on the command line. The engine's own connection is closed so
// that the program can open COM7. A refused send exits with 1 and prints the printer's text for
// code 21, while a plain #t exits with 0.
TEST_F(FpserviceCli, QueryPrintsTheLinesAndARefusalExitsWithTheErrorText) {
    testing::EngineOnPrinter p(2);
    p.kr->ClosePort();  // the program opens COM7 itself
    const std::string options = "--port COM7 --protocol ravelin-taxi ";
    const auto clock = fpservice(options + "query clock");
    EXPECT_EQ(clock.exitCode, 0) << clock.output;
    EXPECT_EQ(clock.output, "2024-03-07 12:30\n");
    const auto cash = fpservice(options + "query cash-info 23");
    EXPECT_EQ(cash.exitCode, 0) << cash.output;
    EXPECT_NE(cash.output.find("Numer unikatowy = ABC12345678\n"), std::string::npos);
    const auto refused = fpservice(options + "send '1$lX\r1\rA/1/1/'");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("Paragon nie został rozpoczęty (Kod błędu: 21)"),
              std::string::npos)
        << refused.output;
    EXPECT_EQ(fpservice(options + "send '#t'").exitCode, 0);
    // The run's options never reach the INI file.
    EXPECT_FALSE(fs::exists(config_ / "tarq" / "KR270Dg.Ini") &&
                 loadSettings((config_ / "tarq" / "KR270Dg.Ini").string()).protocolVersion == 2);
}

// Each protocol has one reply corrupted. posnet maps to protocol 0 and reports a checksum error,
// while hugin-sveda maps to protocol 1 and reports the CRC message. Either way the exit code stays
// 0 and the lines still print.
TEST_F(FpserviceCli, AMessageOnTheWayIsNoFailure) {
    // An envelope read again after one NAK, and a reply whose check code does not match: both
    // are shown, and the query's lines are printed all the same.
    for (const char* protocol : {"hugin-sveda", "posnet"}) {
        SCOPED_TRACE(protocol);
        testing::EngineOnPrinter p(std::string(protocol) == "posnet" ? 0 : 1);
        p.kr->ClosePort();
        p.faults().corruptNextReplies(1);
        const auto cash =
            fpservice(std::string("--port COM7 --protocol ") + protocol + " query cash-info 23");
        EXPECT_EQ(cash.exitCode, 0) << cash.output;
        EXPECT_NE(cash.output.find("Ilość paragonów = "), std::string::npos) << cash.output;
        EXPECT_NE(cash.output.find(std::string(protocol) == "posnet"
                                       ? "Błędna suma kontrolna"
                                       : "Drukarka odesłała złą sumę CRC"),
                  std::string::npos)
            << cash.output;
    }
}

TEST_F(FpserviceCli, AParallelLinksResultIsItsWrite) {
    testing::EngineOnPrinter p(0);
    p.kr->ClosePort();
    ::setenv("TARQ_PORTS", ("LPT1=" + p.devicePath()).c_str(), 1);
    // For the default error mode and for modes 1 and 4, a successful write alone gives exit code
    // 0.
    for (const char* mode : {"", "--error-mode 1", "--error-mode 4"}) {
        SCOPED_TRACE(mode);
        const auto sent = fpservice(std::string("--port LPT1 send '#t' ") + mode);
        EXPECT_EQ(sent.exitCode, 0) << sent.output;
    }
}

TEST_F(FpserviceCli, HelpListsTheOptions) {
    const auto help = fpservice("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--port", "--protocol", "--charset", "--macedonian", "query", "send"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

// Before any save, a fresh config home gives COM1 and character set 3. The braced values fill
// printerVersion, protocolVersion, characterSet, port and pc2Port in that order, as the assertions
// show.
TEST_F(FpserviceCli, SettingsRoundTripThroughTheIniFile) {
    const std::string ini = (config_ / "KR270Dg.Ini").string();
    EXPECT_EQ(loadSettings(ini).port, "COM1");
    EXPECT_EQ(loadSettings(ini).characterSet, 3);
    saveSettings(ini, {1, 2, 1, "TarqCommHub AUX 1", "brak"});
    const auto s = loadSettings(ini);
    EXPECT_EQ(s.printerVersion, 1);
    EXPECT_EQ(s.protocolVersion, 2);
    EXPECT_EQ(s.characterSet, 1);
    EXPECT_EQ(s.port, "TarqCommHub AUX 1");
    EXPECT_EQ(s.pc2Port, "brak");
}

}  // namespace
}  // namespace tarq::engine
