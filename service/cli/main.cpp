// fpservice: the technicians' service program. Without a subcommand it opens its windows; the
// subcommands run one query of the command catalogue, send one command or play recorded
// operations, without a display.
#include <CLI/CLI.hpp>
#include <signal.h>

#include <atomic>
#include <iostream>
#include <map>
#include <optional>

#include "platform/codepage.h"
#include "service/cli/command_outcome.h"
#include "service/cli/console_view.h"
#include "service/cli/playback.h"
#include "service/cli/queries.h"
#include "service/engine/kr270.h"
#ifdef TARQ_WITH_WINDOWS
#include "service/windows/gui_main.h"
#endif

namespace {

using namespace tarq;

// Process exit codes; 130 is the code shells report for a process ended by SIGINT (128 + 2).
constexpr int kPrinterError = 1;
constexpr int kLinkError = 2;
constexpr int kFileError = 3;
constexpr int kStopped = 130;

// Set by the SIGINT handler and polled by playOperations(). It is atomic because the handler runs
// asynchronously to the playback loop.
std::atomic<bool> stopRequested{false};

// Option values mapped to the settings' numeric codes. The keys match the IsMember checks below,
// so at() never meets a value CLI11 accepted but the map lacks.
const std::map<std::string, int> kProtocols = {
    {"posnet", 0}, {"hugin-sveda", 1}, {"ravelin-taxi", 2}};
const std::map<std::string, int> kCharsets = {
    {"windows", 0}, {"latin2", 1}, {"iso", 2}, {"mazovia", 3}};

int fail(const std::string& systemText, int code) {
    std::cerr << "fpservice: " << systemToUtf8(systemText) << "\n";
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"fpservice: service program for fiscal printers"};
    // Zero or one subcommand; with none the program opens its windows or prints the help.
    app.require_subcommand(0, 1);
    app.fallthrough();  // the options may follow the subcommand too
    std::string port, protocol, charset;
    bool macedonian = false;
    std::optional<int> errorMode;
    app.add_option("--port", port,
                   "Printer port: COMn, LPTn, TarqCommHub ... (as the port map resolves it)");
    app.add_option("--protocol", protocol, "posnet, hugin-sveda or ravelin-taxi")
        ->check(CLI::IsMember({"posnet", "hugin-sveda", "ravelin-taxi"}));
    app.add_option("--charset", charset, "Polish letters as windows, latin2, iso or mazovia")
        ->check(CLI::IsMember({"windows", "latin2", "iso", "mazovia"}));
    app.add_flag("--macedonian", macedonian, "Macedonian printer (texts go unconverted)");
    app.add_option("--error-mode", errorMode, "Error-handling type 0 to 5 for this run")
        ->check(CLI::Range(0, 5));

    auto* query = app.add_subcommand("query", "Run one query and print its lines");
    std::string queryName;
    std::vector<std::string> queryArgs;
    query->add_option("NAME", queryName, "Query name")->required();
    query->add_option("ARGS", queryArgs, "Its arguments");
    std::string names = "Queries:";
    for (const auto& row : cli::queryTable())
        names += std::string("\n  ") + row.name + (*row.args ? std::string(" ") + row.args : "");
    query->footer(names);

    auto* send =
        app.add_subcommand("send", "Convert a text, frame it with its check code and send it");
    std::string text;
    send->add_option("TEXT", text, "Command text, e.g. '#t'")->required();

    auto* play = app.add_subcommand(
        "play", "Send the recorded operations of an .opr file, or the sequence of an .seq file");
    std::string playFile;
    play->add_option("FILE", playFile, "FILE.opr or FILE.seq")->required();
    play->footer(
        "Exit status: 0 all done, 1 the printer refused an operation, 2 link failure, "
        "3 the file cannot be read, 130 stopped with Ctrl-C.");

