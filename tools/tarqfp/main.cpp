// tarqfp: the command-line client of the control. Global options set the driver, port,
// configuration string and trace; "run" executes a JSON-lines script, "call", "get" and "set"
// run one request from their arguments; "register" and "unregister" call the library's server
// entry points; "properties" edits persisted control properties in the property page.
#include <dlfcn.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "driverlib/control/dialogs_loader.h"
#include "driverlib/control/property_page.h"
#include "driverlib/discovery/printer_discovery.h"
#include "platform/automation/registry_file.h"
#include "tools/json_face/script_runner.h"
#include "tools/tarqfp/persisted_properties.h"
#include "tools/tarqfp/terminal_prompt.h"

#ifndef TARQ_LIBRARY_SONAME
#define TARQ_LIBRARY_SONAME "libTarqFiscalPrinterLib.so"
#endif

namespace {

// Exit status of "run" when every request was well formed but a member reported a printer
// failure (result false): scripts tell a receipt that was not printed from a malformed script.
constexpr int kPrinterFailed = 3;

using tarq::json_face::Json;
using tarq::json_face::ScriptRunner;

// An argument written on the command line: JSON when it parses as such, a text otherwise.
Json CommandLineValue(const std::string& text) {
    try {
        return tarq::json_face::ParseJson(text);
    } catch (const std::exception&) {
        return text;
    }
}

// Applies one setting through the same path a script takes; false (and a message) on failure.
bool Apply(ScriptRunner& runner, const std::string& property, const Json& value) {
    const std::string result = runner.RunLine(Json{{"set", property}, {"value", value}}.dump());
    if (tarq::json_face::WentThrough(result)) return true;
    std::cerr << "tarqfp: " << property << ": " << result << '\n';
    return false;
}

// Loads the shared library and calls one of its server entry points, so that the store names
// the library itself as the server.
int CallServer(const std::string& library, const char* entry) {
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::cerr << "tarqfp: " << ::dlerror() << '\n';
        return 2;
    }
    using Entry = std::int32_t (*)();
    const auto call = reinterpret_cast<Entry>(::dlsym(handle, entry));
    const std::int32_t hr = call ? call() : -1;
    ::dlclose(handle);
    if (!call) {
        std::cerr << "tarqfp: " << library << " has no " << entry << '\n';
        return 2;
    }
    std::cout << "{\"hresult\":" << hr
              << ",\"store\":" << Json(tarq::RegistryFile::defaultPath()).dump() << "}\n";
    return hr == 0 ? 0 : 1;
}

