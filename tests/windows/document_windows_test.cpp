// The document windows as a technician drives them: a receipt, a pharmacy receipt and an invoice
// composed in their windows, recalculated, saved, closed, opened again and sent to the virtual
// service printer, with the paper roll and the frames on its log checked. Screenshots of each.
// The printer's headers come first: Qt's "emit" keyword would rename a member there.
#include "tests/windows/windows_fixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "platform/locale_settings.h"
#include "service/documents/document_files.h"
#include "service/documents/document_kind.h"
#include "service/windows/documents/bill_form.h"
#include "service/windows/documents/document_windows.h"
#include "service/windows/documents/invoice_form.h"
#include "service/windows/documents/lines_table.h"
#include "service/windows/documents/pharm_receipt_form.h"
#include "service/windows/main_form.h"
#include "service/windows/window_logic.h"

namespace tarq::windows {
namespace {

void typeLines(LinesTable* grid, const std::vector<std::vector<const char*>>& rows) {
    int line = 1;
    for (const auto& cells : rows) {
        for (std::size_t column = 0; column < cells.size(); ++column)
            grid->setCellText(line, static_cast<int>(column), u(cells[column]));
        ++line;
    }
}

// Plain substring test; callers pass the whole frame log or roll to QVERIFY2 so a failed check
// prints what actually went out.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A file that cannot be opened yields an empty array instead of failing the test, so the byte
// comparisons only mean something once the file has been written.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keys as a technician types them, to whatever has the focus (the active window when nothing
// in it has).
QWidget* keyTarget() {
    // No focused widget happens right after windows open or close; the active top-level window
    // then takes the key, as a real keyboard would send it.
    QWidget* target = QApplication::focusWidget();
    return target ? target : QApplication::activeWindow();
}
// The target is looked up again for every character because typing into the grid opens a cell
// editor and moves the focus after the first key.
void typeKeys(const QString& text) {
    for (const QChar c : text)
        if (QWidget* target = keyTarget()) QTest::keyClick(target, c.toLatin1());
}
// For keys that are not characters or that need modifiers, such as Tab, Delete or Ctrl+S.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QWidget* target = keyTarget()) QTest::keyClick(target, key, modifiers);
}

// The search resumes one character after each hit, so overlapping matches count: "aaa" holds "aa"
// twice. Tests use it to count frames of one kind, such as two "$hFV 12/2026" after two sends.
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Matches the top-level menu by its exact text, ampersand included, and skips separators; items of
// every top menu with that title are gathered.
QStringList menuItems(TMainForm& main, const char* title) {
    QStringList items;
    for (QAction* a : main.menuBar()->actions())
        if (a->menu() && a->text() == u(title))
            for (QAction* item : a->menu()->actions())
                if (!item->isSeparator()) items << item->text();
    return items;
}

}  // namespace

// Each private slot is one test case run by QTest in order; initTestCase and cleanupTestCase
// bracket them all and init runs before each one.
class DocumentWindowsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The texts of message boxes that appear during a test, read through boxes_.texts; init
    // empties it so each test sees only its own boxes.
    MessageBoxes boxes_;

    // Builds a main window whose settings file lives in the temporary folder, with its engine on
    // COM7 and no second port. The document windows are installed before the form is returned,
    // because openDocumentWindow needs them.
    std::unique_ptr<TMainForm> mainOnCom7() {
        auto form = std::make_unique<TMainForm>(dir_.filePath("KR270Dg.Ini"));
        engine::EngineSettings s;
        s.port = "COM7";
        s.pc2Port = engine::kNoPort;
        form->createEngine(s, buildPortList(onCom7));
        form->engine().ReplyTimeout = 3000;
        installDocumentWindows(*form);
        return form;
    }
    // The cast yields null when the window opened for that type is not a Form, which the tests
    // check. Type 1 opens a receipt, 2 a pharmacy receipt and 3 an invoice, as the titles checked
    // below show.
    template <class Form>
    Form* open(TMainForm& main, int type) {
        auto* form = qobject_cast<Form*>(openDocumentWindow(main, type));
        // The default answer is an empty name, so no window saves to disk unless a test puts in
        // its own askSaveName.
        if (form) form->askSaveName = [this](const QString&) { return QString(); };
        return form;
    }
    // The main window large enough for the document window maximised in it.
    static void windowShot(TMainForm& main, const QString& name) {
        // The fixed size keeps the screenshots the same from run to run.
        main.resize(900, 900);
        main.mdiArea()->activeSubWindow()->showMaximized();
        screenshot(main, name);
        // Restored afterwards so later steps work with the sub window in its normal state.
        main.mdiArea()->activeSubWindow()->showNormal();
    }
    // The printer has done every command once it answers a query after them.
    static void settle(TMainForm& main) { main.engine().ReadClock(); }

