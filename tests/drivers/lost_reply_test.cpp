// One fault on the line at each step of the sample receipt, on each driver against the virtual
// printer playing its model: every call's result matches the paper roll, nothing is printed or
// closed twice, and the next receipt prints without the application doing anything about it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "driverlib/drivers/printer_drivers.h"
#include "tests/drivers/printer_line.h"
#include "tests/drivers/roll_text.h"
#include "tests/support/driver_fixtures.h"
#include "tools/fpsim/model_registry.h"

namespace tarq {
namespace {

using Target = fpsim::Faults::Target;

Currency Cy(const char* text) {
    return Currency::parse(text);
}

// LastItem: the item before the close.
enum class Step { Open, Item, LastItem, Close };

// What goes wrong on the line: one of the virtual printer's aimed faults, or the printer
// carrying the command out and then answering nothing until past the driver's re-sync (the
// status read after the command and both re-sync polls lost).
enum class Fault { FrameLost, ReplyLost, ReplyLate, HungUp, OffAndOn, SilentPastResync };
constexpr Target kTargets[] = {Target::DropRequest, Target::DropReply, Target::LateReply,
                               Target::HangUp, Target::Restart};
// Requests the printer leaves unanswered after a command in the last fault: each costs the
// driver one time-out, and a doubtful call waits for no more.
constexpr int kSilentRequests = 3;

struct Line {
    std::string driverName;
    const fpsim::PrinterModel* printerModel;
    bool envelopes;
    test::LineKind kind;
};

struct Case {
    Line line;
    Fault fault;
    Step step;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const auto& name : PrinterDrivers().Names()) {
        const auto* printer = fpsim::findModel(name);
        if (!printer) continue;
        const Line lines[] = {{name, printer, false, test::LineKind::Memory},
                              {name, printer, true, test::LineKind::Memory},
                              {name, printer, false, test::LineKind::Serial}};
        for (const auto& line : lines) {
            for (auto fault : {Fault::FrameLost, Fault::ReplyLost, Fault::ReplyLate, Fault::HungUp,
                               Fault::OffAndOn})
                for (auto step : {Step::Open, Step::Item, Step::Close})
                    cases.push_back({line, fault, step});
            // A lost frame of the last item is caught by the close's total.
            cases.push_back({line, Fault::FrameLost, Step::LastItem});
            for (auto step : {Step::Open, Step::Close})
                cases.push_back({line, Fault::SilentPastResync, step});
        }
        // A printer on the network: the connection dropped, the driver connects again.
        for (auto step : {Step::Open, Step::Item, Step::Close})
            cases.push_back({{name, printer, false, test::LineKind::Tcp}, Fault::HungUp, step});
    }
    return cases;
}

std::string Name(const ::testing::TestParamInfo<Case>& info) {
    const auto& c = info.param;
    static const char* kFaults[] = {"FrameLost", "ReplyLost", "ReplyLate",
                                    "HungUp",    "OffAndOn",  "SilentPastResync"};
    static const char* kSteps[] = {"Open", "Item", "LastItem", "Close"};
    static const char* kLines[] = {"_memory_", "_serial_", "_tcp_"};
    std::string name = c.line.driverName + (c.line.envelopes ? "_enveloped" : "") +
                       kLines[static_cast<int>(c.line.kind)] + kFaults[static_cast<int>(c.fault)] +
                       "_" + kSteps[static_cast<int>(c.step)];
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

// Shown by the test lists in place of the parameter's bytes.
void PrintTo(const Case& param, std::ostream* os) {
    *os << Name(::testing::TestParamInfo<Case>(param, 0));
}

using test::CountRollLines;

// A driver on a printer line, rates programmed.
struct Till {
    Till(const Line& l) : line(l.kind, *l.printerModel) {
        driver = test::CreateOnChannel(PrinterDrivers(), l.driverName, line.TakeChannel());
        driver->SetHuginSveda(l.envelopes);
        driver->SetTimeout(200);
        EXPECT_TRUE(driver->Open());
        TarqFPTaxRates rates;
        rates.TAXRatesUsed = 2;
        rates.TAXRates = {23, 8, -1, -1, -1, -1, -1, -1, -1, -1};
        EXPECT_TRUE(driver->ProgramTaxRatesEx(rates, nullptr, nullptr));
    }
    // A model without the plain open opens its sale receipts with OpenReceiptEx.
    bool Open() {
        return driver->OpenReceipt() ||
               (driver->LastError() == ofpeFeatureNotSupported && driver->OpenReceiptEx(0, 0, 0));
    }
    bool Bread() { return driver->ReceiptItem("Bread", "A", Cy("2.5"), 2, "", Cy("5"), {}, 0); }
    bool Milk() { return driver->ReceiptItem("Milk", "B", Cy("3.2"), 1, "", Cy("3.2"), {}, 0); }
    bool Close() { return driver->CloseReceipt(Cy("8.2"), Cy("10"), {}, 0); }
    bool PrinterHasOpenReceipt() {
        return line.printer.withPrinter(
            [](fpsim::PrinterEngine& p) { return p.state().receipt.open.has_value(); });
    }

    test::PrinterLine line;
    std::unique_ptr<TTarqFiscalPrinterDM> driver;
};

// The request (numbered from 1) that carries the step's command, found on a clean run.
int CommandRequest(const Line& line, Step step) {
    Till clean({line.driverName, line.printerModel, line.envelopes, test::LineKind::Memory});
    const std::size_t before = clean.line.printer.requests().size();
    EXPECT_TRUE(clean.Open() && clean.Bread() && clean.Milk() && clean.Close());
    const auto requests = clean.line.printer.requests();
    const char* code = step == Step::Open ? "$h" : step == Step::Close ? "$e" : "$l";
    int found = 0;
    for (std::size_t i = before; i < requests.size() && (!found || step == Step::LastItem); ++i)
        if (requests[i].find(code) != std::string::npos) found = static_cast<int>(i) + 1;
    if (found) return found;
    ADD_FAILURE() << "no " << code << " request";
    return 0;
}

class LostReply : public ::testing::TestWithParam<Case> {
protected:
    test::FixedLocale locale;
};

TEST_P(LostReply, EveryResultMatchesTheRollAndTheNextReceiptPrints) {
    const Case& c = GetParam();
    const int command = CommandRequest(c.line, c.step);
    Till till(c.line);
    auto& faults = till.line.printer.faults();
    if (c.fault == Fault::SilentPastResync) {
        for (int i = 1; i <= kSilentRequests; ++i)
            faults.aim(Target::DropReply, command + i);
    } else {
        // A lost frame, a hang-up and a restart come with the command's own frame; a lost or
        // late answer is the status read after it.
        const bool ownFrame = c.fault != Fault::ReplyLost && c.fault != Fault::ReplyLate;
        faults.aim(kTargets[static_cast<int>(c.fault)], ownFrame ? command : command + 1);
    }
    // A doubtful call waits for no more than the command's status and the two re-sync polls.
    auto waitsAtMost = [&](Step step) {
        if (c.fault == Fault::SilentPastResync && c.step == step) {
            const int after = static_cast<int>(till.line.printer.requests().size()) - command;
            EXPECT_LE(after, kSilentRequests) << "the call waited for more answers";
        }
    };

    auto unknown = [&] { return till.driver->LastError() == ofpeOutcomeUnknown; };
    const bool opened = till.Open();
    const bool openUnknown = unknown();
    const bool printerOpened = till.PrinterHasOpenReceipt();
    waitsAtMost(Step::Open);
    if (!openUnknown) {
        EXPECT_EQ(opened, till.PrinterHasOpenReceipt());
    }
    const bool bread = till.Bread();
    const bool breadUnknown = unknown();
    const bool milk = till.Milk();
    const bool milkUnknown = unknown();
    const bool closed = till.Close();
    const bool closeUnknown = unknown();
    waitsAtMost(Step::Close);

    std::string roll = till.line.printer.roll();
    auto matches = [&](bool result, bool isUnknown, int printed, const char* what) {
        EXPECT_LE(printed, 1) << what << " printed twice\n" << roll;
        if (!isUnknown) {
            EXPECT_EQ(printed, result ? 1 : 0) << what << "\n" << roll;
        }
    };
    // The family's status shows no trace of an item: a lost item frame goes unseen by the
    // item's own call, and the printer's refusal of the next line number (or of the close's
    // total) brings it once more, so the receipt closes with the lines reported printed.
    matches(bread, breadUnknown, CountRollLines(roll, "Bread"), "Bread");
    matches(milk, milkUnknown, CountRollLines(roll, "Milk"), "Milk");
    matches(closed, closeUnknown, CountRollLines(roll, "KASJER"), "close");
    EXPECT_TRUE(opened || openUnknown || !bread) << "an item sold outside a receipt";
    // A receipt the printer opened gets its sale lines, never lines that take items back.
    if (openUnknown && printerOpened) {
        EXPECT_TRUE(bread && milk) << roll;
    }
    const int closes = CountRollLines(roll, "KASJER");

    // The next receipt: no action of the application in between.
    EXPECT_TRUE(till.Open()) << till.driver->GetLastErrorMessage();
    EXPECT_TRUE(till.driver->ReceiptItem("Tea", "A", Cy("1"), 1, "", Cy("1"), {}, 0))
        << till.driver->GetLastErrorMessage();
    EXPECT_TRUE(till.driver->CloseReceipt(Cy("1"), Cy("1"), {}, 0))
        << till.driver->GetLastErrorMessage();
    roll = till.line.printer.roll();
    EXPECT_EQ(CountRollLines(roll, "Tea"), 1) << roll;
    EXPECT_EQ(CountRollLines(roll, "KASJER"), closes + 1) << roll;
    // A receipt left open was aborted, never continued: nothing of it follows the new header.
    const auto teaAt = roll.find("\nTea");
    std::size_t ended = 0;
    for (const char* end : {"KASJER", "PARAGON ANULOWANY"})
        if (const auto at = roll.rfind(end, teaAt); at != std::string::npos)
            ended = std::max(ended, at);
    const std::string second = roll.substr(ended, teaAt - ended);
    EXPECT_EQ(CountRollLines(second, "Bread") + CountRollLines(second, "Milk"), 0) << roll;
    EXPECT_FALSE(till.PrinterHasOpenReceipt());
}

INSTANTIATE_TEST_SUITE_P(Faults, LostReply, ::testing::ValuesIn(Cases()), Name);

// The error mode set before a command: its answer lost, or the line dropped right after it,
// the command still goes out once and succeeds.
TEST(LostReplyBeforeTheCommand, ErrorModeLostStillOpensTheReceiptOnce) {
    test::FixedLocale locale;
    int checked = 0;
    for (const auto& name : PrinterDrivers().Names()) {
        const auto* printer = fpsim::findModel(name);
        if (!printer) continue;
        for (const auto& [fault, kind] : {std::pair{Target::DropReply, test::LineKind::Memory},
                                          std::pair{Target::HangUp, test::LineKind::Serial}}) {
            const Line line{name, printer, false, kind};
            const int open = CommandRequest(line, Step::Open);
            Till clean({name, printer, false, test::LineKind::Memory});
            clean.Open();
            const auto requests = clean.line.printer.requests();
            // The models that set it send "#e" and read the status before each command.
            if (open < 3 ||
                requests[static_cast<std::size_t>(open) - 3].find("#e") == std::string::npos)
                continue;
            Till till(line);
            till.line.printer.faults().aim(fault, fault == Target::HangUp ? open - 2 : open - 1);
            EXPECT_TRUE(till.Open()) << name << ": " << till.driver->GetLastErrorMessage();
            EXPECT_TRUE(till.PrinterHasOpenReceipt()) << name;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace tarq
