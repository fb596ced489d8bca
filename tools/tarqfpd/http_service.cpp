/*
 * Serves the configured fiscal printers over HTTP. The constructor builds the GuardedServer with
 * the connection limits and registers every route through Routes(). Bind() picks the port, and
 * Run() then creates one Printer (a session plus its work queue) per configured printer before it
 * listens until Stop(). Each request first passes the pre-routing checks: Host, then Origin and
 * CORS, then the bearer token. The printer routes hand their job to the printer's queue through
 * the queued helper and wait for the reply. Metrics() reads the sessions, the queues, the journal,
 * the server and the latency histogram that the POST route feeds.
 */
#include "tools/tarqfpd/http_service.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <stdexcept>

#include "driverlib/discovery/printer_discovery.h"
#include "tools/tarqfpd/access_token.h"
#include "tools/tarqfpd/guarded_server.h"
#include "tools/tarqfpd/openapi.h"
#include "tools/tarqfpd/status_page.h"

namespace tarq::tarqfpd {
namespace {

using Clock = std::chrono::steady_clock;

// One served route: kRoutes is read both to register handlers in Routes() and to list names in
// RouteNames(), so each entry needs a matching "METHOD path" key in the handlers map, or
// handlers.at throws std::out_of_range while the service is being constructed.
struct Route {
    const char* method;
    const char* path;  // "{name}" stands for a printer's name
};
// Every route the service serves; /openapi.json describes the same.
constexpr Route kRoutes[] = {
    {"GET", "/"},
    {"GET", "/documents"},
    {"GET", "/openapi.json"},
    {"GET", "/metrics"},
    {"GET", "/printers"},
    {"GET", "/discover"},
    {"GET", "/printers/{name}/status"},
    {"POST", "/printers/{name}/requests"},
};

// Turns the route path into the library's regex by replacing the first "{name}" (6 characters)
// with a capture group, e.g. "/printers/{name}/status" becomes "/printers/([^/]+)/status", so
// req.matches[1] holds the printer name.
std::string Pattern(std::string_view path) {
    std::string pattern(path);
    const auto at = pattern.find("{name}");
    if (at != std::string::npos) pattern.replace(at, 6, "([^/]+)");
    return pattern;
}

// The dump is compact (indent -1) and not ASCII-escaped; error_handler_t::replace substitutes
// invalid UTF-8 in strings instead of throwing, so odd bytes from a printer or a request do not
// turn an answer into a 500.
void Send(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

// Every refusal has the same body, {"error": why, "status": status}, which is the Error schema of
// /openapi.json.
void Refuse(httplib::Response& res, int status, const std::string& why) {
    Send(res, status, Json{{"error", why}, {"status", status}});
}

bool Loopback(const std::string& address) {
    return address == "127.0.0.1" || address == "::1" || address == "localhost";
}

// Casting to unsigned char first is needed because std::tolower is undefined for negative char
// values, which bytes of 0x80 and above are where char is signed.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Finds the first bound not below the value, e.g. 0.03 s passes 0.005, 0.01 and 0.025 and lands in
// bucket 3 (le 0.05); anything above 10 s goes to the extra last slot. Counts and the sum are
// atomics, so concurrent connection threads add without a lock; the sum keeps whole microseconds,
// dropping fractions.
void LatencyHistogram::Add(double seconds) {
    std::size_t bucket = 0;
    while (bucket < kBounds.size() && seconds > kBounds[bucket])
        ++bucket;
    ++counts_[bucket];
    microseconds_ += static_cast<long>(seconds * 1e6);
}

// Prometheus histogram buckets are cumulative, so each line adds the running total: counts {1, 0,
// 2, …} give le 0.005 → 1, le 0.01 → 1, le 0.025 → 3. The +Inf bucket also adds the overflow slot,
// and _count equals that same total.
std::string LatencyHistogram::Text(const std::string& name) const {
    std::ostringstream out;
    out << "# HELP " << name << " Time from a request's arrival to its answer.\n"
        << "# TYPE " << name << " histogram\n";
    long cumulative = 0;
    for (std::size_t i = 0; i < kBounds.size(); ++i) {
        cumulative += counts_[i];
        out << name << "_bucket{le=\"" << kBounds[i] << "\"} " << cumulative << '\n';
    }
    cumulative += counts_[kBounds.size()];
    out << name << "_bucket{le=\"+Inf\"} " << cumulative << '\n'
        << name << "_sum " << static_cast<double>(microseconds_) / 1e6 << '\n'
        << name << "_count " << cumulative << '\n';
    return out.str();
}

// server_ is declared after config_, so config_ is already moved in when its limits are read here.
// printers_ stays empty until Run(), but Routes() only registers handlers that look printers up
// when a request arrives.
HttpService::HttpService(ServiceConfig config, std::string token, DocumentJournal& journal,
                         ServiceLog& log, StageObserver observer)
    : config_(std::move(config)),
      token_(std::move(token)),
      journal_(journal),
      log_(log),
      observer_(std::move(observer)),
      server_(std::make_unique<GuardedServer>(ConnectionLimits{
          std::chrono::seconds(config_.headerSeconds), std::chrono::seconds(config_.bodySeconds),
          config_.maxConnectionsPerAddress, config_.maxConnections})) {
    Routes();
}

// Stopping the server first means no connection thread is still in a handler when the members go;
// server_ is destroyed before printers_, being declared after it.
HttpService::~HttpService() {
    Stop();
}

// e.g. "POST /printers/{name}/requests", taken straight from kRoutes.
std::vector<std::string> HttpService::RouteNames() {
    std::vector<std::string> names;
    for (const Route& route : kRoutes)
        names.push_back(std::string(route.method) + " " + route.path);
    return names;
}

// Null when no printer has that name, which the queued helper answers with 404; before Run() every
// name misses.
HttpService::Printer* HttpService::Find(const std::string& name) {
    const auto it = printers_.find(name);
    return it == printers_.end() ? nullptr : it->second.get();
}

// With port 0 the server reports the port it actually took; that number is kept in boundPort_,
// against which HostAllowed checks the Host header. A negative result means the bind failed.
int HttpService::Bind() {
    const int port = server_->Bind(config_.address, config_.port);
    if (port < 0)
        throw std::runtime_error("cannot listen on " + config_.address + ":" +
                                 std::to_string(config_.port));
    boundPort_ = port;
    log_.Write("listening on " + config_.address + ":" + std::to_string(port));
    if (!Loopback(config_.address))
        log_.Write("warning: listening on " + config_.address +
                   " lets other machines reach the printers; anyone who has the token can "
                   "print. Keep \"listen\" at 127.0.0.1 unless the network is trusted.");
    return port;
}

void HttpService::Run() {
    {
        // Checked under the same mutex Stop() sets it under, so a Stop() that came first makes
        // Run() return without creating printers or listening.
        std::lock_guard lock(runMutex_);
        if (stopRequested_) return;
    }
    // The printers (a control holds threads of its own) and their threads start here, never
    // before a program detached from its terminal.
    for (const PrinterConfig& printer : config_.printers)
        printers_[printer.name] =
            std::make_unique<Printer>(printer, journal_, log_, observer_, config_.maxQueue);
    // Each queue starts before work is submitted to it; the settle job captures the session by
    // reference, which stays valid while the Printer lives in printers_.
    for (auto& [name, printer] : printers_) {
        printer->queue.Start();
        PrinterSession& session = printer->session;
        // Settled on the printer's own thread: a printer that does not answer holds up neither
        // the others nor the listening.
        printer->queue.Submit(
            [&session] {
                session.Settle();
                // The ticket Submit returns is not kept: nobody waits for the settle result.
                return Reply{};
            },
            WorkQueue<Reply>::WhenFree::RunOnQueueThread);
    }
    // Blocks, serving connections on the server's threads, until Stop() is called.
    server_->Listen();
}

void HttpService::Stop() {
    {
        std::lock_guard lock(runMutex_);
        stopRequested_ = true;  // a Run() yet to come returns at once
    }
    // Stop() can run twice, from main and again from the destructor; the flag only ever turns
    // true.
    server_->Stop();
}

// Splits the Host header into name and port, lowercased. "LocalHost:8457" with boundPort_ 8457
// passes; "[::1]:80" fails on the port; "[::1]x" fails because the text after ']' does not start
// with ':'; a header with no port accepts any name check alone.
bool HttpService::HostAllowed(const std::string& hostHeader) const {
    if (hostHeader.empty()) return true;  // HTTP/1.0: no name to be misled by
    std::string host = Lower(hostHeader), port;
    if (host.front() == '[') {  // "[v6]" or "[v6]:port"
        const auto close = host.find(']');
        if (close == std::string::npos) return false;
        port = host.substr(close + 1);
        host = host.substr(1, close - 1);
        if (!port.empty() && port.front() != ':') return false;
        if (!port.empty()) port.erase(0, 1);
    } else if (const auto colon = host.find(':'); colon != std::string::npos) {
        port = host.substr(colon + 1);
        host.resize(colon);
    }
    if (!port.empty() && port != std::to_string(boundPort_)) return false;
    // Besides loopback, the configured listening address and the names in config_.hosts are
    // accepted, all compared case-insensitively.
    if (Loopback(host) || host == Lower(config_.address)) return true;
    return std::any_of(config_.hosts.begin(), config_.hosts.end(),
                       [&](const std::string& name) { return Lower(name) == host; });
}

std::string HttpService::Metrics() const {
    std::ostringstream out;
    // Writes HELP and TYPE once, then one line per printer; the label text is left open without
    // its closing brace so a value lambda can add labels, e.g.
    // tarqfpd_documents_total{printer="a",outcome="printed"} 5.
    const auto gauge = [&](const char* name, const char* help, const char* type, auto value) {
        out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n';
        for (const auto& [printer, p] : printers_)
            value(out, name, "{printer=\"" + printer + "\"", p->session.Gauges(), *p);
    };
    gauge("tarqfpd_printer_up", "1 when the printer answered when last asked, 0 when not.", "gauge",
          [](auto& o, auto name, auto labels, auto& g, auto&) {
              // A negative up leaves that printer's line out of this metric.
              if (g.up >= 0) o << name << labels << "} " << g.up << '\n';
          });
    gauge("tarqfpd_printer_paper_out", "1 when the printer last reported being out of paper.",
          "gauge", [](auto& o, auto name, auto labels, auto& g, auto&) {
              o << name << labels << "} " << int(g.paperOut) << '\n';
          });
    gauge("tarqfpd_printer_receipt_open", "1 when a receipt was open when last seen.", "gauge",
          [](auto& o, auto name, auto labels, auto& g, auto&) {
              o << name << labels << "} " << int(g.receiptOpen) << '\n';
          });
    gauge("tarqfpd_documents_total", "Documents with an id by outcome.", "counter",
          [](auto& o, auto name, auto labels, auto& g, auto&) {
              o << name << labels << ",outcome=\"printed\"} " << g.printed << '\n'
                << name << labels << ",outcome=\"not printed\"} " << g.notPrinted << '\n';
          });
    gauge("tarqfpd_documents_unresolved",
          "Documents whose outcome the printer has not told yet; nothing else prints until it "
          "does.",
          "gauge", [](auto& o, auto name, auto labels, auto& g, auto&) {
              o << name << labels << "} " << g.unresolved << '\n';
          });
    gauge("tarqfpd_queue_waiting", "Lists waiting for the printer.", "gauge",
          [](auto& o, auto name, auto labels, auto&, auto& p) {
              o << name << labels << "} " << p.queue.Waiting() << '\n';
          });
    // Journal size and connection count are single unlabelled gauges after the per-printer ones.
    out << latency_.Text("tarqfpd_request_duration_seconds");
    out << "# HELP tarqfpd_journal_bytes Size of the document journal.\n"
        << "# TYPE tarqfpd_journal_bytes gauge\ntarqfpd_journal_bytes " << journal_.fileBytes()
        << "\n# HELP tarqfpd_connections Open HTTP connections.\n"
        << "# TYPE tarqfpd_connections gauge\ntarqfpd_connections " << server_->Connections()
        << '\n';
    return out.str();
}

// Configures the server's limits and handlers once, from the constructor. The three GuardedServer
// calls mark each request's phases in order: HeadersRead in pre-routing, Working when a route
// handler starts, Answered from the logger after the response.
void HttpService::Routes() {
    GuardedServer& s = *server_;
    s.set_payload_max_length(config_.maxBodyBytes);
    s.set_keep_alive_max_count(1000);  // a till keeps its connection for many documents
    // The library has one read timeout, so it takes the shorter of the header and body limits.
    s.set_read_timeout(std::min(config_.headerSeconds, config_.bodySeconds), 0);
    s.set_logger(
        [](const httplib::Request&, const httplib::Response&) { GuardedServer::Answered(); });

    // Host, origin and token before anything is read or run.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        GuardedServer::HeadersRead();
        if (!HostAllowed(req.get_header_value("Host"))) {
            // A page of another site whose name was made to point here (DNS rebinding).
            Refuse(res, 403, "Host " + req.get_header_value("Host") + " is not served here.");
            return httplib::Server::HandlerResponse::Handled;
        }
        const std::string origin = req.get_header_value("Origin");
        // The status page's own requests come from the service's origin.
        const bool sameOrigin = origin == "http://" + req.get_header_value("Host");
        // Clients that send no Origin, such as a till's program, skip the CORS checks and go
        // straight to the token.
        if (!origin.empty() && !sameOrigin) {
            if (std::find(config_.origins.begin(), config_.origins.end(), origin) ==
                config_.origins.end()) {
                Refuse(res, 403, "Origin " + origin + " is not allowed.");
                return httplib::Server::HandlerResponse::Handled;
            }
            res.set_header("Access-Control-Allow-Origin", origin);
            res.set_header("Vary", "Origin");
            // Only an allowed foreign origin's OPTIONS is answered here with 204; an OPTIONS
            // without Origin or from the same origin falls through to the token check and then to
            // routing.
            if (req.method == "OPTIONS") {  // a preflight carries no token
                res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
                res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
                res.set_header("Access-Control-Expose-Headers", "Retry-After");
                res.set_header("Access-Control-Max-Age", "600");
                res.status = 204;
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        // The status page is the only route exempt from the token, yet it has still passed the
        // Host and Origin checks above.
        if (req.method == "GET" && req.path == "/")
            return httplib::Server::HandlerResponse::Unhandled;
        const std::string auth = req.get_header_value("Authorization");
        constexpr std::string_view kBearer = "Bearer ";
        // A missing header gets the plain "Bearer" challenge; a header with another scheme or a
        // wrong token gets error="invalid_token". The scheme prefix is compared case-sensitively,
        // including its one space.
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
            // A body already set, such as a route's own Refuse, is kept; only empty library
            // answers get a JSON body, e.g. an unknown route's 404 becomes "No such resource."
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            const char* why = res.status == 413   ? "The request body is too large."
                              : res.status == 404 ? "No such resource."
                                                  : "The request was refused.";
            Refuse(res, res.status, why);
            return httplib::Server::HandlerResponse::Handled;
        }));
    // Exception text from std::exception goes both to the log and to the 500 body; anything else
    // keeps "internal error".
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

    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    // Keys are "METHOD path" exactly as the registration loop below builds them from kRoutes.
    std::map<std::string, Handler> handlers;

    // The page holds no data: its script asks for it with the token the user gives it.
    handlers["GET /"] = [](const httplib::Request&, httplib::Response& res) {
        // connect-src 'self' lets the page's script call only this service; frame-ancestors and
        // X-Frame-Options stop other sites framing the page; no-store keeps it out of caches.
        res.set_header("Content-Security-Policy",
                       "default-src 'none'; script-src 'unsafe-inline'; style-src "
                       "'unsafe-inline'; connect-src 'self'; frame-ancestors 'none'");
        res.set_header("X-Frame-Options", "DENY");
        res.set_header("Cache-Control", "no-store");
        res.set_content(StatusPage(), "text/html; charset=utf-8");
    };
    handlers["GET /documents"] = [this](const httplib::Request&, httplib::Response& res) {
        Json list = Json::array();
        // The 20 most recent journal entries; outcome is null until the entry's state is "done".
        for (const auto& d : journal_.recent(20))
            list.push_back(Json{{"printer", d.printer},
                                {"document", d.id},
                                {"outcome", d.state == "done" ? Json(d.outcome) : Json()},
                                {"time", d.time}});
        Send(res, 200, list);
    };
    handlers["GET /openapi.json"] = [](const httplib::Request&, httplib::Response& res) {
        // The text is already JSON, so it is set directly rather than through Send.
        res.set_content(OpenApiDocument(), "application/json");
    };
    handlers["GET /metrics"] = [this](const httplib::Request&, httplib::Response& res) {
        // version=0.0.4 names the Prometheus text exposition format.
        res.set_content(Metrics(), "text/plain; version=0.0.4");
    };
    handlers["GET /printers"] = [this](const httplib::Request&, httplib::Response& res) {
        Json list = Json::array();
        for (const auto& [name, printer] : printers_)
            list.push_back(Json{{"name", name},
                                {"driver", printer->session.Config().driver},
                                {"port", printer->session.Config().port}});
        Send(res, 200, list);
    };
    // Probing takes each free port for a moment; one discovery at a time, so that two never
    // take each other's ports for ones in use.
    handlers["GET /discover"] = [this](const httplib::Request&, httplib::Response& res) {
        // A second discovery blocks on its own connection thread until the first finishes.
        std::lock_guard lock(discoverMutex_);
        Json list = Json::array();
        for (const auto& found : DiscoverPrinters())
            list.push_back(ToJson(found));
        Send(res, 200, list);
    };

    // A printer runs one list at a time: on the connection's thread when the printer is free,
    // otherwise on the printer's own thread while the connection's thread waits, giving its place
    // up when its client goes before the work has begun.
    const auto queued = [this](httplib::Response& res, const std::string& name,
                               std::function<Reply(PrinterSession&)> job) {
        // An unknown name is answered 404 before anything is queued.
        Printer* printer = Find(name);
        if (!printer) return Refuse(res, 404, "No printer named " + name + ".");
        // Taken here on the connection's thread and carried into the job, so the client check uses
        // this connection's socket whichever thread runs the job.
        const int sock = GuardedServer::Socket();
        auto ticket = printer->queue.Submit([printer, sock, job = std::move(job)] {
            // The connection's thread runs it or waits for it: its socket is still this client's.
            if (GuardedServer::ClientGone(sock)) return Reply{499, {}};
            return job(printer->session);
        });
        // An empty ticket means the queue took no more (its size came from config_.maxQueue); the
        // client is told to retry in 2 seconds.
        if (!ticket) {
            res.set_header("Retry-After", "2");
            return Refuse(res, 503, "Printer " + name + " has too many lists waiting.");
        }
        // Polls every 50 ms. Withdraw is tried only once the client is gone; when it fails, the
        // loop keeps waiting and the list that has begun runs to its end.
        while (ticket->result.wait_for(std::chrono::milliseconds(50)) !=
               std::future_status::ready) {
            // A client gone before its list started gives its place in the queue back at once.
            if (GuardedServer::ClientGone(sock) && printer->queue.Withdraw(ticket->number)) {
                log_.Write(name + ": a client went away before its list was started");
                return Refuse(res, 499, "The client went away.");
            }
        }
        const Reply reply = ticket->result.get();
        if (reply.status == 499) {
            log_.Write(name + ": a client went away before its list was started");
            return Refuse(res, 499, "The client went away.");
        }
        // A zero retryAfter sends no header.
        if (reply.retryAfter) res.set_header("Retry-After", std::to_string(reply.retryAfter));
        Send(res, reply.status, reply.body);
    };

    handlers["GET /printers/{name}/status"] = [queued](const httplib::Request& req,
                                                       httplib::Response& res) {
        // req.matches[1] is the ([^/]+) capture that Pattern put in place of "{name}".
        queued(res, req.matches[1], [](PrinterSession& p) { return p.Status(); });
    };
    handlers["POST /printers/{name}/requests"] = [this, queued](const httplib::Request& req,
                                                                httplib::Response& res) {
        // Latency is added only after queued returns, so it covers parsing, queue wait and
        // printing, and also 404, 503 and 499 answers; the 400 and 413 refusals below return
        // before it and are not counted.
        const auto began = Clock::now();
        Json body;
        try {
            // Only invalid_argument becomes a 400; any other exception reaches the exception
            // handler as a 500.
            body = json_face::ParseJson(req.body);  // keeps amounts exact, as tarqfp run does
        } catch (const std::invalid_argument& e) {
            return Refuse(res, 400, std::string("The body is not valid JSON: ") + e.what());
        }
        // A bare list, or {"document": id, "requests": list} for a document printed once.
        Json requests = body;
        std::string id;
        // {"document": "A1", "requests": [...]} gives id "A1"; a bare list keeps id empty. The 1
        // to 128 limit counts bytes of the string, not characters.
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
        // Also refuses an object whose "requests" is not a list.
        if (!requests.is_array()) return Refuse(res, 400, "The requests must be a JSON list.");
        // The job lambda captures requests and id by value, so its copies stay alive on whichever
        // thread runs it.
        if (requests.size() > config_.maxRequests)
            return Refuse(
                res, 413,
                "At most " + std::to_string(config_.maxRequests) + " requests in one list.");
        queued(res, req.matches[1],
               [requests, id](PrinterSession& p) { return p.RunDocument(requests, id); });
        latency_.Add(std::chrono::duration<double>(Clock::now() - began).count());
    };

    // Each handler is wrapped to call GuardedServer::Working() before it runs; every method other
    // than GET is registered with Post.
    for (const Route& route : kRoutes) {
        Handler handler = handlers.at(std::string(route.method) + " " + route.path);
        Handler guarded = [handler](const httplib::Request& req, httplib::Response& res) {
            GuardedServer::Working();
            handler(req, res);
        };
        if (std::string_view(route.method) == "GET")
            s.Get(Pattern(route.path), guarded);
        else
            s.Post(Pattern(route.path), guarded);
    }
}

}  // namespace tarq::tarqfpd