private slots:
    // Comma as the decimal sign and a day-first dotted date, which is why totals read like "17,69
    // zł".
    void initTestCase() { overrideLocaleSettings(LocaleSettings{',', '.', "dd.MM.yyyy"}); }
    // Drops the override once all cases have run.
    void cleanupTestCase() { overrideLocaleSettings(std::nullopt); }
    void init() { boxes_.texts.clear(); }

    // Prices are typed with either decimal sign ("3.00", "4,50") and both are read the same.
    void receiptComposedSavedLoadedAndPrinted() {
        PrinterOnCom7 printer;
        auto main = mainOnCom7();
        main->show();
        auto* bill = open<TBillForm>(*main, 1);
        QVERIFY(bill);
        QCOMPARE(bill->windowTitle(), u("Nowy paragon"));
        // The active window's own items stand in the main menu.
        QVERIFY(menuItems(*main, "&Plik").contains(u("&Wyślij do KR270")));
        QVERIFY(menuItems(*main, "&Narzędzia").contains(u("&Kontrola bazy danych")));

        typeLines(bill->LinesSG, {{"Piwo jasne", "2", "A", "3.00"},
                                  {"Chleb", "1", "A", "4,50"},
                                  {"Masło", "1", "A", "7.99", "10%"}});
        bill->RecalcBT->click();
        QCOMPARE(bill->TotalLB->text(), u("17,69 zł"));  // 6.00 + 4.50 + (7.99 − 0.80)
        QCOMPARE(bill->PaymentsSG->item(0, 1)->text(), u("17,69"));
        // Editing a line and recalculating follows the edit; a line after a gap counts nowhere.
        bill->LinesSG->setCellText(2, 1, "3");
        bill->LinesSG->setCellText(5, 0, u("Po przerwie"));
        bill->LinesSG->setCellText(5, 3, "100");
        bill->RecalcBT->click();
        QCOMPARE(bill->TotalLB->text(), u("26,69 zł"));
        bill->LinesSG->setCurrentCell(2, 0);  // line 3
        bill->DeleteLineBT->click();
        bill->RecalcBT->click();
        QCOMPARE(bill->TotalLB->text(), u("19,50 zł"));
        bill->InsertLineBT->click();
        QCOMPARE(bill->LinesSG->cellText(3, 0), QString());
        bill->LinesSG->setCellText(3, 0, u("Masło"));
        bill->LinesSG->setCellText(3, 1, "1");
        bill->LinesSG->setCellText(3, 2, "A");
        bill->LinesSG->setCellText(3, 3, "7.99");
        bill->LinesSG->setCellText(3, 4, "10%");
        bill->RecalcBT->click();
        QCOMPARE(bill->TotalLB->text(), u("26,69 zł"));
        bill->CashierED->setText("K1");
        bill->FooterME->setPlainText(u("Dziękujemy\nZapraszamy ponownie"));

        // Save as, then save again under that name; the file holds the window's receipt.
        const QString path = dir_.filePath("zakupy.par");
        // The name is given only when the proposal equals the window title, so the save also
        // checks what name the window proposes.
        bill->askSaveName = [&](const QString& proposed) {
            return proposed == u("Nowy paragon") ? path : QString();
        };
        // A new document has no name yet, so the main window's Save goes through askSaveName; the
        // title then becomes the file name.
        main->action("FileSave")->trigger();
        QCOMPARE(bill->windowTitle(), u("zakupy.par"));
        documents::DocumentSettings settings;
        // Only three lines are stored: the line after the gap is not saved.
        const auto saved = documents::loadReceiptFile(path.toStdString(), 0, settings);
        QCOMPARE(saved.lines.lineCount(), 3);
        QCOMPARE(saved.lines.cell(1, 0), std::string("Piwo jasne"));
        QCOMPARE(saved.cashier, std::string("K1"));
        QCOMPARE(saved.footer.size(), std::size_t{2});
        // A second save writes under the name already held; the changed price reaches the file,
        // and it is then set back so the reopened file matches the totals checked below.
        bill->LinesSG->setCellText(1, 3, "3.10");
        QVERIFY(bill->save());
        QCOMPARE(documents::loadReceiptFile(path.toStdString(), 0, settings).lines.cell(1, 3),
                 std::string("3.10"));
        bill->LinesSG->setCellText(1, 3, "3.00");
        QVERIFY(bill->save());
        main->mdiArea()->closeAllSubWindows();
        // Lets the closing of the sub windows finish before the Open action, so the active sub
        // window afterwards is the reopened one.
        QCoreApplication::processEvents();

        // Open it again through the main window's Open action, as a receipt (filter 1).
        main->askOpenFile = [&] { return std::pair<QString, int>{path, 1}; };
        main->action("FileOpen")->trigger();
        // Open picks the window kind from the filter number, so a receipt window holds the file.
        auto* loaded = qobject_cast<TBillForm*>(main->mdiArea()->activeSubWindow()->widget());
        QVERIFY(loaded);
        QCOMPARE(loaded->windowTitle(), u("zakupy.par"));
        QCOMPARE(loaded->LinesSG->cellText(3, 0), u("Masło"));
        QCOMPARE(loaded->CashierED->text(), u("K1"));
        // The payment is recomputed from the saved lines: 26.69 again, the discount included.
        QCOMPARE(loaded->PaymentsSG->item(0, 1)->text(), u("26,69"));
        windowShot(*main, "receipt_window.png");

        // The virtual printer takes no line discounts: the discount goes before printing.
        loaded->LinesSG->setCellText(3, 4, "");
        // Without the discount: 6.00 + 13.50 + 7.99 = 27.49.
        loaded->RecalcBT->click();
        QCOMPARE(loaded->TotalLB->text(), u("27,49 zł"));
        main->action("FPSend")->trigger();
        // Without this the frames read below could miss commands still on their way.
        settle(*main);
        // frames() returns the whole log so far, which is why later reads in this test still
        // contain these frames.
        const std::string frames = printer.frames();
        QVERIFY2(contains(frames, "<ESC>P0;0$h"), frames.c_str());
        QVERIFY2(contains(frames, "1$lPiwo jasne<CR>2<CR>A/3.00/6.00/"), frames.c_str());
        QVERIFY2(contains(frames, "3$lMas<#$92>o<CR>1<CR>A/7.99/7.99/"), frames.c_str());
        QVERIFY2(contains(frames, "1;0;2;0;0;1$eK1<CR>Dzi"), frames.c_str());
        // The line after the gap never reaches the printer.
        QVERIFY2(!contains(frames, "Po przerwie"), frames.c_str());
        const std::string roll = printer.printer.roll();
        QVERIFY2(contains(roll, "Piwo jasne"), roll.c_str());
        // The roll may print the total with either decimal sign, so both are accepted.
        QVERIFY2(contains(roll, "27.49") || contains(roll, "27,49"), roll.c_str());
        QCOMPARE(printer.state().totals.dailyReceipts, 1);

        // The database check from the merged menu and the cancel from the pop-up menu.
        loaded->toolMenuItems().front()->trigger();
        // Every pop-up item with the cancel text is triggered.
        for (QAction* item : loaded->popupMenu()->actions())
            if (item->text() == u("Anuluj paragon")) item->trigger();
        settle(*main);
        const std::string checks = printer.frames();
        QVERIFY2(contains(checks, "<ESC>P0#b"), checks.c_str());
        QVERIFY2(contains(checks, "<ESC>P1#bPiwo jasne<CR>A/"), checks.c_str());
        QVERIFY2(contains(checks, "<ESC>P2#b"), checks.c_str());
        QVERIFY2(contains(checks, "<ESC>P0$e"), checks.c_str());
        // Nothing in this test may raise a message box.
        QVERIFY2(boxes_.texts.isEmpty(), qPrintable(boxes_.texts.join("; ")));
        main->close();
    }

    // The invoice has no discount field, and the buyer option starts at its second entry.
    void invoiceSentByF6AndByTheMainWindow() {
        PrinterOnCom7 printer;
        auto main = mainOnCom7();
        main->show();
        auto* invoice = open<TInvoiceForm>(*main, 3);
        QVERIFY(invoice);
        QCOMPARE(invoice->windowTitle(), u("Nowa faktura"));
        QVERIFY(!invoice->DiscountED->isVisibleTo(invoice));
        QCOMPARE(invoice->BuyerOptCB->currentIndex(), 1);
        typeLines(invoice->LinesSG,
                  {{"Usługa serwisowa", "1", "A", "120"}, {"Kabel", "2", "A", "15.50"}});
        invoice->RecalcBT->click();
        // 120 + 2 × 15.50 = 151.00.
        QCOMPARE(invoice->TotalLB->text(), u("151,00 zł"));
        invoice->InvoiceNumberEd->setText("FV 12/2026");
        invoice->NIPEd->setText("123-456-32-18");
        invoice->BuyerEd->setText(u("Hurtownia Zefir sp. z o.o."));
        invoice->SellerEd->setText("Serwis Kas Fiskalnych");
        invoice->SkipCurrenctRecordChb->setChecked(true);
        invoice->PaidDateEd->setDate(QDate(2026, 12, 20));
        invoice->FooterME->setPlainText("1\n2\n3\n4\n5\n6\n7");
        invoice->CashierED->setText("K1");

        const QString path = dir_.filePath("faktura.par");
        invoice->askSaveName = [&](const QString&) { return path; };
        // saveAs asks for the name even though none was given before, and returns true once it has
        // written.
        QVERIFY(invoice->saveAs());
        main->mdiArea()->closeAllSubWindows();
        QCoreApplication::processEvents();
        main->askOpenFile = [&] { return std::pair<QString, int>{path, 3}; };
        main->action("FileOpen")->trigger();
        auto* loaded = qobject_cast<TInvoiceForm*>(main->mdiArea()->activeSubWindow()->widget());
        QVERIFY(loaded);
        QCOMPARE(loaded->InvoiceNumberEd->text(), u("FV 12/2026"));
        QCOMPARE(loaded->PaidDateEd->date(), QDate(2026, 12, 20));
        QVERIFY(loaded->SkipCurrenctRecordChb->isChecked());
        QCOMPARE(loaded->LinesSG->cellText(2, 0), u("Kabel"));
        windowShot(*main, "invoice_window.png");

        // F6 in the invoice window sends the invoice, not a receipt.
        loaded->LinesSG->setFocus();
        // The key goes straight to the grid, so this checks the window's own F6 and not the main
        // window's.
        QTest::keyClick(loaded->LinesSG, Qt::Key_F6);
        settle(*main);
        std::string frames = printer.frames();
        // Seven footer lines announced, five sent; end mode 2 for the amounts block alone; an
        // empty "Zapłacono" sends 0 in the paid flag's place.
        QVERIFY2(
            contains(frames,
                     "7;5;1;0;0;0;1;0;0;0$hFV 12/2026<CR>1<CR>2<CR>3<CR>4<CR>5<CR>123-456-32-18<CR>"
                     "2026-12-20<CR>"),
            frames.c_str());
        QVERIFY2(contains(frames, "1;0;0;0;0;0;0;1;1;0;0;0;0;0;2$eK1<CR><CR>Hurtownia"),
                 frames.c_str());
        QVERIFY2(contains(frames, "Fiskalnych<CR>151.00/151.00/"), frames.c_str());
        // The frame that opened the receipt in the first test must not appear: this send is an
        // invoice only.
        QVERIFY2(!contains(frames, "<ESC>P0;0$h"), frames.c_str());

        // The main window's send action sends it the same way.
        main->action("FPSend")->trigger();
        settle(*main);
        frames = printer.frames();
        // The log holds both sends, the F6 one and the menu one, so the invoice header appears
        // twice.
        QCOMPARE(occurrences(frames, "$hFV 12/2026"), 2);
        main->close();
    }

    void dateGoesToThePrinterInItsOwnFormUnderTheCLocale() {
        // A dot decimal, a slash date separator and a month-first two-digit-year pattern make the
        // screen's date differ from what the printer takes.
        overrideLocaleSettings(LocaleSettings{'.', '/', windowsDatePattern("%m/%d/%y")});
        PrinterOnCom7 printer;
        auto main = mainOnCom7();
        auto* invoice = open<TInvoiceForm>(*main, 3);
        typeLines(invoice->LinesSG, {{"Kabel", "1", "A", "15.50"}});
        invoice->RecalcBT->click();
        invoice->PaidDateEd->setDate(QDate(2026, 12, 13));
        QCOMPARE(invoice->PaidDateEd->text(), u("12/13/26"));  // the screen follows the locale
        main->action("FPSend")->trigger();
        settle(*main);
        const std::string frames = printer.frames();
        // The printer gets year-month-day with a four-digit year whatever the screen shows.
        QVERIFY2(contains(frames, "<CR>2026-12-13<CR>"), frames.c_str());
        QVERIFY2(!contains(frames, "12/13/26"), frames.c_str());
        main->close();
        // Puts back the locale of initTestCase for the cases that follow, since cleanupTestCase
        // only runs at the end.
        overrideLocaleSettings(LocaleSettings{',', '.', "dd.MM.yyyy"});
    }

    void anInvoiceOpenedThroughAllFilesIsSavedByteForByte() {
        PrinterOnCom7 printer;
        auto main = mainOnCom7();
        main->show();
        // Keyboard shortcuts below need the main window to be the active one.
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        auto* invoice = open<TInvoiceForm>(*main, 3);
        typeLines(invoice->LinesSG, {{"Usługa serwisowa", "1", "A", "120"}});
        invoice->InvoiceNumberEd->setText("FV 7/2026");
        invoice->NIPEd->setText("123-456-32-18");
        invoice->BuyerEd->setText(u("Hurtownia Zefir"));
        invoice->SellerEd->setText("Serwis");
        invoice->PaidDateEd->setDate(QDate(2026, 12, 20));
        invoice->FooterME->setPlainText(u("Dziękujemy"));
        const QString path = dir_.filePath("fv_cala.par");
        invoice->askSaveName = [&](const QString&) { return path; };
        QVERIFY(invoice->saveAs());
        // The bytes written by saveAs are the reference for both later checks.
        const QByteArray written = bytesOf(path);
        main->mdiArea()->closeAllSubWindows();
        QCoreApplication::processEvents();

        // "Wszystkie pliki" (the fourth filter): the file holds an invoice, so an invoice
        // window opens it, and Ctrl+S writes it back as it was.
        main->askOpenFile = [&] { return std::pair<QString, int>{path, 4}; };
        main->action("FileOpen")->trigger();
        auto* loaded = qobject_cast<TInvoiceForm*>(main->mdiArea()->activeSubWindow()->widget());
        QVERIFY(loaded);
        QCOMPARE(loaded->NIPEd->text(), u("123-456-32-18"));
        loaded->LinesSG->setFocus();
        // Ctrl+S on a named document writes without asking, and must reproduce the file exactly.
        pressKey(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(bytesOf(path), written);

        // A receipt window made to read it does not write it poorer under the same name.
        auto* bill = open<TBillForm>(*main, 1);
        bill->loadFromFile(path);
        bill->askSaveName = [&](const QString&) { return path; };
        QVERIFY(!bill->save());
        QCOMPARE(bytesOf(path), written);
        QCOMPARE(boxes_.texts, QStringList{u("Plik „fv_cala.par” zawiera fakturę z polami, "
                                             "których to okno nie zapisuje. Zapisz dokument pod "
                                             "inną nazwą.")});
        // Under another name the save goes ahead and the new file is a receipt.
        const QString other = dir_.filePath("jako_paragon.par");
        bill->askSaveName = [&](const QString&) { return other; };
        QVERIFY(bill->save());
        QCOMPARE(documents::documentKindOf(other.toStdString()), documents::DocumentKind::Receipt);
        main->close();
    }

    // Two windows open, the pharmacy one last and so active.
    void windowMenuListsTheDocumentsAndCtrlF4ClosesOne() {
        PrinterOnCom7 printer;
        auto main = mainOnCom7();
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        auto* bill = open<TBillForm>(*main, 1);
        open<TPharmReceiptForm>(*main, 2);
        QMenu* menu = main->windowMenu();
        // Raised by hand so the menu builds its window list as when the user opens it.
        emit menu->aboutToShow();
        QStringList items, checked;
        for (QAction* a : menu->actions())
            if (a->text().startsWith('&') && a->text().at(1).isDigit()) {
                items << a->text();
                if (a->isChecked()) checked << a->text();
            }
        QCOMPARE(items, (QStringList{u("&1 Nowy paragon"), u("&2 Nowy paragon apteczny")}));
        // The checked entry is the active window, the last one opened.
        QCOMPARE(checked, QStringList{u("&2 Nowy paragon apteczny")});
        for (QAction* a : menu->actions())
            if (a->text() == u("&1 Nowy paragon")) a->trigger();
        QCOMPARE(documentWindow(main->mdiArea()->activeSubWindow()), bill);
        QAction* close = main->findChild<QAction*>("WindowClose");
        QCOMPARE(close->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
        // The close may take effect only after events run, hence the retrying compare; the
        // pharmacy window is left and becomes active.
        QTest::keyClick(main.get(), Qt::Key_F4, Qt::ControlModifier);
        QTRY_COMPARE(main->mdiArea()->subWindowList().size(), qsizetype(1));
        QVERIFY(
            qobject_cast<TPharmReceiptForm*>(documentWindow(main->mdiArea()->activeSubWindow())));
        main->close();
    }

    void receiptFilledTotalledSavedAndPrintedWithTheKeyboard() {
        PrinterOnCom7 printer;
        auto main = mainOnCom7();
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        // Opened without the open helper, so askSaveName stays unset until the test gives it
        // before Ctrl+S.
        auto* bill = qobject_cast<TBillForm*>(openDocumentWindow(*main, 1));
        QVERIFY(bill);
        // The grid takes the focus itself once the window shows; the retry waits for that.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bill->LinesSG));
        // Typing opens a cell, Tab goes on to the next one, Enter closes it.
        typeKeys("Chleb");
        pressKey(Qt::Key_Tab);
        typeKeys("2");
        pressKey(Qt::Key_Tab);
        typeKeys("A");
        pressKey(Qt::Key_Tab);
        typeKeys("3.50");
        pressKey(Qt::Key_Return);
        // Down goes to the next line and Home back to its first column.
        pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Home);
        typeKeys("Woda");
        pressKey(Qt::Key_Tab);
        typeKeys("1");
        pressKey(Qt::Key_Tab);
        typeKeys("A");
        pressKey(Qt::Key_Tab);
        typeKeys("1.99");
        pressKey(Qt::Key_Return);
        QCOMPARE(bill->LinesSG->cellText(2, 0), u("Woda"));
        // Delete empties the current cell.
        bill->LinesSG->setCellText(3, 3, "x");
        pressKey(Qt::Key_Down);
        QCOMPARE(bill->LinesSG->currentLine(), 3);
        pressKey(Qt::Key_Delete);
        QCOMPARE(bill->LinesSG->cellText(3, 3), QString());
        // Tab leaves the grid; "Po&dlicz" is Alt+D.
        pressKey(Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != bill->LinesSG);
        bill->RecalcBT->setFocus();
        pressKey(Qt::Key_Space);
        QCOMPARE(bill->TotalLB->text(), u("8,99 zł"));

        // Ctrl+S asks for a name (answered here without the dialog); the folder it is saved
        // in becomes the one both file dialogs start in.
        const QString folder = dir_.filePath("klawiatura");
        QDir().mkpath(folder);
        QString startedIn;
        // The name points into a new folder so the test can see that folder become the dialogs'
        // start.
        bill->askSaveName = [&](const QString&) { return folder + "/zakupy.par"; };
        pressKey(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(bill->windowTitle(), u("zakupy.par"));
        QCOMPARE(documents::documentKindOf((folder + "/zakupy.par").toStdString()),
                 documents::DocumentKind::Receipt);
        // The Open dialog starts where the document was saved.
        whenModal([&](QWidget* w) {
            startedIn = qobject_cast<QFileDialog*>(w)->directory().absolutePath();
            static_cast<QDialog*>(w)->reject();
        });
        // Called directly; its answer is not used, only the folder seen by the callback.
        main->askOpenFile();
        QCOMPARE(startedIn, QDir(folder).absolutePath());

        // Back in the main window, F6 sends the receipt. (No window manager here gives the
        // main window back its activation once the dialog has closed.)
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        // The focus is still inside the receipt window, so F6 on the main window sends that
        // receipt.
        QVERIFY(bill->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(main.get(), Qt::Key_F6);
        settle(*main);
        const std::string frames = printer.frames();
        QVERIFY2(contains(frames, "1$lChleb<CR>2<CR>A/3.50/7.00/"), frames.c_str());
        QVERIFY2(contains(frames, "2$lWoda<CR>1<CR>A/1.99/1.99/"), frames.c_str());
        QCOMPARE(printer.state().totals.dailyReceipts, 1);
        main->close();
    }

    void printerErrorOnALineAsksAndTheCopiesDecide() {
        PrinterOnCom7 printer;
        auto main = mainOnCom7();
        auto& kr = main->engine();
        // These engine settings are on during the error handling checked below; the check below
        // verifies DecimalPointReplacement stays off after each print.
        kr.CheckAfterDocument = true;
        kr.FullInfoCheck = false;
        kr.MeasurePrintTime = true;
        // The printer's error dialog is closed as soon as it shows.
        QTimer closer;
        // Polls every 20 ms and rejects the printer's error dialog whenever it is visible, so
        // print() does not wait on it.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (main->errorDialog() && main->errorDialog()->isVisible())
                main->errorDialog()->reject();
        });
        closer.start(20);
        auto* bill = open<TBillForm>(*main, 1);
        typeLines(bill->LinesSG, {{"Piwo", "2", "A", "3.00"},
                                  {"Sok", "1", "G", "2.00"},  // no rate G at this printer
                                  {"Chleb", "1", "A", "4.50"}});
        bill->RecalcBT->click();
        bill->print();  // every question is answered No: go on with the next line
        settle(*main);
        const std::string frames = printer.frames();
        QVERIFY2(contains(frames, "<ESC>P3$lChleb"), frames.c_str());
        QVERIFY2(contains(frames, "$e"), frames.c_str());
        // At least the question about stopping and the failed closing; only the first and last are
        // checked.
        QVERIFY(boxes_.texts.size() >= 2);
        QCOMPARE(boxes_.texts.front(), u("Drukarka zgłosiła błąd! Czy przerwać transmisję?"));
        QCOMPARE(boxes_.texts.back(), u("Błąd drukarki fiskalnej!"));  // the closing failed
        QVERIFY(!kr.DecimalPointReplacement);

        // Copies "0": nothing goes out, the time is shown all the same; no number: an error.
        struct Case {
            const char* copies;
            const char* message;
        } cases[] = {{"0", "Czas: 0,00 s"}, {"", "'' is not a valid integer value"}};
        for (const auto& c : cases) {
            boxes_.texts.clear();
            bill->CopiesED->setText(c.copies);
            const std::string before = printer.frames();
            // The expected outcome follows from whether the copies text is empty.
            QCOMPARE(bill->print(), c.copies[0] ? PrintOutcome::Done : PrintOutcome::Stopped);
            settle(*main);
            QCOMPARE(occurrences(printer.frames(), "$h"), occurrences(before, "$h"));
            QCOMPARE(boxes_.texts, QStringList{u(c.message)});
            QVERIFY(!kr.DecimalPointReplacement);
        }
        main->close();
    }

    void macedonianLayoutRoundingAndFile() {
        PrinterOnCom7 printer;
        auto main = mainOnCom7();
        // The Macedonian layout gives four payment columns, five rows and its own receipt types
        // and closing variants.
        main->action("SelectMKI")->trigger();
        auto* mk = open<TBillForm>(*main, 1);
        QCOMPARE(mk->PaymentsSG->columnCount(), 4);
        QCOMPARE(mk->PaymentsSG->rowCount(), 5);
        QCOMPARE(mk->ReceiptTypeCO->count(), 4);
        QCOMPARE(mk->CloseVariantCO->count(), 2);
        const struct {
            const char *price, *total;
        } totals[] = {{"10.24", "10,00 zł"}, {"10.25", "10,50 zł"}, {"10.75", "11,00 zł"}};
        typeLines(mk->LinesSG, {{"Hleb", "1", "A", "10.24"}});
        for (const auto& t : totals) {
            mk->LinesSG->setCellText(1, 3, t.price);
            mk->RecalcBT->click();
            QCOMPARE(mk->TotalLB->text(), u(t.total));
        }
        // The fourth column of the second payment row holds the currency stored with the file.
        mk->PaymentsSG->item(1, 3)->setText("EUR");
        const QString path = dir_.filePath("mk.par");
        mk->askSaveName = [&](const QString&) { return path; };
        QVERIFY(mk->save());

        // A Polish window opening the Macedonian file switches the engine to Macedonian and
        // reads the currencies, though it keeps its three payment columns.
        main->action("SelectPLK")->trigger();
        auto* pl = open<TBillForm>(*main, 1);
        QCOMPARE(pl->PaymentsSG->columnCount(), 3);
        // Loading switches the engine version and the layout action to Macedonian, but the open
        // window keeps its columns; the currency is still held by the window's receipt.
        pl->loadFromFile(path);
        QCOMPARE(main->engine().PrinterVersion(), 1);
        QVERIFY(main->action("SelectMKI")->isChecked());
        QCOMPARE(pl->PaymentsSG->columnCount(), 3);
        QCOMPARE(pl->receipt().payment(2, documents::ReceiptDocument::CurrencyColumn),
                 std::string("EUR"));
        QVERIFY2(boxes_.texts.isEmpty(), qPrintable(boxes_.texts.join("; ")));
        main->close();
    }

    void pharmacyReceiptComposedSavedLoadedAndPrinted() {
        PrinterOnCom7 printer;
        auto main = mainOnCom7();
        main->show();
        auto* pharmacy = open<TPharmReceiptForm>(*main, 2);
        QVERIFY(pharmacy);
        QCOMPARE(pharmacy->windowTitle(), u("Nowy paragon apteczny"));
        // Six cells per line here; the fifth is the amount that makes up the payment and the sixth
        // a code sent with the line.
        typeLines(pharmacy->LinesSG, {{"Apap 500 mg", "1", "A", "12.40", "3.20", "R1"},
                                      {"Witamina C", "2", "B", "8.00", "0", ""},
                                      {"Zwrot recepty", "-1", "A", "5.00", "5.00", "R2"}});
        pharmacy->RecalcBT->click();
        QCOMPARE(pharmacy->PaymentED->text(), u("-1,80"));  // 3.20 − 5.00
        // The returned line now counts 1.00 against it: 3.20 − 1.00 = 2.20.
        pharmacy->LinesSG->setCellText(3, 4, "1.00");
        pharmacy->RecalcBT->click();
        QCOMPARE(pharmacy->PaymentED->text(), u("2,20"));
        pharmacy->CashierED->setText("A01");
        const QString path = dir_.filePath("apteka.apt");
        pharmacy->askSaveName = [&](const QString&) { return path; };
        // As with the receipt, Save on a new document asks for the name and retitles the window.
        main->action("FileSave")->trigger();
        QCOMPARE(pharmacy->windowTitle(), u("apteka.apt"));
        main->mdiArea()->closeAllSubWindows();
        QCoreApplication::processEvents();
        main->askOpenFile = [&] { return std::pair<QString, int>{path, 2}; };
        main->action("FileOpen")->trigger();
        auto* loaded =
            qobject_cast<TPharmReceiptForm*>(main->mdiArea()->activeSubWindow()->widget());
        QVERIFY(loaded);
        QCOMPARE(loaded->PaymentED->text(), u("2,20"));
        QCOMPARE(loaded->LinesSG->cellText(1, 5), u("R1"));
        windowShot(*main, "pharmacy_window.png");

        // F6 on the pharmacy window sends the pharmacy receipt with its own line frames.
        QTest::keyClick(loaded->LinesSG, Qt::Key_F6);
        settle(*main);
        const std::string frames = printer.frames();
        QVERIFY2(contains(frames, "0;0$s"), frames.c_str());
        QVERIFY2(contains(frames, "1$aApap 500 mg<CR>1<CR>R1<CR>A/12.40/12.40/3.20/"),
                 frames.c_str());
        QVERIFY2(contains(frames, "0$aZwrot recepty<CR>1<CR>R2<CR>A/5.00/5.00/1.00/"),
                 frames.c_str());
        QVERIFY2(contains(frames, "1$eA01<CR>"), frames.c_str());
        main->close();
    }
};

}  // namespace tarq::windows

// QTEST_MAIN supplies main, creating the application object and running the slots; the moc file is
// included because the Q_OBJECT class is declared in this source.
QTEST_MAIN(tarq::windows::DocumentWindowsTest)
#include "document_windows_test.moc"
