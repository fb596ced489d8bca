// The status page in a real browser (headless Chromium, driven over its debugging pipe): it loads,
// shows the virtual printer once given the token and prints a test receipt with its button.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>

#include "tests/tarqfpd/service_fixture.h"

namespace tarq::tarqfpd {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Returns the first of two fixed paths that is executable, or an empty string, which makes the
// test skip.
std::string FindBrowser() {
    for (const char* path : {"/usr/bin/chromium", "/usr/lib/chromium/chromium"})
        if (::access(path, X_OK) == 0) return path;
    return "";
}

// A headless browser with a fresh profile, spoken to in its debugging protocol: JSON messages
// ended by a zero byte, over its descriptors 3 (in) and 4 (out).
class Browser {
public:
    Browser(const std::string& program, const fs::path& profile) {
        // in carries commands to the browser and out carries its replies.
        int in[2], out[2];
        // Close-on-exec keeps every original pipe end out of the executed browser; the copies made
        // by dup2 below do not inherit the flag and survive exec as descriptors 3 and 4.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 3);
            ::dup2(out[1], 4);
            // The browser's own output is discarded so it cannot mix into the test's output.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            // The profile sits under the fixture's directory, so each run starts with a fresh one
            // and it is removed with that directory.
            const std::string dataDir = "--user-data-dir=" + profile.string();
            ::execl(program.c_str(), program.c_str(), "--headless", "--no-sandbox", "--disable-gpu",
                    "--disable-quic", "--no-first-run", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync", "--remote-debugging-pipe",
                    dataDir.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        // The parent has closed its copies of the child's ends, so when the browser exits, reads
        // on from_ see end of file instead of blocking.
        to_ = in[1];
        from_ = out[0];
    }
    // The child is killed outright and reaped so no browser process outlives the test.
    ~Browser() {
        ::close(to_);
        ::close(from_);
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

    // Sends a command and waits for its answer (events in between are passed over).
    Json Send(const std::string& method, Json params = Json::object(),
              const std::string& session = "") {
        // Each command gets the next id, which is how its answer is told apart from events and
        // earlier replies.
        Json message{{"id", ++lastId_}, {"method", method}, {"params", std::move(params)}};
        if (!session.empty()) message["sessionId"] = session;
        // The protocol ends each message with a zero byte, appended here after the JSON text.
        const std::string text = message.dump() + '\0';
        if (::write(to_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            throw std::runtime_error("the browser does not listen");
        for (;;) {
            const Json answer = Read();
            // Events carry no id, so value gives -1 and they are skipped, along with any stale
            // answer.
            if (answer.value("id", -1) != lastId_) continue;
            // A protocol error becomes an exception, failing the test with the browser's message.
            if (answer.contains("error")) throw std::runtime_error(answer["error"].dump());
            return answer["result"];
        }
    }
    // The value of a script in the page.
    Json Evaluate(const std::string& session, const std::string& expression) {
        // returnByValue asks for the value as JSON rather than a remote handle, and awaitPromise
        // waits for promises to settle.
        const Json result = Send(
            "Runtime.evaluate",
            {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}}, session);
        // An expression with no value, such as undefined, yields a null Json.
        return result["result"].value("value", Json());
    }
    // Evaluates until the value holds `text` or 15 s pass; the last value.
    std::string WaitFor(const std::string& session, const std::string& expression,
                        const std::string& text) {
        std::string value;
        const auto until = Clock::now() + std::chrono::seconds(40);  // hang guard for a busy machine
        while (Clock::now() < until) {
            const Json v = Evaluate(session, expression);
            // Non-string values are compared by their JSON text.
            value = v.is_string() ? v.get<std::string>() : v.dump();
            if (value.find(text) != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // The last value is returned even when it never matched, so callers compare it themselves
        // and a failure shows what the page held.
        return value;
    }

private:
    Json Read() {
        for (;;) {
            // One read can bring several messages or part of one; whole messages are taken from
            // buffer_ first and the remainder waits for more bytes.
            const auto end = buffer_.find('\0');
            if (end != std::string::npos) {
                const std::string text = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return Json::parse(text);
            }
            pollfd pfd{from_, POLLIN, 0};
            // Thirty seconds without a byte, or a poll error, ends the wait with an exception
            // instead of hanging.
            if (::poll(&pfd, 1, 30000) <= 0) throw std::runtime_error("the browser is silent");
            char chunk[65536];
            const ssize_t n = ::read(from_, chunk, sizeof chunk);
            // Zero means end of file: the browser closed its end or exited.
            if (n <= 0) throw std::runtime_error("the browser went away");
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
    int lastId_ = 0;
    std::string buffer_;
};

TEST_F(ServiceTest, StatusPagePrintsATestReceiptInABrowser) {
    const std::string program = FindBrowser();
    if (program.empty()) GTEST_SKIP() << "no chromium (scripts/deps.sh installs it)";
    // Tax rates are programmed on front before the page prints its test receipt there.
    ProgramRates("front");
    Browser browser(program, dir / "profile");
    // Opens a page on the service's root; attaching with flatten makes the browser take commands
    // for that page on the same pipe, told apart by sessionId.
    const Json target = browser.Send("Target.createTarget",
                                     {{"url", "http://127.0.0.1:" + std::to_string(port) + "/"}});
    const std::string session =
        browser.Send("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}})
            .at("sessionId");
    // The title check shows the page loaded from the service.
    ASSERT_EQ(browser.WaitFor(session, "document.title", "Print service"), "Print service");

    // The token goes in as a JSON string literal so any character in it stays a valid script
    // string.
    browser.Evaluate(session, "document.getElementById('token').value = " + Json(token).dump() +
                                  "; document.getElementById('connect').click(); true");
    // The fourth cell of front's row holds its state; optional chaining gives '' until the row
    // exists, so polling does not throw.
    const std::string state =
        "document.querySelector('tr[data-printer=front] td:nth-child(4)')"
        "?.textContent ?? ''";
    // On failure the page's message is printed to explain why.
    EXPECT_EQ(browser.WaitFor(session, state, "ready"), "ready")
        << browser.Evaluate(session, "document.getElementById('message').textContent").dump();

    // Clicks the test-receipt button of front's row.
    browser.Evaluate(session, "document.querySelector('button[data-printer=front]').click(); true");
    const std::string message =
        browser.WaitFor(session, "document.getElementById('message').textContent", ": printed");
    EXPECT_NE(message.find(": printed"), std::string::npos) << message;
    const std::string documents =
        browser.WaitFor(session, "document.getElementById('documents').textContent", "printed");
    // The documents list is expected to show an id beginning with "test-".
    EXPECT_NE(documents.find("test-"), std::string::npos) << documents;
    // The roll is checked directly on the simulated printer, not through the page.
    const std::string roll = front.printer.roll();
    EXPECT_NE(roll.find("Test"), std::string::npos) << roll;

    // Without the token the page shows the refusal and no printers.
    browser.Evaluate(session,
                     "document.getElementById('token').value = 'wrong';"
                     "document.getElementById('connect').click(); true");
    EXPECT_NE(
        browser.WaitFor(session, "document.getElementById('message').textContent", "not valid")
            .find("not valid"),
        std::string::npos);
}

}  // namespace
}  // namespace tarq::tarqfpd
