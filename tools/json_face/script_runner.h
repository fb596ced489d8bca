#pragma once
// Runs JSON requests (tarqfp's script lines, tarqfpd's request lists) against a control: one
// request in, one result out. Requests without "obj" go to the control; "as" names an object
// result for later requests. A request that fails, for whatever reason, gives an error result
// and leaves the control usable.
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include "driverlib/control/fiscal_printer.h"
#include "tools/json_face/json_values.h"

namespace tarq::json_face {

// Whether a result line went through: the request was well formed and the member was called.
bool WentThrough(std::string_view resultLine);
// Whether a result went through and, for a call, the printer did it (its result is not false).
bool Succeeded(const Json& result);

class ScriptRunner {
public:
    explicit ScriptRunner(Ref<TTarqFiscalPrinter> control);

    // One request line to one result line (without the line end).
    std::string RunLine(const std::string& line);
    // One parsed request to its result; never throws.
    Json RunRequest(const Json& request);
    // Every non-blank line of `in`; returns the number of requests that failed.
    int RunStream(std::istream& in, std::ostream& out);
    // Member calls that went through but whose result was false: the printer did not do it.
    int PrinterFailures() const { return printerFailures_; }

    TTarqFiscalPrinter& Control() { return *control_; }

private:
    Json Run(const Json& request);
    Dispatchable& Target(const Json& request);
    Json Invoke(Dispatchable& target, const std::string& member, MemberKind kind, const Json& args,
                const Json* value, const Json& request);
    std::string Name(const Ref<Dispatchable>& object, const Json& request);

    Ref<TTarqFiscalPrinter> control_;
    std::map<std::string, Ref<Dispatchable>> objects_;
    int unnamed_ = 0;
    int printerFailures_ = 0;
};

}  // namespace tarq::json_face
