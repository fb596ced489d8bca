// The property page and the about box: captions, controls, loading and applying, the library's
// entry table as the control loads it, and a screenshot of each dialog.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "driverlib/control/dialogs/about_box.h"
#include "driverlib/control/dialogs/main_property_page.h"
#include "driverlib/control/dialogs_loader.h"
#include "driverlib/control/fiscal_printer.h"
#include "driverlib/control/property_page.h"

namespace tarq::dialogs {

// QTEST_MAIN runs each private slot as one test, in declaration order, so the screenshots are
// taken last.
class DialogsTest : public QObject {
    Q_OBJECT

    // Saves what the widget shows as a PNG a person can look at.
    static void Screenshot(QWidget& widget, const QString& name) {
        // The folder comes from TARQ_SCREENSHOT_DIR when it is set, otherwise the temp directory,
        // and mkpath creates it if it is missing.
        const QString folder = qEnvironmentVariable("TARQ_SCREENSHOT_DIR", QDir::tempPath());
        QDir().mkpath(folder);
        // The widget is sized and shown, and the test waits until it is exposed, so that grab
        // captures the painted window at its natural size.
        widget.adjustSize();
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QVERIFY(widget.grab().save(folder + "/" + name));
    }

    static TPropertyPageValues Sample() {
        TPropertyPageValues values;
        // Three drivers are offered with the second one chosen, so the tests can tell a loaded
        // selection from the combo box's default first item.
        values.Drivers = {"DRUVEX PL 1.0", "DRUVEX VE 1.0", "XT9k RO 1.0"};
        values.Driver = "DRUVEX VE 1.0";
        values.Ports = PropertyPagePorts();
        values.Port = "COM3";
        values.PortConfig = "Speed=9600;DataBits=8;StopBits=1;Parity=N;FlowControl=X;Timeout=5000";
        values.Active = true;
        return values;
    }

private slots:
    void pageHasItsCaptionAndControls() {
        TTarqFiscalPrinterMainPPage page;
        QCOMPARE(page.windowTitle(), QString("General Properties of TarqFiscalPrinter"));
        QStringList labels;
        for (QLabel* label : page.findChildren<QLabel*>())
            labels << label->text();
        for (const char* caption : {"Driver", "Port Name ", "Port configuration"})
            QVERIFY2(labels.contains(caption), caption);
        QVERIFY(page.findChild<QComboBox*>("DriverCbx"));
        QVERIFY(page.findChild<QLineEdit*>("PortConfigEdt"));
        QCOMPARE(page.findChild<QCheckBox*>("ActiveChb")->text(), QString("Active"));
        QComboBox* ports = page.findChild<QComboBox*>("PortNameCbx");
        // With no values loaded, the port list has 12 entries from COM1 to LPT4, and COM1 is
        // selected.
        QCOMPARE(ports->count(), 12);
        QCOMPARE(ports->itemText(7), QString("COM8"));
        QCOMPARE(ports->itemText(11), QString("LPT4"));
        QCOMPARE(ports->currentText(), QString("COM1"));
    }

    void pageShowsAndAppliesItsValues() {
        TTarqFiscalPrinterMainPPage page;
        page.UpdatePropertyPage(Sample());
        QCOMPARE(page.DriverCbx->count(), 3);
        QCOMPARE(page.DriverCbx->currentText(), QString("DRUVEX VE 1.0"));
        QCOMPARE(page.PortNameCbx->currentText(), QString("COM3"));
        QVERIFY(page.ActiveChb->isChecked());

        TPropertyPageValues missing = Sample();
        missing.Port = "";  // a port name the list lacks, as "COM12"
        page.UpdatePropertyPage(missing);
        // When the port name is not in the list, nothing is selected: the index is -1 and the text
        // is empty.
        QCOMPARE(page.PortNameCbx->currentIndex(), -1);
        QCOMPARE(page.PortNameCbx->currentText(), QString());

        std::vector<TPropertyPageValues> applied;
        // OnApply receives the values the page holds each time they are applied.
        page.OnApply = [&](const TPropertyPageValues& v) { applied.push_back(v); };
        page.ActiveChb->setChecked(false);
        // Index 4 is COM5, as the applied values show below.
        page.PortNameCbx->setCurrentIndex(4);
        page.Buttons->button(QDialogButtonBox::Apply)->click();
        QCOMPARE(applied.size(), size_t(1));
        QCOMPARE(applied[0].Port, std::string("COM5"));
        QVERIFY(!applied[0].Active);
        // Cancel after Apply triggers no further OnApply, and Applied still reports the earlier
        // apply.
        page.Buttons->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(applied.size(), size_t(1));
        QVERIFY(page.Applied());
    }

    void aboutBoxShowsNamePictureAndVersion() {
        TTarqFiscalPrinterAbout about("5.1.0");
        QCOMPARE(about.windowTitle(), QString("About"));
        QCOMPARE(about.ProductName->text(), QString("TarqFiscalPrinter ActiveX Control"));
        QVERIFY(about.ProductName->font().bold());
        QCOMPARE(about.Version->text(), QString("Fiscal Printer Driver v. 5.1.0"));
        QVERIFY(!about.ProgramIcon->pixmap().isNull());
        // An empty version still leaves the prefix, ending in "v. " with its space.
        QCOMPARE(TTarqFiscalPrinterAbout("").Version->text(), QString("Fiscal Printer Driver v. "));
        about.show();
        // Pressing OK accepts the box and hides it.
        QTest::mouseClick(about.OKButton, Qt::LeftButton);
        QCOMPARE(about.result(), int(QDialog::Accepted));
        QVERIFY(!about.isVisible());
    }

    void controlShowsThePageThroughTheLoadedLibrary() {
        // The table is null when the dialog library cannot be loaded.
        const TarqDialogs* dialogs = LoadDialogs();
        QVERIFY(dialogs);
        // The page is modal: OK is pressed once it is up.
        Ref<TTarqFiscalPrinter> control = TTarqFiscalPrinter::Create();
        control->SetPrinterDriver("DRUVEX PL 1.0");
        control->SetPortName("COM4");
        // ShowPropertyPage blocks in the modal page's loop. This zero-delay timer fires inside
        // that loop, selects index 1 (COM2) on the visible dialog and presses OK.
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* page = qobject_cast<QDialog*>(w); page && page->isVisible()) {
                    page->findChild<QComboBox*>("PortNameCbx")->setCurrentIndex(1);
                    page->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                }
            }
        });
        QVERIFY(ShowPropertyPage(*control));
        // OK applied the chosen port to the control. Active stays false because the control was
        // never set active.
        QCOMPARE(control->GetPortName(), std::string("COM2"));
        QVERIFY(!control->GetActive());
    }

    void screenshots() {
        TTarqFiscalPrinterMainPPage page;
        page.UpdatePropertyPage(Sample());
        Screenshot(page, "tarqfp-property-page.png");
        TTarqFiscalPrinterAbout about("5.1.0");
        Screenshot(about, "tarqfp-about.png");
    }
};

}  // namespace tarq::dialogs

// QTEST_MAIN supplies main with a QApplication, which the widgets need, and the .moc include
// carries the Q_OBJECT code for this class.
QTEST_MAIN(tarq::dialogs::DialogsTest)
#include "dialogs_test.moc"
