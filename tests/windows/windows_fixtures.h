#pragma once
// What the windows tests share: screenshots, answering a modal dialog, message boxes answered
// and recorded, and the virtual service printer on COM7.
// The printer's headers come first: Qt's "emit" keyword would rename a member there.
#include "tests/support/pty_pair.h"
#include "tools/fpsim/model_registry.h"
#include "tools/fpsim/virtual_printer.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

namespace tarq::windows {

inline QString u(const char* text) {
    return QString::fromUtf8(text);
}

namespace detail {

inline QString describe(const QWidget* w) {
    QString text = w->objectName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && text.isEmpty())
        text = b->text();
    if (const auto* l = qobject_cast<const QLabel*>(w); l && text.isEmpty()) text = l->text();
    return QString("%1 \"%2\"").arg(w->metaObject()->className(), text.left(40));
}

// What a technician reads or operates; their own parts (a combo box's line edit, a view's
// header and editors, scroll bars) are the control's business.
inline bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QProgressBar*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QTabBar*>(w);
}
inline bool partOfControl(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTabBar*>(p) ||
            qobject_cast<const QPlainTextEdit*>(p) || qobject_cast<const QTextEdit*>(p) ||
            qobject_cast<const QScrollBar*>(p))
            return true;
    return false;
}
// The page a scroll area holds may be scrolled up and down, never sideways.
inline bool scrolledVertically(const QWidget* viewport) {
    const auto* area = qobject_cast<const QScrollArea*>(viewport->parentWidget());
    return area && area->viewport() == viewport;
}

}  // namespace detail

// What a technician would find wrong with a window at its present size: a visible control
// outside the window or cut by what holds it, controls laid over one another, a caption cut
// short, a layout squeezed below its least size, a page or tree that scrolls sideways, a title
// too long for the window. Empty when there is nothing.
inline QStringList layoutProblems(QWidget& window) {
    using namespace detail;
    QStringList problems;
    const QRect frame = window.rect();
    if (window.isWindow() && !qobject_cast<QMainWindow*>(&window) &&
        window.fontMetrics().horizontalAdvance(window.windowTitle()) + 100 > window.width())
        problems << "title cut: \"" + window.windowTitle() + "\"";
    const auto inWindow = [&](const QWidget* w) {
        return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
    };
    std::map<const QWidget*, std::vector<const QWidget*>> siblings;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->isWindow() || partOfControl(w, &window)) continue;
        if (w->layout() && !qobject_cast<QScrollArea*>(w->parentWidget()) && w->parentWidget() &&
            !scrolledVertically(w->parentWidget())) {
            const QSize least = w->layout()->totalMinimumSize();
            if (w->width() < least.width() || w->height() < least.height())
                problems << QString("squeezed to %1x%2 below %3x%4: %5")
                                .arg(w->width())
                                .arg(w->height())
                                .arg(least.width())
                                .arg(least.height())
                                .arg(describe(w));
        }
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w);
            area && (qobject_cast<QScrollArea*>(w) || qobject_cast<QTreeView*>(w)) &&
            area->horizontalScrollBar()->isVisible())
            problems << "scrolls sideways: " + describe(w);
        if (auto* tree = qobject_cast<QTreeView*>(w))
            for (int c = 0; c < tree->model()->columnCount(); ++c)
                if (!tree->isColumnHidden(c) &&
                    static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(c) >
                        tree->viewport()->width())
                    problems << "labels cut: " + describe(w);
        if (!isControl(w)) continue;
        const QRect r = inWindow(w);
        QRect clip = frame;
        for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget()) {
            QRect shown = inWindow(p);
            if (scrolledVertically(p)) shown.setTop(-1000000), shown.setBottom(1000000);
            clip &= shown;
        }
        if (!clip.contains(r)) problems << "outside or cut: " + describe(w);
        const bool text = qobject_cast<QLabel*>(w) ||
                          (qobject_cast<QAbstractButton*>(w) && !qobject_cast<QToolButton*>(w));
        const auto* label = qobject_cast<QLabel*>(w);
        if (text && !(label && label->wordWrap()) && w->width() < w->minimumSizeHint().width())
            problems << "caption cut: " + describe(w);
        if (auto* combo = qobject_cast<QComboBox*>(w);
            combo &&
            combo->fontMetrics().horizontalAdvance(combo->currentText()) + 24 > combo->width())
            problems << "choice cut: " + describe(w) + " " + combo->currentText();
        siblings[w->parentWidget()].push_back(w);
    }
    for (const auto& [parent, controls] : siblings)
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                if (controls[i]->geometry().intersects(controls[j]->geometry()))
                    problems << "overlapping: " + describe(controls[i]) + " and " +
                                    describe(controls[j]);
    problems.removeDuplicates();
    return problems;
}

// Saves a picture of the widget and fails on what layoutProblems finds.
inline void screenshot(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("TARQ_SCREENSHOT_DIR", QDir::tempPath());
    QDir().mkpath(folder);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // What waits for the event loop (a header fitting its sections) is done before the picture.
    QCoreApplication::processEvents();
    QVERIFY(widget.grab().save(folder + "/" + name));
    const QStringList problems = layoutProblems(widget);
    QVERIFY2(problems.isEmpty(), qPrintable(name + ": " + problems.join("; ")));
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

}  // namespace tarq::windows