// Opens the property page on the properties kept in the file and keeps what the user applies.
int EditProperties(const std::string& file) {
    std::string why;
    if (!tarq::LoadDialogs(&why)) {
        std::cerr << "tarqfp: cannot show the property page: " << why << '\n';
        return 2;
    }
    const auto control = tarq::TTarqFiscalPrinter::Create();
    control->Form().LoadProperties(tarq::tarqfp::LoadPersistedProperties(file));
    if (!tarq::ShowPropertyPage(*control)) return 0;  // cancelled: the file stays as it was
    try {
        tarq::tarqfp::SavePersistedProperties(file, control->Form().SaveProperties());
    } catch (const std::exception& e) {
        std::cerr << "tarqfp: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"tarqfp: drives a fiscal printer through the TarqFiscalPrinter control"};
    app.require_subcommand(1);
    std::string driver, port, config, trace;
    app.add_option("-d,--driver", driver, "printer driver, e.g. \"DRUVEX PL 1.0\"");
    app.add_option("-p,--port", port, "port name, e.g. COM1 (mapped with TARQ_PORTS) or TCP:host:port");
    app.add_option("-c,--config", config, "port configuration string, e.g. \"Speed=9600\"");
    app.add_option("-t,--trace", trace, "write the transmission trace into this folder");

    std::string file;
    CLI::App* run =
        app.add_subcommand("run", "run JSON-lines requests (standard input without FILE)");
    run->add_option("FILE", file, "script of one JSON request per line");

    std::string member;
    std::vector<std::string> args;
    CLI::App* call = app.add_subcommand("call", "call one member: tarqfp call ReceiptItem ...");
    CLI::App* get = app.add_subcommand("get", "read one property: tarqfp get PrnStatus");
    CLI::App* set = app.add_subcommand("set", "write one property: tarqfp set PortName COM2");
    for (CLI::App* one : {call, get, set}) {
        one->add_option("MEMBER", member, "member name")->required();
        one->add_option("ARGS", args, "arguments (JSON values or texts); for set the value last");
    }

    std::string library = TARQ_LIBRARY_SONAME;
    CLI::App* reg = app.add_subcommand("register", "register the library's classes");
    CLI::App* unreg = app.add_subcommand("unregister", "remove the library's registration");
    for (CLI::App* one : {reg, unreg})
        one->add_option("--library", library, "the library file (default: on the search path)");
    std::string propertiesFile;
    CLI::App* properties =
        app.add_subcommand("properties", "edit persisted control properties in the property page");
    properties->add_option("FILE", propertiesFile, "the properties file (INI)")->required();
    bool mappedOnly = false;
    CLI::App* discover = app.add_subcommand(
        "discover", "list the serial ports and the printers that answer on them");
    discover->add_flag("--mapped-only", mappedOnly,
                       "only the names of the port map (TARQ_PORTS, ~/.config/tarq/ports)");
    CLI11_PARSE(app, argc, argv);

    if (*discover) {
        tarq::DiscoveryOptions options;
        options.machinePorts = !mappedOnly;
        for (const auto& found : tarq::DiscoverPrinters(options))
            std::cout << tarq::ToJsonLine(found) << '\n';
        return 0;
    }

    if (*reg) return CallServer(library, "DllRegisterServer");
    if (*unreg) return CallServer(library, "DllUnregisterServer");
    if (*properties) return EditProperties(propertiesFile);

    // The operator-retry questions go to the person at the terminal; without one they get No.
    tarq::tarqfp::InstallTerminalPrompt();
    ScriptRunner runner(tarq::TTarqFiscalPrinter::Create());
    bool ready = true;
    if (!driver.empty()) {
        // The control ignores a name it does not know and keeps its driver; a script run on
        // another model than the one asked for must not start.
        ready &= Apply(runner, "PrinterDriver", driver);
        if (runner.Control().GetPrinterDriver() != driver) {
            std::cerr << "tarqfp: unknown printer driver \"" << driver << "\"\n";
            return 2;
        }
    }
    if (!port.empty()) ready &= Apply(runner, "PortName", port);
    if (!config.empty()) ready &= Apply(runner, "PortConfigString", config);
    if (!trace.empty()) {
        ready &= Apply(runner, "LogFolderName", trace);
        ready &= Apply(runner, "LogTransmission", true);
    }
    if (!ready) return 2;

    if (*run) {
        std::ifstream in;
        if (!file.empty()) {
            in.open(file);
            if (!in) {
                std::cerr << "tarqfp: cannot read " << file << '\n';
                return 2;
            }
        }
        if (runner.RunStream(file.empty() ? std::cin : in, std::cout) != 0) return 1;
        // Every request went through, yet the printer did not do all it was asked.
        return runner.PrinterFailures() == 0 ? 0 : kPrinterFailed;
    }

    Json request = Json::object();
    Json values = Json::array();
    for (const std::string& a : args)
        values.push_back(CommandLineValue(a));
    if (*set) {
        if (values.empty()) {
            std::cerr << "tarqfp: set needs a value\n";
            return 2;
        }
        request["value"] = values.back();
        values.erase(values.end() - 1);
    }
    request[*call ? "call" : *get ? "get" : "set"] = member;
    request["args"] = values;
    const std::string result = runner.RunLine(request.dump());
    std::cout << result << '\n';
    return tarq::json_face::WentThrough(result) ? 0 : 1;
}
