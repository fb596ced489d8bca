// fpsim: a virtual fiscal printer on a pseudo-terminal or a loopback TCP port.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "comm/printer_codepage.h"
#include "platform/codepage.h"
#include "tools/fpsim/model_registry.h"
#include "tools/fpsim/transports.h"
#include "tools/fpsim/virtual_printer.h"

using tarq::comm::windows1250ToMazovia;

using namespace tarq;
using namespace tarq::fpsim;

namespace {

// "-" is standard output; empty means nowhere.
std::ostream* openOutput(const std::string& path, std::unique_ptr<std::ofstream>& file) {
    // An empty path gives a null stream. Any other path is opened for appending, so what the file
    // already holds is kept.
    if (path.empty()) return nullptr;
    if (path == "-") return &std::cout;
    // The caller's unique_ptr owns the stream, and the returned pointer stays valid only as long
    // as the caller keeps it.
    file = std::make_unique<std::ofstream>(path, std::ios::app);
    // A path that cannot be opened stops start-up with an error.
    if (!*file) throw std::runtime_error("cannot write " + path);
    return file.get();
}

// Points the link at the terminal in one rename, so that a host opening it never finds it missing.
// A path holding anything but a link is left alone.
void pointLink(const std::string& link, const std::string& terminal) {
    namespace fs = std::filesystem;
    // symlink_status looks at the link itself rather than its target, so a dangling link still
    // counts as a link and is replaced.
    if (fs::exists(fs::symlink_status(link)) && !fs::is_symlink(fs::symlink_status(link)))
        throw std::runtime_error(link + " exists and is no symbolic link");
    const std::string fresh = link + ".new";
    // A leftover ".new" path would make create_symlink fail, so it is removed first.
    fs::remove(fresh);
    fs::create_symlink(terminal, fresh);
    fs::rename(fresh, link);
}

// Header text is given in UTF-8 and converted to CP1250, then to Mazovia for models whose texts
// use that code page.
std::string toPrinterText(const std::string& utf8, bool mazovia) {
    const auto text = fromUtf8(utf8, "CP1250");
    return mazovia ? windows1250ToMazovia(text) : text;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "fpsim - a virtual fiscal printer.\n"
        "Opens a pseudo-terminal and plays the printer's side of the wire protocol on it: command\n"
        "frames with or without check code, HUGIN SVEDA envelopes, RAVELIN TAXI frames and bare\n"
        "ENQ, DLE and BEL, each answered in the form it came in. Prints the port path (or a\n"
        "TARQ_PORTS entry) as the first line of standard output, then runs until interrupted.\n"
        "With --tcp it listens on 127.0.0.1 instead and prints the port name TCP:127.0.0.1:PORT."};
    // The first registered model is the default.
    std::string modelName(models().front().name);
    std::string portName, rollPath = "-", logPath;
    std::string uniqueNumber;
    std::vector<std::string> header;
    unsigned baud = 0;
    int errorMode = 0;
    bool silent = false, offline = false, paperOut = false, mechanismError = false;
    int delayMs = 0, cut = 0, corrupt = 0, nak = 0, nativeError = 0;
    std::string linkPath;
    // A value of -1 means no TCP port, so the pseudo-terminal is used.
    int tcpPort = -1;

