/*
 * Runs one JSON request per line against a fiscal-printer control and writes one compact JSON
 * reply per line. RunStream hands lines to RunLine, which parses them and passes them to
 * RunRequest, and RunRequest turns exceptions into failure objects. Run picks the action, Target
 * picks the object, and Invoke converts the arguments by the member's parameter types, calls the
 * member and builds the reply. Objects that are created or returned are kept in objects_ under a
 * name, so later requests can use them through "obj" or {"ref": name}.
 */
#include "tools/json_face/script_runner.h"

#include <istream>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "driverlib/control/control_class.h"
#include "platform/automation/error_info.h"

namespace tarq::json_face {
namespace {

// The source of errors found before the control is reached; both tools answer with it.
const std::string kSource = "tarqfp";

Json Failure(HRESULT hr, const std::string& description, const std::string& source) {
    return Json{{"hresult", hr}, {"error", description}, {"source", source}};
}

// A request's text field, or empty when absent; a field of another type is an error.
std::string TextField(const Json& request, const char* key) {
    const auto it = request.find(key);
    if (it == request.end()) return {};
    if (!it->is_string())
        throw AutomationError(E_INVALIDARG, std::string("\"") + key + "\" must be a text.");
    return it->get<std::string>();
}

}  // namespace

// nlohmann::json keeps object keys sorted, so a success reply (hresult, object, out, result,
// value) starts with "hresult", while a failure starts with "error". Only a zero hresult matches.
bool WentThrough(std::string_view resultLine) {
    return resultLine.rfind("{\"hresult\":0", 0) == 0;
}

// A method that answered false counts as unsuccessful even with hresult 0. A reply without
// "result" is judged by its hresult alone.
bool Succeeded(const Json& result) {
    return result.value("hresult", -1) == 0 && result.value("result", Json()) != Json(false);
}

ScriptRunner::ScriptRunner(Ref<TTarqFiscalPrinter> control) : control_(std::move(control)) {}

std::string ScriptRunner::RunLine(const std::string& line) {
    Json result;
    try {
        // Only parse errors reach the catch below, because RunRequest already turns what Run
        // throws into a failure.
        result = RunRequest(ParseJson(line));
    } catch (const std::invalid_argument& e) {
        result = Failure(E_INVALIDARG, std::string("Malformed request: ") + e.what(), kSource);
    }
    // Compact output, with invalid UTF-8 replaced instead of throwing, so every request gets a
    // reply line.
    return result.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json ScriptRunner::RunRequest(const Json& request) {
    Json result;
    try {
        result = Run(request);
    } catch (const std::invalid_argument& e) {
        result = Failure(E_INVALIDARG, std::string("Malformed request: ") + e.what(), kSource);
    } catch (const AutomationError& e) {
        result = Failure(e.code(), e.what(), e.source().empty() ? kSource : e.source());
    } catch (const std::exception& e) {
        result = Failure(E_UNEXPECTED, e.what(), kSource);
    }
    return result;
}

int ScriptRunner::RunStream(std::istream& in, std::ostream& out) {
    int failures = 0;
    std::string line;
    while (std::getline(in, line)) {
        // The CR of CRLF input is dropped. Blank or whitespace-only lines are skipped and get no
        // reply.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const std::string result = RunLine(line);
        if (!WentThrough(result)) ++failures;
        // Flushed per line so a reading process sees each reply as soon as it is written.
        out << result << '\n' << std::flush;
    }
    return failures;
}

Json ScriptRunner::Run(const Json& request) {
    if (!request.is_object()) throw std::invalid_argument("a request is a JSON object");
    const Json noArgs = Json::array();
    const auto argsIt = request.find("args");
    const Json& args = argsIt == request.end() ? noArgs : *argsIt;
    // This check runs before the action is chosen, so a non-array "args" fails every kind of
    // request.
    if (!args.is_array()) throw AutomationError(E_INVALIDARG, "\"args\" must be an array.");

    // The first of "new", "get", "set" and "call" found decides the request. "new" ignores "args".
    if (request.contains("new")) {
        const Ref<Dispatchable> object = createLibraryObject(TextField(request, "new"));
        return Json{{"hresult", S_OK}, {"object", Name(object, request)}};
    }
    if (request.contains("get"))
        return Invoke(Target(request), TextField(request, "get"), MemberKind::Get, args, nullptr,
                      request);
    if (request.contains("set")) {
        const auto value = request.find("value");
        if (value == request.end())
            throw AutomationError(E_INVALIDARG, "\"set\" needs a \"value\".");
        return Invoke(Target(request), TextField(request, "set"), MemberKind::Put, args, &*value,
                      request);
    }
    if (request.contains("call"))
        return Invoke(Target(request), TextField(request, "call"), MemberKind::Method, args,
                      nullptr, request);
    throw AutomationError(E_INVALIDARG, "A request needs \"get\", \"set\", \"call\" or \"new\".");
}

Dispatchable& ScriptRunner::Target(const Json& request) {
    // Without "obj", the request goes to the control itself.
    if (!request.contains("obj")) return *control_;
    const std::string name = TextField(request, "obj");
    const auto it = objects_.find(name);
    if (it == objects_.end()) throw AutomationError(E_INVALIDARG, "No object named " + name + ".");
    return *it->second;
}

Json ScriptRunner::Invoke(Dispatchable& target, const std::string& member, MemberKind kind,
                          const Json& args, const Json* value, const Json& request) {
    // Parameter types come from the member table, so amounts are read exactly.
    const auto id = target.dispIdOf(member);
    // For an unknown member, info stays null, so the arguments are converted without type hints.
    const MemberInfo* info = id ? target.interfaceInfo().find(*id, kind) : nullptr;
    const auto lookup = [this](const std::string& name) {
        const auto it = objects_.find(name);
        return it == objects_.end() ? Ref<Dispatchable>() : it->second;
    };
    const auto paramAt = [info](std::size_t i) {
        return info && i < info->params.size() ? &info->params[i] : nullptr;
    };

    std::vector<Variant> values;
    for (std::size_t i = 0; i < args.size(); ++i)
        values.push_back(ToVariant(args[i], paramAt(i), lookup));
    if (value) {
        // The value of a put is the member's last parameter, whatever indexes come before it.
        const ParamInfo* last = info && !info->params.empty() ? &info->params.back() : nullptr;
        values.push_back(ToVariant(*value, last, lookup));
    }

    Variant result;
    const HRESULT hr = callMember(target, member, kind, values, &result);
    if (failed(hr)) {
        // When no error info is available, the reply falls back to the hresult's own message with
        // kSource.
        const ErrorInfo error =
            getErrorInfo().value_or(ErrorInfo{hr, kSource, hresultMessage(hr), {}});
        return Failure(hr, error.description, error.source);
    }
    // Objects inside out arguments or records get names of their own.
    const auto namer = [this](const Ref<Dispatchable>& object) {
        return Name(object, Json::object());
    };
    Json reply{{"hresult", hr}};
    // A put answers with its hresult only.
    if (kind == MemberKind::Put) return reply;
    if (result.type() == VarType::Object) {
        // A returned object takes its name from the request's "as", and a null object gives
        // "object": null.
        reply["object"] =
            result.toObject() ? Json(Name(result.toObject(), request)) : Json(nullptr);
    } else {
        reply[kind == MemberKind::Get ? "value" : "result"] = ToJson(result, namer);
    }
    if (kind == MemberKind::Method) {
        if (reply["result"] == false) ++printerFailures_;
        Json out = Json::array();
        // Parameters not marked In are echoed in order from values, as the vector holds them after
        // the call.
        for (std::size_t i = 0; i < values.size(); ++i)
            if (const ParamInfo* p = paramAt(i); p && p->dir != ParamDir::In)
                out.push_back(ToJson(values[i], namer));
        reply["out"] = out;
    }
    return reply;
}

// A name already in use is rebound to the new object. Without "as", names run "#1", "#2" and so
// on.
std::string ScriptRunner::Name(const Ref<Dispatchable>& object, const Json& request) {
    std::string name = TextField(request, "as");
    if (name.empty()) name = "#" + std::to_string(++unnamed_);
    objects_[name] = object;
    return name;
}

}  // namespace tarq::json_face
