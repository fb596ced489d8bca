// The operations panel and the document windows against the virtual service printer, in each
// of the six error-handling types: every page pressed with its example values, and a receipt, a
// pharmacy receipt and an invoice printed from their windows. Every command the printer gets is
// answered, and the program judges it by its own answer: no time-out, nothing shown for a command
// the printer carried out, the printer's error shown for one it refused.
// The printer's headers come first: Qt's "emit" keyword would rename a member there.
#include "tests/windows/windows_fixtures.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

#include "comm/frame_codec.h"
#include "platform/locale_settings.h"
#include "service/windows/documents/bill_form.h"
#include "service/windows/documents/document_windows.h"
#include "service/windows/documents/invoice_form.h"
#include "service/windows/documents/lines_table.h"
#include "service/windows/documents/pharm_receipt_form.h"
#include "service/windows/main_form.h"
#include "service/windows/operations/operations_dlg.h"
#include "service/windows/operations/page_table.h"
#include "service/windows/window_logic.h"

namespace tarq::windows::operations {
namespace {

// The six error-handling types by the names the test rows carry.
constexpr const char* kErrorTypes[] = {"display",        "full information", "status",
                                       "display and code", "code",           "DLE and ENQ"};

bool reportsErrors(int type) {
    return type == 3 || type == 4;
}

// Pages that show a message by design or work on the second link, which is not open here; and
// page 22, which sets the type under test (pressed once at the start).
const std::set<int> kNotJudged = {5, 22, 37, 47, 57, 76, 80, 81, 82};

// Buttons that work on files (the dialogs are cancelled) or on the page's own fields.
const std::set<std::string> kQuiet = {"SavePrintoutToXMLBT", "LogSaveBT",       "LogOpenBT",
                                      "LogReplayBT",         "GraphicSendBT",   "GraphicChooseBT",
                                      "PrintoutOpenBT",      "SetCKTodayBT",    "SetCKNowBT",
                                      "TrsLnClearBT",        "DepositsInsertBT", "DepositsDeleteBT"};

// A command the printer received and the error it refused it with (0: carried out).
struct Received {
    std::string frame;
    int refused = 0;
};

std::vector<Received> commandsIn(const std::string& log) {
    std::vector<Received> out;
    std::istringstream in(log);
    static const QRegularExpression refusal(R"(^   \(refused: (\d+)\))");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("<- <ESC>P")) out.push_back({line.substr(3)});
        const auto m = refusal.match(QString::fromStdString(line));
        if (m.hasMatch() && !out.empty()) out.back().refused = m.captured(1).toInt();
    }
    return out;
}

// Numbers a wrong command shape gets: the printer did not understand what it was sent.
bool notUnderstood(int error) {
    return error == 1022 || error == 3 || error == 2;
}

std::string describe(const std::vector<Received>& commands, const QStringList& shown) {
    std::string text;
    for (const auto& c : commands)
        text += "\n  " + c.frame + (c.refused ? " refused " + std::to_string(c.refused) : "");
    for (const auto& s : shown)
        text += "\n  shown: " + s.toStdString();
    return text;
}

}  // namespace

class PanelEndToEndTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    MessageBoxes boxes_;

    std::unique_ptr<TMainForm> mainOnCom7() {
        auto main = std::make_unique<TMainForm>(dir_.filePath("KR270Dg.Ini"));
        engine::EngineSettings s;
        s.port = "COM7";
        s.pc2Port = engine::kNoPort;
        main->createEngine(s, buildPortList(onCom7));
        auto& kr = main->engine();
        kr.ReplyTimeout = kr.StandardTimeout = kr.TestTimeout = 1500;
        return main;
    }

    // Waits until the printer has done everything sent so far (it answers ENQ in order), then
    // drops whatever answer is left unread.
    static void sync(TMainForm& main) {
        main.engine().SendControlByte(wire::ENQ);
        main.engine().ResetPorts();
    }

    // The commands the printer got since `from` and what the program showed meanwhile: what was
    // misjudged, empty when each was judged by its own answer.
    static std::string judge(PrinterOnCom7& printer, std::size_t& from, int type,
                             const QStringList& shown, const QString& what) {
        const std::string log = printer.frames();
        const auto commands = commandsIn(log.substr(from));
        from = log.size();
        QStringList reported;
        bool understood = true;
        for (const auto& c : commands) {
            understood = understood && !notUnderstood(c.refused);
            if (c.refused && reportsErrors(type))
                reported << QString("Last error code: %1").arg(c.refused);
        }
        QStringList codes;
        for (const auto& s : shown)
            codes << s.section('\n', 0, 0).trimmed();
        if (understood && codes == reported) return {};
        return "\n" + what.toStdString() + describe(commands, shown);
    }