    app.add_option("--model", modelName, "Printer model to play")->capture_default_str();
    app.add_option("--port-name", portName,
                   "Print a TARQ_PORTS entry such as COM7=/dev/pts/4 instead of the bare path");
    app.add_option("--baud", baud, "Send replies at this line speed (0: at once)")
        ->capture_default_str();
    app.add_option("--roll", rollPath,
                   "File the paper roll is appended to ('-': standard output, '': nowhere)")
        ->capture_default_str();
    app.add_option("--link", linkPath,
                   "Keep a symbolic link here to the printer's terminal, printed in its place: a "
                   "port mapped to the link follows the printer when its line is dropped");
    app.add_option("--tcp", tcpPort,
                   "Play the printer on this TCP port of 127.0.0.1 (0: a free one) instead of a "
                   "pseudo-terminal; one host at a time, the next one served when it leaves")
        ->check(CLI::Range(0, 65535))
        ->excludes("--link");
    app.add_option("--log", logPath, "File the frame log is appended to ('-': standard output)");
    app.add_option("--fiscal", uniqueNumber,
                   "Start fiscalised with this unique number (default: a printer fresh from the "
                   "box, fiscalised by the \"$n\" command)");
    app.add_option("--header", header, "Header line printed on every document (repeatable)");
    app.add_option("--error-mode", errorMode, "Error-handling mode at start, 0 to 3 (as \"#e\")")
        ->check(CLI::Range(0, 3))
        ->capture_default_str();
    auto* faults = app.add_option_group("Faults");
    faults->add_flag("--silent", silent, "Answer nothing and run nothing");
    faults->add_flag("--offline", offline, "Off-line: DLE shows ONL clear, commands are refused");
    faults->add_flag("--paper-out", paperOut, "Out of paper: DLE shows PE, printing is refused");
    faults->add_flag("--mechanism-error", mechanismError, "Faulty mechanism: DLE shows ERR");
    app.footer(
        "While running, SIGUSR1 switches paper-out, SIGUSR2 off-line and SIGRTMIN the mechanism "
        "error on and off. A model that stops in these states (ZUNO PL 2.0 and the BRENOR and "
        "FOSKA models built on it) keeps the frames it "
        "gets and leaves ENQ unanswered until the state clears; the others refuse commands.");
    faults->add_option("--delay", delayMs, "Processing time of each command in milliseconds");
    faults->add_option("--cut-replies", cut, "Cut the next N replies short");
    faults->add_option("--corrupt-replies", corrupt,
                       "Damage the next N replies (envelope sum, or one byte)");
    faults->add_option("--nak", nak, "Answer the next N commands with NAK, without running them");
    faults->add_option("--native-error", nativeError,
                       "Refuse the next command with this native error number");
    // Requests (command frames and status polls) count from 1 in the order the printer takes
    // them; each of these options may be given several times.
    struct Aimed {
        const char* option;
        Faults::Target target;
        const char* help;
        std::vector<int> requests;
    };
    Aimed aimed[] = {
        {"--drop-request", Faults::Target::DropRequest, "Lose request N on the wire", {}},
        {"--drop-reply", Faults::Target::DropReply, "Carry out request N and lose its answer", {}},
        {"--late-reply",
         Faults::Target::LateReply,
         "Carry out request N and send its answer just before the next one's",
         {}},
        {"--hang-up",
         Faults::Target::HangUp,
         "Carry out request N, lose its answer and drop the line: the terminal closes and a new "
         "one takes its place (see --link)",
         {}},
        {"--restart",
         Faults::Target::Restart,
         "Carry out request N, then switch off and on: the state is kept, the answer lost and "
         "the line dropped as with --hang-up",
         {}},
    };
    // Each option gathers any number of positive request numbers into its own vector.
    for (auto& a : aimed)
        faults->add_option(a.option, a.requests, a.help)->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);

    // An unknown model is reported, with the known names, before anything is opened, and the
    // program exits with code 2.
    const auto* model = findModel(modelName);
    if (!model) {
        std::cerr << "fpsim: unknown model \"" << modelName << "\" (known:";
        for (const auto& known : models())
            std::cerr << (&known == &models().front() ? " " : ", ") << known.name;
        std::cerr << ")\n";
        return 2;
    }
    try {
        // These streams are declared before the printer, so they outlive it: the printer is
        // destroyed first.
        std::unique_ptr<std::ofstream> rollFile, logFile;
        VirtualPrinterOptions options;
        options.model = model;
        options.roll = openOutput(rollPath, rollFile);
        options.log = openOutput(logPath, logFile);
        VirtualPrinter printer(options);
        // The state is seeded before any host connects: tax rates, header lines and error mode,
        // then fiscalisation when --fiscal is given.
        printer.withPrinter([&](PrinterEngine& p) {
            auto& state = p.state();
            const std::string defaultRates[] = {"23", "8", "5", "0", "100", "101"};
            // The first four rates become 23, 8, 5 and 0 percent, the fifth exempt and the sixth
            // unused. A model with fewer rates takes only the first ones, and a model with more
            // keeps its extra rates as they were.
            for (std::size_t r = 0;
                 r < state.programming.rates.size() && r < std::size(defaultRates); ++r) {
                state.programming.rates[r] =
                    r < 4 ? TaxRate{TaxRate::Kind::Percent, Currency::parse(defaultRates[r])}
                          : TaxRate{r == 4 ? TaxRate::Kind::Exempt : TaxRate::Kind::Unused, {}};
            }
            if (header.empty()) header = {"FPSIM", "VIRTUAL FISCAL PRINTER"};
            for (const auto& line : header)
                state.programming.header += toPrinterText(line, model->mazoviaTexts) + '\r';
            state.status.errorMode = errorMode;
            // Without --fiscal the printer starts out unfiscalised.
            if (!uniqueNumber.empty()) p.fiscalise(uniqueNumber);
            return 0;
        });
        // The start-up faults are copied in from the options, and any of them can be changed later
        // through the same object.
        auto& f = printer.faults();
        f.setSilent(silent);
        f.setOffline(offline);
        f.setPaperOut(paperOut);
        f.setMechanismError(mechanismError);
        f.setDelay(std::chrono::milliseconds(delayMs));
        f.cutNextReplies(cut);
        f.corruptNextReplies(corrupt);
        f.nakNextCommands(nak);
        // A value of 0 stands for "no error", so it cannot be asked for as a native error.
        if (nativeError) f.failNextCommand(nativeError);
        // A request aimed at several times gets several entries, and takeTarget removes one entry
        // each time it matches.
        for (const auto& a : aimed)
            for (const int request : a.requests)
                f.aim(a.target, request);

        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        sigaddset(&signals, SIGUSR1);
        sigaddset(&signals, SIGUSR2);
        sigaddset(&signals, SIGRTMIN);
        // The mask is set before the serving thread exists, so that thread inherits it. These
        // signals then arrive only through sigwait below and never end the process or reach
        // another thread.
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the thread starts

        const auto announce = [&](const std::string& path) {
            // The port line is the first thing written to standard output, and endl flushes it so
            // a script reading the pipe sees it at once.
            std::cout << (portName.empty() ? path : portName + "=" + path) << std::endl;
        };
        std::unique_ptr<TcpListener> listener;
        std::unique_ptr<PseudoTerminal> pty;
        if (tcpPort >= 0) {
            // With port 0 the listener picks a free port, and its name is what gets announced.
            listener = std::make_unique<TcpListener>(tcpPort);
            announce(listener->portName());
            printer.attachListener(listener->listenFd(), baud);
        } else {
            // The port entry: the link when there is one, else the terminal, whose path changes
            // each time the line is dropped (the new entry is printed then).
            pty = std::make_unique<PseudoTerminal>();
            if (!linkPath.empty()) pointLink(linkPath, pty->portPath());
            announce(linkPath.empty() ? pty->portPath() : linkPath);
            // The callback runs when the line is dropped and must return the new printer-side
            // descriptor.
            printer.attach(pty->printerFd(), baud, [&] {
                // Closing the old terminal is what the host sees as the line going away. Runs
                // on the serving thread: a failure is told and the printer goes on.
                try {
                    // The new terminal is made and linked while the old one is still held, so the
                    // link always points at a live terminal.
                    auto fresh = std::make_unique<PseudoTerminal>();
                    if (!linkPath.empty()) pointLink(linkPath, fresh->portPath());
                    // Assigning to pty destroys the old terminal, and closing it is what makes the
                    // line go away for the host.
                    pty = std::move(fresh);
                    if (linkPath.empty()) announce(pty->portPath());
                } catch (const std::exception& e) {
                    std::cerr << "fpsim: the line stays as it was: " << e.what() << std::endl;
                }
                // If replacing the terminal failed, pty is unchanged and its old descriptor is
                // returned.
                return pty->printerFd();
            });
        }
        // The state switches a person (or a script) flips while a printout runs.
        const struct {
            int signal;
            bool (Faults::*get)() const;
            void (Faults::*set)(bool);
            const char* name;
        } switches[] = {
            {SIGUSR1, &Faults::paperOut, &Faults::setPaperOut, "paper out"},
            {SIGUSR2, &Faults::offline, &Faults::setOffline, "off-line"},
            {SIGRTMIN, &Faults::mechanismError, &Faults::setMechanismError, "mechanism error"}};
        // The loop waits for the blocked signals one at a time. SIGINT or SIGTERM ends it, and so
        // does a failing sigwait.
        for (int signal = 0;
             sigwait(&signals, &signal) == 0 && signal != SIGINT && signal != SIGTERM;) {
            for (const auto& s : switches) {
                if (s.signal != signal) continue;
                // Each signal toggles its state: the first SIGUSR1 sets paper out, the next one
                // clears it.
                const bool on = !(f.*s.get)();
                (f.*s.set)(on);
                std::cerr << "fpsim: " << s.name << (on ? " on" : " off") << std::endl;
            }
        }
        // Detaching first lets the serving thread stop before the terminal and listener, declared
        // after the printer, are destroyed at the end of this scope.
        printer.detach();
        // The link is removed only on this path; an exception thrown above leaves it in place.
        if (!linkPath.empty()) std::filesystem::remove(linkPath);
    } catch (const std::exception& e) {
        // Any failure during start-up or while running gives exit code 1.
        std::cerr << "fpsim: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
