#include "tools/tarqfpd/http_service.h"

#include <chrono>
#include <thread>

#include <httplib.h>

#include <algorithm>
#include <stdexcept>

#include "tools/tarqfp/printer_discovery.h"
#include "tools/tarqfpd/access_token.h"

namespace tarq::tarqfpd {
namespace {

void Send(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& why) {
    Send(res, status, Json{{"error", why}, {"status", status}});
}

}  // namespace

HttpService::HttpService(ServiceConfig config, std::string token, DocumentJournal& journal,
                         ServiceLog& log, StageObserver observer)
    : config_(std::move(config)),
      token_(std::move(token)),
      log_(log),
      server_(std::make_unique<httplib::Server>()) {
    for (const PrinterConfig& printer : config_.printers)
        printers_[printer.name] =
            std::make_unique<Printer>(printer, journal, log, observer, config_.maxQueue);
    Routes();
}

HttpService::~HttpService() {
    Stop();
}

HttpService::Printer* HttpService::Find(const std::string& name) {
    const auto it = printers_.find(name);
    return it == printers_.end() ? nullptr : it->second.get();
}

int HttpService::Bind() {
    const int port =
        config_.port == 0
            ? server_->bind_to_any_port(config_.address)
            : (server_->bind_to_port(config_.address, config_.port) ? config_.port : -1);
    if (port < 0)
        throw std::runtime_error("cannot listen on " + config_.address + ":" +
                                 std::to_string(config_.port));
    log_.Write("listening on " + config_.address + ":" + std::to_string(port));
    return port;
}

void HttpService::Run() {
    {
        std::lock_guard lock(runMutex_);
        if (stopRequested_) return;
        runStarted_ = true;
    }
    server_->listen_after_bind();
    runEnded_ = true;
}

void HttpService::Stop() {
    {
        std::lock_guard lock(runMutex_);
        stopRequested_ = true;
        if (!runStarted_) return;  // Run() will not start serving
    }
    // The server ignores a stop that comes before its loop has begun, so wait for the loop. This
    // happens only on shutdown and lasts until the listening thread gets to its first step.
    while (!server_->is_running() && !runEnded_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_->stop();
}

void HttpService::Routes() {
    httplib::Server& s = *server_;
    s.set_payload_max_length(config_.maxBodyBytes);
    // The library writes a response's head and body in two sends; with Nagle's algorithm the body
    // waits for the client's delayed acknowledgement of the head (about 40 ms a request).
    s.set_tcp_nodelay(true);

    // Origin and token before anything is read or run.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        const std::string origin = req.get_header_value("Origin");
        if (!origin.empty()) {
            if (std::find(config_.origins.begin(), config_.origins.end(), origin) ==
                config_.origins.end()) {
                Refuse(res, 403, "Origin " + origin + " is not allowed.");
                return httplib::Server::HandlerResponse::Handled;
            }
            res.set_header("Access-Control-Allow-Origin", origin);
            res.set_header("Vary", "Origin");
            if (req.method == "OPTIONS") {  // a preflight carries no token
                res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
                res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
                res.set_header("Access-Control-Max-Age", "600");
                res.status = 204;
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        const std::string auth = req.get_header_value("Authorization");
        constexpr std::string_view kBearer = "Bearer ";
        if (auth.empty()) {
            res.set_header("WWW-Authenticate", "Bearer");
            Refuse(res, 401, "A bearer token is required.");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (auth.rfind(kBearer, 0) != 0 ||
            !SameToken(token_, std::string_view(auth).substr(kBearer.size()))) {
            res.set_header("WWW-Authenticate", "Bearer error=\"invalid_token\"");
            Refuse(res, 401, "The token is not valid.");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Refusals the library makes itself (unknown route, body too large) get a JSON body too.
    s.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            const char* why = res.status == 413   ? "The request body is too large."
                              : res.status == 404 ? "No such resource."
                                                  : "The request was refused.";
            Refuse(res, res.status, why);
            return httplib::Server::HandlerResponse::Handled;
        }));
    s.set_exception_handler(
        [this](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
            std::string why = "internal error";
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                why = e.what();
            } catch (...) {
            }
            log_.Write("error: " + why);
            Refuse(res, 500, why);
        });

    s.Get("/printers", [this](const httplib::Request&, httplib::Response& res) {
        Json list = Json::array();
        for (const auto& [name, printer] : printers_)
            list.push_back(Json{{"name", name},
                                {"driver", printer->session.Config().driver},
                                {"port", printer->session.Config().port}});
        Send(res, 200, list);
    });

    // Probing takes each free port for a moment; one discovery at a time, so that two never
    // take each other's ports for ones in use.
    s.Get("/discover", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(discoverMutex_);
        Json list = Json::array();
        for (const auto& found : DiscoverPrinters())
            list.push_back(ToJson(found));
        Send(res, 200, list);
    });

    const auto queued = [this](httplib::Response& res, const std::string& name,
                               std::function<Reply(PrinterSession&)> job) {
        Printer* printer = Find(name);
        if (!printer) return Refuse(res, 404, "No printer named " + name + ".");
        auto future = printer->queue.Submit(
            [printer, job = std::move(job)] { return job(printer->session); });
        if (!future) return Refuse(res, 503, "Printer " + name + " has too many lists waiting.");
        const Reply reply = future->get();
        Send(res, reply.status, reply.body);
    };

    s.Get(R"(/printers/([^/]+)/status)",
          [queued](const httplib::Request& req, httplib::Response& res) {
              queued(res, req.matches[1], [](PrinterSession& p) { return p.Status(); });
          });

    s.Post(R"(/printers/([^/]+)/requests)", [this, queued](const httplib::Request& req,
                                                           httplib::Response& res) {
        Json body;
        try {
            body = tarqfp::ParseJson(req.body);  // keeps amounts exact, as tarqfp run does
        } catch (const std::invalid_argument& e) {
            return Refuse(res, 400, std::string("The body is not valid JSON: ") + e.what());
        }
        // A bare list, or {"document": id, "requests": list} for a document printed once.
        Json requests = body;
        std::string id;
        if (body.is_object()) {
            const auto doc = body.find("document");
            const auto list = body.find("requests");
            if (doc == body.end() || !doc->is_string() || doc->get<std::string>().empty() ||
                doc->get<std::string>().size() > 128)
                return Refuse(res, 400, "\"document\" must be a text of 1 to 128 characters.");
            if (list == body.end()) return Refuse(res, 400, "\"requests\" is missing.");
            id = doc->get<std::string>();
            requests = *list;
        }
        if (!requests.is_array()) return Refuse(res, 400, "The requests must be a JSON list.");
        if (requests.size() > config_.maxRequests)
            return Refuse(
                res, 413,
                "At most " + std::to_string(config_.maxRequests) + " requests in one list.");
        queued(res, req.matches[1],
               [requests, id](PrinterSession& p) { return p.RunDocument(requests, id); });
    });
}

}  // namespace tarq::tarqfpd