private slots:
    void initTestCase() { overrideLocaleSettings(LocaleSettings{',', '.', "dd.MM.yyyy"}); }
    void cleanupTestCase() { overrideLocaleSettings(std::nullopt); }
    void init() { boxes_.texts.clear(); }

    void everyPageInEachErrorType_data() {
        QTest::addColumn<int>("type");
        for (int t = 0; t < 6; ++t)
            QTest::newRow(kErrorTypes[t]) << t;
    }

    void everyPageInEachErrorType() {
        QFETCH(int, type);
        PrinterOnCom7 printer;
        auto main = mainOnCom7();
        TOperationsDlg* dlg = installOperationsPanel(*main);
        QStringList panelShown;
        dlg->showMessage = [&](const QString& text) { panelShown << text; };
        if (type < 5) {
            QVERIFY(dlg->selectPage(22));
            auto* page = dynamic_cast<TCommandPage*>(dlg->page(22));
            page->findChild<QComboBox*>("ErrorModeRG")->setCurrentIndex(type);
            page->guard([&] { page->press(0); });
        } else {
            main->engine().SetErrorMode(type);
        }
        sync(*main);
        std::size_t from = printer.frames().size();
        boxes_.texts.clear();
        std::string misjudged;
        for (const auto& row : treeTable()) {
            if (row.number < 1 || kNotJudged.count(row.number)) continue;
            auto* page = dynamic_cast<TCommandPage*>(dlg->page(row.number));
            if (!page) continue;
            QVERIFY(dlg->selectPage(row.number));
            page->askFile = [](bool, const char*) { return QString(); };
            for (std::size_t i = 0; i < page->row().buttons.size(); ++i) {
                const auto& b = page->row().buttons[i];
                if (b.stops || kQuiet.count(b.name)) continue;
                panelShown.clear();
                boxes_.texts.clear();
                page->guard([&] { page->press(i); });
                sync(*main);
                const QString what =
                    QString("type %1, page %2, button %3").arg(type).arg(row.number).arg(b.name);
                misjudged += judge(printer, from, type, boxes_.texts + panelShown, what);
            }
        }
        if (!misjudged.empty()) std::fputs(misjudged.c_str(), stderr);
        QVERIFY2(misjudged.empty(), "misjudged commands above");
    }

    void documentsInEachErrorType_data() { everyPageInEachErrorType_data(); }

    void documentsInEachErrorType() {
        QFETCH(int, type);
        PrinterOnCom7 printer;
        auto main = mainOnCom7();
        installDocumentWindows(*main);
        main->engine().SetErrorMode(type);
        sync(*main);
        std::size_t from = printer.frames().size();
        boxes_.texts.clear();
        QStringList dialogs;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (main->errorDialog() && main->errorDialog()->isVisible()) {
                dialogs << "error dialog";
                main->errorDialog()->reject();
            }
        });
        closer.start(20);
        const auto typeLines = [](LinesTable* grid,
                                  const std::vector<std::vector<const char*>>& rows) {
            for (std::size_t r = 0; r < rows.size(); ++r)
                for (std::size_t col = 0; col < rows[r].size(); ++col)
                    grid->setCellText(static_cast<int>(r) + 1, static_cast<int>(col),
                                      u(rows[r][col]));
        };
        const auto finished = [&](const char* what, PrintOutcome outcome) {
            sync(*main);
            QCOMPARE(outcome, PrintOutcome::Done);
            const std::string misjudged = judge(printer, from, type, boxes_.texts + dialogs, what);
            QVERIFY2(misjudged.empty(), misjudged.c_str());
            boxes_.texts.clear();
        };

        auto* bill = qobject_cast<TBillForm*>(openDocumentWindow(*main, 1));
        QVERIFY(bill);
        typeLines(bill->LinesSG, {{"Piwo jasne", "2", "A", "3.00"},
                                  {"Masło", "1", "A", "8.00", "10%"}});
        bill->RecalcBT->click();
        finished("receipt", bill->print());
        if (QTest::currentTestFailed()) return;
        QCOMPARE(printer.state().totals.dailyReceipts, 1);

        auto* pharmacy = qobject_cast<TPharmReceiptForm*>(openDocumentWindow(*main, 2));
        QVERIFY(pharmacy);
        typeLines(pharmacy->LinesSG, {{"Apap 500 mg", "1", "A", "12.40", "3.20", "R1"},
                                      {"Witamina C", "2", "A", "8.00", "0", ""}});
        pharmacy->RecalcBT->click();
        finished("pharmacy receipt", pharmacy->print());
        if (QTest::currentTestFailed()) return;
        // Cash paid, total, the patient's charge.
        QVERIFY(printer.frames().find("1$e00A<CR>3.20/28.40/3.20/") != std::string::npos);
        QCOMPARE(printer.state().totals.dailyReceipts, 2);

        auto* invoice = qobject_cast<TInvoiceForm*>(openDocumentWindow(*main, 3));
        QVERIFY(invoice);
        typeLines(invoice->LinesSG, {{"Kabel", "3", "A", "12.00"}});
        invoice->RecalcBT->click();
        invoice->InvoiceNumberEd->setText("FV 12/2026");
        invoice->NIPEd->setText("123-456-32-18");
        invoice->BuyerEd->setText(u("Hurtownia Zefir sp. z o.o."));
        invoice->CashierED->setText("K1");
        finished("invoice", invoice->print());
        if (QTest::currentTestFailed()) return;
        QCOMPARE(printer.state().totals.dailyReceipts, 3);
        const std::string roll = printer.printer.roll();
        QVERIFY2(roll.find("Apap 500 mg") != std::string::npos, roll.c_str());
        QVERIFY2(roll.find("Kabel") != std::string::npos, roll.c_str());
    }
};

}  // namespace tarq::windows::operations

QTEST_MAIN(tarq::windows::operations::PanelEndToEndTest)
#include "panel_end_to_end_test.moc"