    // On a parse error or --help, CLI11_PARSE returns from main with CLI11's exit code.
    CLI11_PARSE(app, argc, argv);
    if (!*query && !*send && !*play) {
#ifdef TARQ_WITH_WINDOWS
        // With windows built in, no subcommand means the GUI when a display is present; otherwise
        // only the help is printed.
        if (windows::displayAvailable()) return windows::runGui(argc, argv);
        std::cout << "fpservice: no display to open the windows on (set DISPLAY, or "
                     "QT_QPA_PLATFORM=offscreen); the subcommands need none.\n\n";
#endif
        std::cout << app.help();
        return 0;
    }

    // Settings of this run: the INI file's, overridden by the options and never written back.
    auto settings = engine::loadSettings(engine::defaultIniPath());
    if (!port.empty()) settings.port = port;
    if (!protocol.empty()) settings.protocolVersion = kProtocols.at(protocol);
    if (!charset.empty()) settings.characterSet = kCharsets.at(charset);
    if (macedonian) settings.printerVersion = 1;
    // The second port is set to kNoPort for every run, whatever the INI file holds.
    settings.pc2Port = engine::kNoPort;

    sequences::TSequences playList;
    if (*play) {
        try {
            // The play file is read before the engine is constructed, so an unreadable file exits
            // with 3 before any link is set up.
            playList = cli::loadPlayList(playFile);
        } catch (const std::exception& e) {
            return fail(utf8ToSystem(e.what()), kFileError);
        }
    }

    cli::ConsoleView view;
    try {
        engine::TKR270 kr(view, settings);
        // A port name other than the one asked for is taken as a failed open. The reason given is
        // the last error the engine showed through the view.
        if (kr.PortName() != settings.port) return fail(view.lastError(), kLinkError);
        if (errorMode) kr.SetErrorMode(*errorMode);
        if (*query) {
            const auto* row = cli::findQuery(queryName);
            if (!row) return fail("unknown query " + queryName, kLinkError);
            std::vector<std::string> args;
            // Arguments arrive in UTF-8 and go to the engine in the system code page.
            for (const auto& a : queryArgs)
                args.push_back(utf8ToSystem(a));
            const auto lines = row->run(kr, args);
            // A message shown on the way (a check code that does not match) is no failure:
            // the query's answer decides.
            if (!kr.QueryAnswered())
                return fail(view.lastError().empty() ? "no answer from the printer"
                                                     : view.lastError(),
                            kPrinterError);
            for (const auto& line : lines)
                std::cout << systemToUtf8(line) << "\n";
            return 0;
        }
        // Type 0 counts here only when --error-mode 0 was given; a type set only in the INI file
        // is not seen.
        const bool typeZero = errorMode && *errorMode == 0;
        if (*play) {
            // Ctrl-C stops the playback at once, a delay included; a second one ends the program.
            struct sigaction stop {};
            // The handler only stores to the atomic. SA_RESETHAND restores the default action
            // after the first signal, so a second Ctrl-C ends the process.
            stop.sa_handler = [](int) { stopRequested = true; };
            stop.sa_flags = SA_RESETHAND;
            ::sigaction(SIGINT, &stop, nullptr);
            const auto result =
                cli::playOperations(kr, view, playList, std::cout, typeZero, stopRequested);
            // A refusal exits with 1 and a stop with 130.
            if (result.kind == cli::PlayResult::Refused) return fail(result.failure, kPrinterError);
            if (result.kind == cli::PlayResult::Stopped) return fail("stopped", kStopped);
            return 0;
        }
        // The UTF-8 text is turned into the system code page, passed through ConvertForPrinter(),
        // and sent with its check code and frame.
        const bool sent = kr.SendCommand(kr.ConvertForPrinter(utf8ToSystem(text)),
                                         engine::sfCheckCode | engine::sfFrame);
        if (const auto failure = cli::commandFailure(kr, view, sent, typeZero))
            return fail(*failure, kPrinterError);
        return 0;
    } catch (const engine::EKR270CommError& e) {
        // Link errors exit with 2 and other engine errors with 1.
        return fail(e.what(), kLinkError);
    } catch (const engine::EKR270Error& e) {
        return fail(e.what(), kPrinterError);
    } catch (const std::exception& e) {
        // Standard exception texts are UTF-8; they are converted to the system code page first
        // because fail() converts back to UTF-8.
        return fail(utf8ToSystem(e.what()), kLinkError);
    }
}
