/*
 * Drives the print service through its HTTP interface with ServiceTest and checks its effects on
 * the simulated printers' rolls. The tests cover the token file's permissions, plain request lists
 * and status reads, two printers used at once, refusals of bad requests, and documents sent with
 * an id, which a retry must not print twice. Faults are injected by setting the fixture's
 * observer, which reacts to the service's "closing" and "asking" stages by cutting the printer's
 * replies, silencing it or throwing. The restart test stops and starts the service between two
 * attempts, and discovery is checked against extra lines added to TARQ_PORTS.
 */
#include <sys/stat.h>

#include <map>

#include "tests/tarqfpd/service_fixture.h"

namespace tarq::tarqfpd {
namespace {

TEST_F(ServiceTest, TokenFileIsTheUsersOnly) {
    struct stat st {};
    // The fixture created the file, so it exists; only the permission bits are compared.
    ASSERT_EQ(::stat((dir / "token").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    EXPECT_EQ(LoadOrCreateToken(dir / "token"), token);  // kept across starts
    ::chmod((dir / "token").c_str(), 0644);
    // A token file that group and others can read makes loading throw.
    EXPECT_THROW(LoadOrCreateToken(dir / "token"), std::runtime_error);
}

TEST_F(ServiceTest, PrintsAReceiptAndListsPrinters) {
    ProgramRates("front");
    // A bare list, without a document id, gets one result per call.
    const auto r = Post("/printers/front/requests", Receipt().dump());
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    const auto results = Body(r);
    ASSERT_EQ(results.size(), 3u);
    for (const auto& result : results)
        EXPECT_EQ(result["hresult"], 0) << result;
    EXPECT_EQ(front.Receipts(), 1);

    const auto list = Get("/printers");
    ASSERT_EQ(list->status, 200);
    // Both configured printers are listed.
    EXPECT_EQ(Body(list).size(), 2u);
    const auto status = Get("/printers/front/status");
    ASSERT_EQ(status->status, 200) << status->body;
    // The status reports the one receipt and no receipt left open.
    EXPECT_EQ(Body(status)["ReceiptCount"], 1);
    EXPECT_EQ(Body(status)["ReceiptIsOpen"], false);

    // The status page reads the control directly and answers as a request reading it would.
    Json gets = Json::array();
    // Each member is read with a get entry; the answers must equal the status fields one by one,
    // matched by index.
    const char* members[] = {"PrnStatus",       "ReceiptIsOpen",   "ReceiptCount",
                             "LastReceiptOK",   "PrinterIsFiscal", "PrnStatusMessage"};
    for (const char* member : members)
        gets.push_back(Json{{"get", member}});
    const auto read = Post("/printers/front/requests", gets.dump());
    ASSERT_EQ(read->status, 200) << read->body;
    for (std::size_t i = 0; i < std::size(members); ++i)
        EXPECT_EQ(Body(status)[members[i]], Body(read).at(i).at("value")) << members[i];
    // The nested status object carries the count as well.
    EXPECT_EQ(Body(status)["PrnStatus"]["ReceiptCount"], 1);
}

TEST_F(ServiceTest, TwoPrintersInParallel) {
    ProgramRates("front");
    ProgramRates("back");
    // Four clients, two per printer, run at once; each Post makes its own client connection.
    std::vector<std::thread> clients;
    std::atomic<int> ok{0};
    for (const char* printer : {"front", "back", "front", "back"})
        clients.emplace_back([&, printer] {
            const auto r =
                Post(std::string("/printers/") + printer + "/requests", Receipt().dump());
            // Success means the third result, the close, is true; ok is atomic because all threads
            // add to it.
            if (r && r->status == 200 && Body(r).at(2)["result"] == true) ++ok;
        });
    for (auto& c : clients)
        c.join();
    // Each printer ends with two receipts, so neither printer's requests landed on the other.
    EXPECT_EQ(ok, 4);
    EXPECT_EQ(front.Receipts(), 2);
    EXPECT_EQ(back.Receipts(), 2);
}

TEST_F(ServiceTest, RefusalsAreJsonWithTheirCodes) {
    // One byte over the limit: 4097 spaces.
    const std::string big(config.maxBodyBytes + 1, ' ');
    // Headers given per case replace the token default in Post; the no-token case sends a harmless
    // header because an empty set would add the token back.
    struct Case {
        const char* what;
        std::string body;
        httplib::Headers headers;
        int status;
    } cases[] = {
        {"no token", "[]", {{"X-None", "1"}}, 401},
        {"wrong token", "[]", {{"Authorization", "Bearer " + std::string(64, 'a')}}, 401},
        {"not bearer", "[]", {{"Authorization", "Basic " + token}}, 401},
        {"foreign host (DNS rebinding)",
         "[]",
         {{"Authorization", "Bearer " + token}, {"Host", "shop.example:" + std::to_string(port)}},
         403},
        {"loopback name on another port",
         "[]",
         {{"Authorization", "Bearer " + token}, {"Host", "localhost:1"}},
         403},
        {"origin not allowed",
         "[]",
         {{"Authorization", "Bearer " + token}, {"Origin", "http://evil.example"}},
         403},
        {"body over the limit", big, {}, 413},
        {"malformed JSON", "[{\"call\":", {}, 400},
        {"not a list", "{\"call\":\"Open\"}", {}, 400},
    };
    // Every refusal must carry a JSON body whose status field repeats the HTTP code; Body throws
    // if it is not JSON.
    for (const auto& c : cases) {
        const auto r = Post("/printers/front/requests", c.body, c.headers);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
        EXPECT_EQ(Body(r)["status"], c.status) << c.what;
    }
    // An unknown printer name gets 404; its body is not checked.
    const auto unknown = Post("/printers/nobody/requests", "[]");
    EXPECT_EQ(unknown->status, 404);
    EXPECT_EQ(front.printer.roll(), "");  // nothing reached the printer

    // An allowed origin is answered with its CORS header; its preflight needs no token.
    const auto allowed =
        Post("/printers/front/requests", "[]",
             {{"Authorization", "Bearer " + token}, {"Origin", "http://shop.example"}});
    // An empty list from an allowed origin is accepted.
    EXPECT_EQ(allowed->status, 200);
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "http://shop.example");
    // A fresh client with no Authorization header sends the preflight.
    httplib::Client client("127.0.0.1", port);
    const auto preflight = client.Options(
        "/printers/front/requests",
        {{"Origin", "http://shop.example"}, {"Access-Control-Request-Method", "POST"}});
    // 204 answers the preflight without content.
    EXPECT_EQ(preflight->status, 204);
}

TEST_F(ServiceTest, DocumentRetriedWithTheSameIdPrintsOnce) {
    ProgramRates("front");
    // The same id is sent twice with identical requests.
    const auto first = Post("/printers/front/requests", Document("sale-1"));
    ASSERT_EQ(first->status, 200) << first->body;
    EXPECT_EQ(Body(first)["outcome"], "printed");
    EXPECT_EQ(Body(first)["replayed"], false);
    const auto again = Post("/printers/front/requests", Document("sale-1"));
    ASSERT_EQ(again->status, 200);
    EXPECT_EQ(Body(again)["outcome"], "printed");
    // replayed marks the second answer as coming from the record of the first, and its results
    // must match exactly.
    EXPECT_EQ(Body(again)["replayed"], true);
    EXPECT_EQ(Body(again)["results"], Body(first)["results"]);
    EXPECT_EQ(front.Receipts(), 1);
}

// The close's reply is lost: cut (the printer printed) or the command never ran (silence while
// it is sent). The printer is asked, never guessed; "not printed" is no final answer: the retry
// prints.
TEST_F(ServiceTest, LostCloseReplyIsAnsweredFromThePrinter) {
    ProgramRates("front");
    // The cases run in order on one printer, so receipt counts add up: cut prints one receipt and
    // its retry replays it (1, then 1); silent prints nothing and its retry prints, so the roll
    // goes from 1 to 2.
    struct Case {
        const char* id;
        bool runs;
        const char* outcome;
        int receipts;
        const char* retried;
        int receiptsAfterRetry;
    } cases[] = {{"cut", true, "printed", 1, "printed", 1},
                 {"silent", false, "not printed", 1, "printed", 2}};
    for (const auto& c : cases) {
        // At "closing" the case either arms the watcher, so the printer prints but its replies
        // after the close are cut, or silences the printer; at "asking" the faults are cleared so
        // the service's question gets an answer.
        observer = [&](const std::string&, std::string_view stage) {
            auto& faults = front.printer.faults();
            if (stage == "closing") {
                if (c.runs)
                    front.watcher.armed = true;
                else
                    faults.setSilent(true);
            }
            if (stage == "asking") faults.clear();
        };
        const auto r = Post("/printers/front/requests", Document(c.id));
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << c.id << ": " << r->body;
        EXPECT_EQ(Body(r)["results"][2]["result"], false) << c.id;  // the close heard nothing
        EXPECT_EQ(Body(r)["outcome"], c.outcome) << c.id;
        EXPECT_EQ(front.Receipts(), c.receipts) << c.id;
        // Cleared so the retry runs without faults.
        observer = nullptr;
        const auto again = Post("/printers/front/requests", Document(c.id));
        // A printed document stays printed on retry; one not printed prints now.
        EXPECT_EQ(Body(again)["outcome"], c.retried) << c.id;
        EXPECT_EQ(front.Receipts(), c.receiptsAfterRetry) << c.id;
    }
    const auto status = Get("/printers/front/status");
    // Neither case leaves a receipt open on the printer.
    EXPECT_EQ(Body(status)["ReceiptIsOpen"], false);
}

// After a receipt that printed cleanly the next document takes the receipt count it left without
// asking the printer; a list without an id in between makes the service ask again, so a close
// lost after it is still judged by the printer's true count, never answered "printed" wrongly.
TEST_F(ServiceTest, LostCloseAfterOtherPrintingIsJudgedByTheTrueCount) {
    ProgramRates("front");
    // The first case sends the lost document right after one with an id; the second puts one bare
    // receipt between them.
    struct Case {
        const char* name;
        int bareReceiptsBetween;
    } cases[] = {{"straight after a receipt", 0}, {"after a receipt without an id", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Case names serve as document ids, so each case uses ids of its own.
        const std::string first = std::string(c.name) + " 1", lost = std::string(c.name) + " 2";
        ASSERT_EQ(Body(Post("/printers/front/requests", Document(first)))["outcome"], "printed");
        for (int i = 0; i < c.bareReceiptsBetween; ++i)
            ASSERT_EQ(Post("/printers/front/requests", Receipt().dump())->status, 200);
        // Counted after the earlier receipts, whatever the case printed before.
        const int before = front.Receipts();
        observer = [&](const std::string&, std::string_view stage) {
            // Silence from the close onward means the receipt is never printed; clearing at
            // "asking" lets the service query the real count.
            if (stage == "closing") front.printer.faults().setSilent(true);
            if (stage == "asking") front.printer.faults().clear();
        };
        const auto r = Post("/printers/front/requests", Document(lost));
        observer = nullptr;
        ASSERT_EQ(r->status, 200) << r->body;
        // The count is unchanged, so the answer must be not printed; the retry below prints
        // exactly one more.
        EXPECT_EQ(Body(r)["outcome"], "not printed") << r->body;
        EXPECT_EQ(front.Receipts(), before);
        EXPECT_EQ(Body(Post("/printers/front/requests", Document(lost)))["outcome"], "printed");
        EXPECT_EQ(front.Receipts(), before + 1);
    }
}

// The service stops between the close and its reply; the restarted one answers the retry from
// its journal and the printer.
TEST_F(ServiceTest, RestartBetweenCloseAndReply) {
    ProgramRates("front");
    // The watcher lets the receipt print with its close replies cut, and the throw at "asking"
    // ends the request before the printer is asked.
    observer = [&](const std::string&, std::string_view stage) {
        if (stage == "closing") front.watcher.armed = true;
        if (stage == "asking") throw std::runtime_error("killed");
    };
    const auto r = Post("/printers/front/requests", Document("crash-1"));
    ASSERT_TRUE(r);
    // The thrown exception surfaces as status 500.
    EXPECT_EQ(r->status, 500);
    observer = nullptr;
    // Clears whatever the cut left set, so the restarted service hears the printer.
    front.printer.faults().clear();
    // A new journal and service are built over the same directory and config; Start binds again
    // and updates port.
    Shutdown();
    Start();
    const auto again = Post("/printers/front/requests", Document("crash-1"));
    ASSERT_EQ(again->status, 200) << again->body;
    // The retry is answered printed without a second receipt.
    EXPECT_EQ(Body(again)["outcome"], "printed");
    EXPECT_EQ(front.Receipts(), 1);
}

TEST_F(ServiceTest, DiscoveryNamesEachModelAndLeavesPortsInUseAlone) {
    ProgramRates("front");  // the service now holds COM11
    // Three more simulated printers of different models, each on its own terminal.
    VirtualLine ve{"DRUVEX VE 1.0"}, ro{"XT9k RO 1.0"}, pl{"DRUVEX PL 1.0"};
    fpsim::PseudoTerminal nobody;  // a line with nothing behind it
    ::setenv("TARQ_PORTS",
             ("COM11=" + front.pty.portPath() + ";COM13=" + ve.pty.portPath() + ";COM14=" +
              ro.pty.portPath() + ";COM15=" + pl.pty.portPath() + ";COM16=" + nobody.portPath())
                 .c_str(),
             1);
    // The variable now lists COM11 and the new lines but not COM12; the fixture destructor unsets
    // it.
    const auto r = Get("/discover");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    std::map<std::string, nlohmann::json> found;
    // Results are keyed by port name, so the order of the list does not matter.
    for (const auto& port : Body(r))
        found[port["port"]] = port;
    const struct {
        const char* port;
        const char* state;
        const char* model;
    } expected[] = {{"COM11", "in use", nullptr},
                    {"COM13", "printer", "DRUVEX VE 1.0"},
                    {"COM14", "printer", "XT9k RO 1.0"},
                    {"COM15", "printer", "DRUVEX PL 1.0"},
                    {"COM16", "silent", nullptr}};
    for (const auto& e : expected) {
        // Each listed port must appear; the whole body is printed when one is missing.
        ASSERT_TRUE(found.count(e.port)) << e.port << "\n" << r->body;
        EXPECT_EQ(found[e.port]["state"], e.state) << found[e.port];
        // The held port and the silent line carry no expected model, so only their state is
        // checked.
        if (e.model) {
            EXPECT_EQ(found[e.port]["model"], e.model) << found[e.port];
        }
    }
    // The printer in use was not disturbed: it prints on, and the probed ones printed nothing.
    const auto receipt = Post("/printers/front/requests", Receipt().dump());
    ASSERT_EQ(receipt->status, 200) << receipt->body;
    EXPECT_EQ(Body(receipt).at(2)["result"], true) << receipt->body;
    EXPECT_EQ(front.Receipts(), 1);
    // The probed line's roll is checked to be empty, here for ve alone.
    EXPECT_EQ(ve.printer.roll(), "");
}

}  // namespace
}  // namespace tarq::tarqfpd
