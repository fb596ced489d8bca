// Every document on the paper roll exactly once or answered "not printed", never both and never
// a wrong "printed": lost closes, calls in any letter case, a reused id, slow and vanished
// clients, a silent printer, and a journal that stays small.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "tests/tarqfpd/service_fixture.h"

namespace tarq::tarqfpd {
namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// A raw connection to the service from a loopback address of the test's choosing.
class RawClient {
public:
    RawClient(int port, const char* from = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        connected = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    ~RawClient() { Close(); }
    void Send(const std::string& text) { ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // What the service sends until it closes the connection, if it does within `seconds` (0:
    // has done by now).
    std::optional<std::string> ReadToEnd(int seconds) {
        std::string text;
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            pollfd pfd{fd_, POLLIN, 0};
            if (::poll(&pfd, 1, 100) <= 0) {
                if (Clock::now() >= until) break;
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return text;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return std::nullopt;
    }
    // Reads until `text` has come, for at most `seconds`; what came.
    std::string ReadUntil(const std::string& text, int seconds) {
        std::string got;
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (got.find(text) == std::string::npos && Clock::now() < until) {
            pollfd pfd{fd_, POLLIN, 0};
            if (::poll(&pfd, 1, 100) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    bool connected = false;

private:
    int fd_ = -1;
};

std::string PostText(int port, const std::string& token, const std::string& path,
                     const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
           "\r\nAuthorization: Bearer " + token +
           "\r\nConnection: close\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A close whose reply is lost while the printer cannot be asked leaves the document unresolved:
// the printer takes nothing else until its state settled the document, so a later sale can
// neither make it look printed nor keep it unknown for ever.
TEST_F(ServiceTest, UnresolvedCloseIsSettledBeforeAnyOtherSale) {
    ProgramRates("front");
    struct Case {
        const char* name;
        bool printedBeforeLoss;  // the close ran and only its reply was lost
        const char* settled;     // what the retry of the first sale answers
        int receiptsAtEnd;
    } cases[] = {{"reply cut", true, "printed", 3}, {"close never arrived", false, "printed", 3}};
    int before = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string a = std::string(c.name) + " A", b = std::string(c.name) + " B",
                          d = std::string(c.name) + " C";
        auto& faults = front.printer.faults();
        observer = [&](const std::string&, std::string_view stage) {
            if (stage == "closing" && c.printedBeforeLoss) front.watcher.armed = true;
            if (stage == "closing" && !c.printedBeforeLoss) faults.setSilent(true);
            if (stage == "asking") faults.setSilent(true);  // off-line before it can be asked
        };
        const auto lost = Post("/printers/front/requests", Document(a));
        ASSERT_TRUE(lost);
        EXPECT_EQ(lost->status, 503) << lost->body;
        EXPECT_FALSE(lost->get_header_value("Retry-After").empty());
        observer = nullptr;

        // Another sale while the printer still cannot tell: refused, not printed.
        const auto refused = Post("/printers/front/requests", Document(b));
        EXPECT_EQ(refused->status, 503) << refused->body;

        faults.clear();
        // The next sale first settles the unresolved one, then prints.
        const auto next = Post("/printers/front/requests", Document(d));
        ASSERT_EQ(next->status, 200) << next->body;
        EXPECT_EQ(Body(next)["outcome"], "printed");
        const auto retried = Post("/printers/front/requests", Document(a));
        ASSERT_EQ(retried->status, 200) << retried->body;
        EXPECT_EQ(Body(retried)["outcome"], c.settled) << retried->body;
        const auto again = Post("/printers/front/requests", Document(b));
        EXPECT_EQ(Body(again)["outcome"], "printed") << again->body;
        EXPECT_EQ(front.Receipts(), before + c.receiptsAtEnd);
        before = front.Receipts();
    }
    EXPECT_EQ(Body(Get("/printers/front/status"))["ReceiptIsOpen"], false);
}

// Member names are taken in any letter case, as the control takes them; a closing call is known
// by the member it reaches, so it is journalled however it is spelt.
TEST_F(ServiceTest, ClosingCallInAnyLetterCaseIsJournalled) {
    ProgramRates("front");
    const Json receipt = Json::parse(R"([
        {"call":"openreceipt"},
        {"call":"RECEIPTITEM","args":["Bread","A",2.5,2,"szt",5.0]},
        {"call":"closereceipt","args":[5.0,5.0]}])");
    observer = [&](const std::string&, std::string_view stage) {
        if (stage == "closing") front.watcher.armed = true;
        if (stage == "asking") throw std::runtime_error("stopped");  // as if killed
    };
    const auto r = Post("/printers/front/requests", Document("lower", receipt));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 500);
    observer = nullptr;
    front.printer.faults().clear();
    Shutdown();
    Start();
    const auto again = Post("/printers/front/requests", Document("lower", receipt));
    ASSERT_EQ(again->status, 200) << again->body;
    EXPECT_EQ(Body(again)["outcome"], "printed");
    EXPECT_EQ(front.Receipts(), 1);

    PrinterSession session(config.printers[0], *journal, log);
    for (const char* closing : {"CloseReceipt", "closereceiptex", "INVOICECLOSE"})
        EXPECT_TRUE(session.IsClosing(Json{{"call", closing}})) << closing;
    for (const char* other : {"OpenReceipt", "CloseReceiptX", "AbortReceipt"})
        EXPECT_FALSE(session.IsClosing(Json{{"call", other}})) << other;
}

// The close waits for the document's "begun" line to reach the disk: when that flush fails, the
// close is never sent, the receipt the document opened is cancelled and it is not printed; once
// the disk is back, its retry prints it.
TEST_F(ServiceTest, FailedJournalFlushHoldsTheCloseBack) {
    ProgramRates("front");
    journal->setFlush([](int) {
        errno = EIO;
        return false;
    });
    std::atomic<bool> closed{false};
    observer = [&](const std::string&, std::string_view stage) {
        if (stage == "closing") closed = true;
    };
    const auto r = Post("/printers/front/requests", Document("flush"));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(Body(r)["outcome"], "not printed");
    EXPECT_NE(Body(r)["error"].get<std::string>().find(std::strerror(EIO)), std::string::npos)
        << r->body;
    EXPECT_FALSE(closed);
    EXPECT_EQ(front.Receipts(), 0);
    EXPECT_EQ(Body(Get("/printers/front/status"))["ReceiptIsOpen"], false);

    journal->setFlush(nullptr);
    const auto retried = Post("/printers/front/requests", Document("flush"));
    ASSERT_TRUE(retried);
    EXPECT_EQ(Body(retried)["outcome"], "printed") << retried->body;
    EXPECT_TRUE(closed);
    EXPECT_EQ(front.Receipts(), 1);
}

TEST_F(ServiceTest, SameIdWithOtherRequestsIsAConflict) {
    ProgramRates("front");
    ASSERT_EQ(Body(Post("/printers/front/requests", Document("sale-7")))["outcome"], "printed");
    Json other = Receipt();
    other[1]["args"][0] = "Butter";
    const auto r = Post("/printers/front/requests", Document("sale-7", other));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 409) << r->body;
    EXPECT_NE(Body(r)["error"].get<std::string>().find("new id"), std::string::npos);
    EXPECT_EQ(front.printer.roll().find("Butter"), std::string::npos);
    EXPECT_EQ(front.Receipts(), 1);
}

// A printer that cannot be reached answers "not printed" with the reason, and its status names
// the port instead of an error number.
TEST_F(ServiceTest, MissingPrinterSaysWhy) {
    Shutdown();
    config.printers.push_back({"gone", "DRUVEX PL 1.0", "COM19", "Speed=115200;Timeout=300"});
    Start();
    const auto r = Post("/printers/gone/requests", Document("sale-1"));
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(Body(r)["outcome"], "not printed");
    EXPECT_NE(Body(r)["error"].get<std::string>().find("COM19"), std::string::npos) << r->body;
    const auto status = Get("/printers/gone/status");
    EXPECT_EQ(status->status, 503);
    EXPECT_NE(status->body.find("COM19"), std::string::npos) << status->body;
    EXPECT_EQ(status->body.find("Unknown error code"), std::string::npos) << status->body;
}

// A printer that does not answer while the service settles what its journal left unfinished
// at the start holds up neither the listening nor the other printer.
TEST_F(ServiceTest, SilentPrinterAtStartHoldsUpNobodyElse) {
    Shutdown();
    {
        DocumentJournal earlier(dir / "journal", limits);
        JournalEntry begun;
        begun.state = "begun";
        begun.closes = true;
        begun.receiptsBefore = 0;
        earlier.append("back", "left-open", begun, true);
    }
    config.printers[1].config = "Speed=115200;Timeout=6000";
    back.printer.faults().setSilent(true);
    const auto start = Clock::now();
    Start();
    ProgramRates("front");
    const auto r = Post("/printers/front/requests", Document("meanwhile"));
    ASSERT_TRUE(r);
    EXPECT_EQ(Body(r)["outcome"], "printed") << r->body;
    EXPECT_LT(SecondsSince(start), 5.0);  // hang guard, not a speed check
    back.printer.faults().setSilent(false);  // so that the settling ends before the shutdown
}

// A client that asks to be told before it sends its body (as curl does with a larger body) hears
// "100 Continue" at once, not after a body it is still holding back.
TEST_F(ServiceTest, ClientWaitingForContinueIsAnswered) {
    ProgramRates("front");
    const std::string body = Document("continued");
    RawClient client(port);
    ASSERT_TRUE(client.connected);
    client.Send("POST /printers/front/requests HTTP/1.1\r\nHost: 127.0.0.1:" +
                std::to_string(port) + "\r\nAuthorization: Bearer " + token +
                "\r\nConnection: close\r\nContent-Type: application/json\r\nExpect: "
                "100-continue\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\n\r\n");
    const std::string interim = client.ReadUntil("\r\n\r\n", 5);
    EXPECT_EQ(interim.rfind("HTTP/1.1 100 Continue\r\n", 0), 0u) << interim;
    client.Send(body);
    const auto answer = client.ReadToEnd(10);
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->find("HTTP/1.1 200 "), std::string::npos) << *answer;
    EXPECT_NE(answer->find("\"outcome\":\"printed\""), std::string::npos) << *answer;
    EXPECT_EQ(front.Receipts(), 1);
}

// Slow clients hold only their own connections and only for the time limits; one address can
// hold only so many; the others print meanwhile.
TEST_F(ServiceTest, SlowClientsStopNobodyElse) {
    Shutdown();
    // Long enough that all twelve are connected before the first is cut, even on a busy machine.
    config.headerSeconds = 3;
    config.bodySeconds = 3;
    config.maxConnectionsPerAddress = 8;
    Start();
    ProgramRates("front");
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 12; ++i) {
        slow.push_back(std::make_unique<RawClient>(port, "127.0.0.2"));
        ASSERT_TRUE(slow.back()->connected);
        // Half send headers without their end, half headers and a part of the body.
        slow.back()->Send(
            i % 2 ? "GET /printers HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                  : PostText(port, token, "/printers/front/requests", Document("slow", Receipt()))
                        .substr(0, 200));
    }
    const auto start = Clock::now();
    const auto r = Post("/printers/front/requests", Document("meanwhile"));
    ASSERT_TRUE(r);
    EXPECT_EQ(Body(r)["outcome"], "printed");
    EXPECT_LT(SecondsSince(start), 5.0);  // hang guard, not a speed check

    int refused = 0, cut = 0;
    for (auto& client : slow) {
        const auto answer = client->ReadToEnd(10);
        ASSERT_TRUE(answer) << "a slow client was never let go";
        if (answer->find(" 503 ") != std::string::npos)
            ++refused;
        else
            ++cut;
    }
    EXPECT_EQ(refused, 4);  // beyond the 8 one address may hold
    EXPECT_EQ(cut, 8);
    EXPECT_EQ(front.Receipts(), 1);
}

// Requests for a busy printer wait in its own bounded queue; beyond it they are told when to
// come back, and the other printer prints meanwhile. A client that gave up while its list was
// waiting never gets it printed, and its place is free at once.
TEST_F(ServiceTest, BusyPrinterKeepsItsQueueToItself) {
    Shutdown();
    config.maxQueue = 2;
    config.printers[1].config = "Speed=115200;Timeout=3000";
    Start();
    ProgramRates("front");
    ProgramRates("back");
    back.printer.faults().setDelay(std::chrono::milliseconds(600));  // a receipt takes seconds
    std::vector<std::unique_ptr<RawClient>> waiting;
    for (int i = 0; i < 6; ++i) {
        waiting.push_back(std::make_unique<RawClient>(port));
        waiting.back()->Send(PostText(port, token, "/printers/back/requests",
                                      Document("back-" + std::to_string(i))));
        // The first is on the printer before the others come, so that two of them wait.
        if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = Clock::now();
    for (int i = 0; i < 3; ++i) {
        const auto r = Post("/printers/front/requests", Document("front-" + std::to_string(i)));
        ASSERT_TRUE(r);
        EXPECT_EQ(Body(r)["outcome"], "printed") << r->body;
    }
    EXPECT_LT(SecondsSince(start), 3.0);  // hang guard, not a speed check
    EXPECT_EQ(front.Receipts(), 3);

    // One is on the printer, two wait, the other three were told when to come back.
    int busy = 0;
    for (auto& client : waiting) {
        const auto answer = client->ReadToEnd(0);
        if (answer && answer->find(" 503 ") != std::string::npos) {
            EXPECT_NE(answer->find("Retry-After: "), std::string::npos) << *answer;
            ++busy;
        }
    }
    EXPECT_EQ(busy, 3);
    for (auto& client : waiting)
        client->Close();  // the clients give up
    // Their places in the queue come free at once, while the first list is still printing.
    const auto freed = Clock::now() + std::chrono::seconds(10);
    while (Get("/metrics")->body.find("tarqfpd_queue_waiting{printer=\"back\"} 0") ==
               std::string::npos &&
           Clock::now() < freed)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(back.Receipts(), 0) << "the places came free only when the printer got to them";
    back.printer.faults().clear();
    // The status goes through the same queue: it answers once the lists before it are done (and
    // is told to come back while the queue is full).
    const auto until = Clock::now() + std::chrono::seconds(15);
    int status = 0;
    while (status != 200 && Clock::now() < until) {
        status = Get("/printers/back/status")->status;
        if (status == 503) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(status, 200);
    EXPECT_EQ(back.Receipts(), 1) << "only the list that had started";
}

// Outcomes beyond the kept count go when the journal is rewritten; unfinished documents stay,
// and what was kept reads back the same after a restart.
TEST(DocumentJournalTest, RewriteKeepsTheNewestAndTheUnfinished) {
    const fs::path dir = fs::temp_directory_path() / ("journal_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string path = dir / "deep" / "folder" / "journal";  // made when missing
    const auto done = [](int n) {
        JournalEntry e;
        e.state = "done";
        e.outcome = "printed";
        e.digest = "d" + std::to_string(n);
        e.results = Json::array({Json{{"hresult", 0}, {"n", n}}});
        return e;
    };
    {
        DocumentJournal journal(path, JournalLimits{std::chrono::hours(1), 100});
        JournalEntry open;
        open.state = "begun";
        open.closes = true;
        journal.append("front", "open", open, true);
        for (int n = 0; n < 5000; ++n)
            journal.append("front", "id" + std::to_string(n), done(n), false);
        EXPECT_LE(journal.size(), 101u + 1024);
        EXPECT_LT(journal.fileBytes(), 200u * 1024);
        EXPECT_TRUE(journal.compact());
        EXPECT_EQ(journal.size(), 101u);
    }
    DocumentJournal journal(path, JournalLimits{std::chrono::hours(1), 100});
    EXPECT_EQ(journal.size(), 101u);
    EXPECT_EQ(journal.unfinished("front"), std::vector<std::string>{"open"});
    EXPECT_FALSE(journal.find("front", "id4899"));
    const auto kept = journal.find("front", "id4999");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->results[0]["n"], 4999);
    EXPECT_EQ(kept->digest, "d4999");

    DocumentJournal expiring(path, JournalLimits{std::chrono::seconds(-1), 100});
    EXPECT_TRUE(expiring.compact());
    EXPECT_EQ(expiring.size(), 1u);  // outcomes past their time go, the unfinished one stays
    fs::remove_all(dir);
}

TEST_F(ServiceTest, MetricsAndTheInterfaceDescription) {
    ProgramRates("front");
    ASSERT_EQ(Body(Post("/printers/front/requests", Document("m-1")))["outcome"], "printed");
    const auto metrics = Get("/metrics");
    ASSERT_EQ(metrics->status, 200);
    for (const char* line : {"tarqfpd_printer_up{printer=\"front\"} 1",
                             "tarqfpd_printer_receipt_open{printer=\"front\"} 0",
                             "tarqfpd_documents_total{printer=\"front\",outcome=\"printed\"} 1",
                             "tarqfpd_documents_unresolved{printer=\"front\"} 0",
                             "tarqfpd_request_duration_seconds_count 2"})
        EXPECT_NE(metrics->body.find(line), std::string::npos) << line << "\n" << metrics->body;

    // The description names exactly the routes served, and each of them answers.
    const auto described = Get("/openapi.json");
    ASSERT_EQ(described->status, 200);
    const Json openapi = Body(described);
    EXPECT_EQ(openapi["openapi"], "3.0.3");
    std::vector<std::string> routes;
    for (const auto& [path, operations] : openapi["paths"].items())
        for (const auto& [method, operation] : operations.items()) {
            std::string name = method;
            for (char& ch : name)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            routes.push_back(name + " " + path);
        }
    std::sort(routes.begin(), routes.end());
    auto served = HttpService::RouteNames();
    std::sort(served.begin(), served.end());
    EXPECT_EQ(routes, served);
    for (const auto& route : served) {
        std::string path = route.substr(route.find(' ') + 1);
        if (const auto at = path.find("{name}"); at != std::string::npos)
            path.replace(at, 6, "front");
        const auto r = route[0] == 'G' ? Get(path) : Post(path, "[]");
        ASSERT_TRUE(r) << route;
        EXPECT_EQ(r->status, 200) << route << ": " << r->body;
    }
}

}  // namespace
}  // namespace tarq::tarqfpd
