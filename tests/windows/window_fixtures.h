#pragma once
// What the windows suites share: screenshots, answering modal dialogs, and the virtual service
// printer behind a pseudo-terminal mapped to COM7.
// The printer's headers come first: Qt's "emit" keyword would rename a member there.
#include "tests/support/pty_pair.h"
#include "tools/fpsim/model_registry.h"
#include "tools/fpsim/virtual_printer.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <sstream>

namespace tarq::windows::fixtures {

inline void screenshot(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("TARQ_SCREENSHOT_DIR", QDir::tempPath());
    QDir().mkpath(folder);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QVERIFY(widget.grab().save(folder + "/" + name));
}

// Runs `step` on the modal dialog once it is up (from the event loop, so exec() can return).
inline void whenModal(std::function<void(QWidget*)> step) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            step(modal);
        }
    });
    timer->start();
}

// The virtual service printer behind a pseudo-terminal mapped to COM7, logging its frames.
struct PrinterOnCom7 {
    PrinterOnCom7()
        : printer([this] {
              fpsim::VirtualPrinterOptions o;
              o.model = &fpsim::model("SERVICE PL");
              o.log = &log;
              o.clock = [] { return DateTime{2024, 3, 7, 12, 30, 15}; };
              return o;
          }()) {
        ::setenv("TARQ_PORTS", ("COM7=" + pty.slavePath()).c_str(), 1);
        printer.withPrinter([](fpsim::PrinterEngine& p) {
            p.state().programming.rates[0] = {fpsim::TaxRate::Kind::Percent,
                                              Currency::fromUnits(23)};
            p.fiscalise("ABC12345678");
            return 0;
        });
        printer.attach(pty.masterFd());
    }
    ~PrinterOnCom7() { printer.detach(); }
    fpsim::PrinterState state() {
        return printer.withPrinter([](fpsim::PrinterEngine& p) { return p.state(); });
    }
    std::string frames() {
        printer.withPrinter([](fpsim::PrinterEngine&) { return 0; });
        return log.str();
    }

    std::ostringstream log;
    test::PtyPair pty;
    fpsim::VirtualPrinter printer;
};

inline bool onCom7(const std::string& name) {
    return name == "COM7";
}

// Message boxes the engine shows are answered with their default button and recorded, so a
// test never waits on one.
class MessageBoxes : public QObject {
public:
    MessageBoxes() {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text());
                box->done(QMessageBox::No);
            }
        });
        timer_.start();
    }
    QStringList texts;

private:
    QTimer timer_;
};

}  // namespace tarq::windows::fixtures
