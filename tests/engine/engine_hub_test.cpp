// The engine on a hub channel: the daemon started on demand shares the virtual printer's line.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "comm/hub_client.h"
#include "platform/codepage.h"
#include "tests/engine/engine_fixture.h"

using tarq::comm::HubSession;

namespace tarq::engine {
namespace {

namespace fs = std::filesystem;
using testing::EngineOnPrinter;

// XDG runtime and config directories point at a per-process temporary tree, so the hub started
// from TARQ_COMMHUB reads this test's config and parallel runs stay apart.
class EngineOnHub : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() / ("tarq-engine-hub-" + std::to_string(::getpid()));
        fs::create_directories(base_ / "run");
        fs::create_directories(base_ / "config" / "tarq");
        // Owner-only permissions, replacing any others, as the XDG base directory rules require of
        // a runtime directory.
        fs::permissions(base_ / "run", fs::perms::owner_all, fs::perm_options::replace);
        // Channel 1 of the hub uses COM7, the name settingsFor maps to the pty slave.
        std::ofstream(base_ / "config" / "tarq" / "hub") << "1=PortName=COM7\n";
        ::setenv("XDG_RUNTIME_DIR", (base_ / "run").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (base_ / "config").c_str(), 1);
        ::setenv("TARQ_COMMHUB", TARQCOMMHUB_PATH, 1);
    }
    void TearDown() override {
        try {
            // connectRunning throws when no hub is running, and cleanup then goes straight to
            // removing the tree.
            const int pid = HubSession::connectRunning()->ServerPid();
            ::kill(pid, SIGTERM);
            // The hub is polled with signal 0 up to 100 times, 20 ms apart (about 2 s), so the
            // directory is removed only once it has exited or the wait runs out.
            for (int i = 0; i < 100 && ::kill(pid, 0) == 0; ++i)
                ::usleep(20000);
        } catch (const std::exception&) {
        }
        fs::remove_all(base_);
        ::unsetenv("XDG_RUNTIME_DIR");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    fs::path base_;
};

TEST_F(EngineOnHub, ReceiptCashInformationAndRefusalOverTheHub) {
    // The port name "TarqCommHub" routes the instance through the hub instead of opening COM7
    // itself.
    EngineOnPrinter p(0, false, "TarqCommHub");
    ASSERT_TRUE(p.kr->PortOnHub());
    ASSERT_EQ(p.view.tools.back().openHint, utf8ToSystem("Połączenie z TarqCommHub jest otwarte"));
    ASSERT_TRUE(p.kr->Run(Operation::BeginTransaction, {{"0"}, {}, {}}));
    ASSERT_TRUE(
        p.kr->SendTransactionLine({"1", "Mleko", "", "", "", "", "", "5", "2.5", "A", "2"}));
    TransactionEnd end;
    end.codeText = "K1";
    end.discount = "0";
    end.total = end.payment = "5";
    ASSERT_TRUE(p.kr->EndTransaction(end));
    EXPECT_EQ(p.kr->ReadCashInDrawer(), "5");
    EXPECT_TRUE(p.kr->Run(Operation::DailyReport, {}));
    EXPECT_FALSE(p.kr->ReadClock().empty());  // answered after the report ran
    EXPECT_EQ(p.state().fiscal.records.size(), 1u);
    // In error mode 4 the line sent after the closed receipt is refused and reports code 21.
    p.kr->SetErrorMode(4);
    EXPECT_FALSE(p.kr->SendTransactionLine({"1", "X", "", "", "", "", "", "1", "1", "A", "1"}));
    EXPECT_EQ(p.kr->LastErrorCode, 21);
}

}  // namespace
}  // namespace tarq::engine
