// A list recorded by the engine against the virtual printer, saved, loaded and played back by
// fpservice without a display: the printer receives the same frames in the same order.
#include <sstream>

#include "comm/frame_codec.h"
#include "platform/codepage.h"
#include "service/sequences/opr_file.h"
#include "service/sequences/sequence_files.h"
#include "service/sequences/sequence_recorder.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/program_run.h"

namespace tarq::sequences {
namespace {

using engine::testing::EngineOnPrinter;

// Runs the fpservice binary whose path the build supplies as FPSERVICE_PATH, with the given
// arguments appended, and returns its exit code and output.
test::ProgramRun fpservice(const std::string& args) {
    return test::runProgram(std::string(FPSERVICE_PATH) + " " + args);
}

// The frames the printer received, in order, from its log.
std::vector<std::string> receivedFrames(const std::string& log) {
    // Only lines beginning "<- <ESC>P" count, so lone control bytes such as the ENQ sent after
    // recording never add to the frame count.
    std::vector<std::string> frames;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("<- <ESC>P")) frames.push_back(line);
    return frames;
}

// Each test gets its own config home, and path places the test's files inside it.
class Playback : public test::WithOwnConfigHome {
protected:
    std::string path(const char* name) const { return (config_ / name).string(); }

    // Plays `file` on a fresh printer; returns the run and the printer's log.
    std::pair<test::ProgramRun, std::string> play(const std::string& file,
                                                  const std::string& options = "") {
        // The printer lives only in the inner block, so the log is read after the program has
        // exited and the printer is gone.
        std::ostringstream log;
        test::ProgramRun run;
        {
            // The printer is built on COM7, the same port the program is then told to use.
            EngineOnPrinter printer(0, false, "COM7", &log);
            printer.kr->ClosePort();  // the program opens COM7 itself
            run = fpservice("play " + file + " --port COM7 --protocol posnet " + options);
        }
        return {run, log.str()};
    }
};

// A sales line whose name holds bytes above 127, so playback has to carry them unchanged for the
// frames to match.
const engine::SalesLine kMilk = {"1",
                                 "Mleko \xa3\xf3"
                                 "d\xbf",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "5",
                                 "2.5",
                                 "A",
                                 "2"};

// Records three operations, saves and reloads them, then plays the file; the printer must receive
// exactly the frames it received while recording, in the same order.
TEST_F(Playback, ARecordedReceiptPlaysBackAsTheSameFrames) {
    TSequences recorded;
    std::string node;
    std::ostringstream recordLog;
    {
        EngineOnPrinter printer(0, false, "COM7", &recordLog);
        // The origin callback reads `node` at each frame, so setting `node` before each engine
        // call names the operation that call produces.
        TSequenceRecorder recorder(recorded, [&] { return TSequenceRecorder::Origin{node}; });
        printer.view.onSent = [&](const std::string& p) { recorder.FrameSent(p); };
        recorder.Start(false);
        // Names are stored in the system code page; fpservice prints them back as they are written
        // in the expected output below.
        node = utf8ToSystem("Początek paragonu");
        ASSERT_TRUE(printer.kr->Run(engine::Operation::BeginTransaction, {{"0"}, {}, {}}));
        node = utf8ToSystem("Linia paragonu");
        ASSERT_TRUE(printer.kr->SendTransactionLine(kMilk));
        node = utf8ToSystem("Zakończenie paragonu");
        engine::TransactionEnd end;
        end.codeText = "K1";
        end.discount = "0";
        end.total = end.payment = "5";
        ASSERT_TRUE(printer.kr->EndTransaction(end));
        recorder.Stop();
        // Its answer comes after every frame before it was handled and logged.
        printer.kr->SendControlByte(wire::ENQ);
    }
    // One operation per engine call; the line item's frame holds a CR, a byte the file must keep
    // intact for playback to match.
    ASSERT_EQ(recorded.Count(), 3u);
    EXPECT_NE(recorded.Item(1)->Sequence.find('\r'), std::string::npos);
    ASSERT_TRUE(WriteOperationsFile(path("receipt.opr"), recorded));
    TSequences loaded;
    ASSERT_TRUE(ReadOperationsFile(path("receipt.opr"), loaded));
    // The loaded list must compare equal to the recorded one, so the file keeps every field.
    EXPECT_EQ(loaded, recorded);

    const auto [run, log] = play(path("receipt.opr"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // rfind from position 0 tests only that the output begins with these lines: one per operation
    // in order, then the status byte.
    EXPECT_EQ(run.output.rfind("operation 1 of 3, Początek paragonu\noperation 2 of 3, Linia "
                               "paragonu\noperation 3 of 3, Zakończenie paragonu\nstatus byte 0x",
                               0),
              0u)
        << run.output;
    // The frames the printer got during recording serve as the reference for the playback run.
    const auto frames = receivedFrames(recordLog.str());
    EXPECT_EQ(frames.size(), 3u);
    EXPECT_EQ(receivedFrames(log), frames);
}

// The second operation is a line item sent outside a receipt, which the printer refuses; in every
// error mode tried, playback exits with 1, reports that operation with the printer's text, and
// never sends the third frame.
TEST_F(Playback, StopsAtTheFirstRefusalWithTheOperationAndThePrintersText) {
    TSequences list;
    list.Add({"Zegar", 0, wire::buildFrame("#t", true), 0, {}});
    // The second field is the stored delay in milliseconds, here 5 before this operation.
    list.Add({"Linia bez paragonu", 5, wire::buildFrame("1$lX\r1\rA/1/1/", true), 0, {}});
    list.Add({"Wysuw", 0, wire::buildFrame("3#l", true), 0, {}});
    ASSERT_TRUE(WriteOperationsFile(path("bad.opr"), list));
    for (const char* mode : {"", "--error-mode 2", "--error-mode 4"}) {
        SCOPED_TRACE(mode);
        const auto [run, log] = play(path("bad.opr"), mode);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("operation 2 of 3, Linia bez paragonu: Paragon nie został "
                                  "rozpoczęty (Kod błędu: 21)"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("operation 3 of 3"), std::string::npos);
        // The third frame's payload "3#l" is absent from the printer's log, so nothing after the
        // refusal was sent.
        EXPECT_EQ(log.find("3#l"), std::string::npos);
    }
}

TEST_F(Playback, ASequenceFilePlaysAsOneOperationAndABrokenListIsRefused) {
    // A sequence file holds one bare frame, which plays as one operation named after the file.
    WriteSequenceFile(path("clock.seq"), wire::buildFrame("#t", true));
    const auto [run, log] = play(path("clock.seq"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.rfind("operation 1 of 1, clock.seq\nstatus byte 0x", 0), 0u) << run.output;
    EXPECT_EQ(receivedFrames(log).size(), 1u);

    TSequences list;
    list.Add({"A", 0, "#t", 0, {}});
    const auto bytes = EncodeOperations(list);
    // Dropping the last two bytes of an encoded list leaves a file that cannot be read; fpservice
    // refuses it with exit code 3, as it does a missing file.
    WriteSequenceFile(path("cut.opr"), bytes.substr(0, bytes.size() - 2));
    const auto cut = fpservice("play " + path("cut.opr") + " --port COM7");
    EXPECT_EQ(cut.exitCode, 3) << cut.output;
    EXPECT_EQ(fpservice("play " + path("none.opr")).exitCode, 3);
}

// With error mode 0 no status question follows an operation, so the "#s" query's reply is not
// judged as a status byte, the run ends 0, and "#n" never appears in the log.
TEST_F(Playback, TypeZeroAsksNothingAfterEachOperation) {
    // A query among the operations: its reply is not a status byte to be judged.
    TSequences list;
    list.Add({"Informacje", 0, wire::buildFrame("#s", false), 0, {}});
    list.Add({"Stan kasy", 0, wire::buildFrame("#t", true), 0, {}});
    ASSERT_TRUE(WriteOperationsFile(path("query.opr"), list));
    const auto [run, log] = play(path("query.opr"), "--error-mode 0");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("operation 2 of 2, Stan kasy\nstatus byte 0x"), std::string::npos)
        << run.output;
    EXPECT_EQ(log.find("#n"), std::string::npos) << log;
}

TEST_F(Playback, AHostileDelayIsCappedAndCtrlCEndsTheWait) {
    TSequences list;
    // A delay of 2000000000 ms is stored; playback must cap it at 600000 ms and say so before
    // waiting.
    list.Add({"Stan kasy", 2000000000, wire::buildFrame("#t", true), 0, {}});
    ASSERT_TRUE(WriteOperationsFile(path("slow.opr"), list));
    // Ctrl-C once the wait has begun; a program that went on waiting is killed 10 s later.
    std::ostringstream printerLog;
    test::ProgramRun run;
    {
        EngineOnPrinter printer(0, false, "COM7", &printerLog);
        printer.kr->ClosePort();
        const std::string out = path("play.out");
        // The script starts fpservice in the background, polls its output every 50 ms up to 600
        // times for "waiting", sends SIGINT, arms a kill 10 s later, then returns the program's
        // own exit code and prints its output.
        run = test::runProgram(
            "sh -c '" + std::string(FPSERVICE_PATH) + " play " + path("slow.opr") +
            " --port COM7 >" + out + " 2>&1 & pid=$!; i=0; "
            "while ! grep -q waiting " + out + " && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done; "
            "kill -INT $pid; (sleep 10; kill -KILL $pid) >/dev/null 2>&1 & w=$!; "
            "wait $pid; code=$?; kill $w; cat " + out + "; exit $code'");
    }
    // 130 is 128 plus SIGINT's number 2, the usual exit code after Ctrl-C.
    EXPECT_EQ(run.exitCode, 130) << run.output;
    EXPECT_NE(run.output.find("stored delay 2000000000 ms is longer than 600000 ms; waiting "
                              "600000 ms"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("fpservice: stopped"), std::string::npos) << run.output;
    // The wait comes before the operation's frame, so an interrupted wait leaves the printer with
    // no frame at all.
    EXPECT_EQ(receivedFrames(printerLog.str()).size(), 0u);
}

}  // namespace
}  // namespace tarq::sequences
