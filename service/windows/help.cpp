/*
 * Serves in-program help from a fixed table of HTML topics keyed by context numbers. Widgets carry
 * their context in a "helpContext" property, and the lookup walks up the parent chain. One
 * HelpBrowser shows topics in a single text browser, created on first use, whose links are context
 * numbers. Its context mode turns the next mouse click anywhere in the program into a request for
 * the help of the widget clicked.
 */
#include "service/windows/help.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QVariant>
#include <QWidget>

namespace tarq::windows {
namespace {

// A help page: its context number, title and HTML body, all UTF-8.
struct Topic {
    int context;
    const char* title;
    const char* body;
};

// clang-format off
constexpr Topic kTopics[] = {
    {kHelpContents, "Pomoc programu fpservice",
     "<p>Program serwisowy do diagnostyki drukarek fiskalnych.</p><ul>"
     "<li><a href='10010'>Okno główne</a></li><li><a href='30000'>Ustawienia programu</a></li>"
     "<li><a href='30200'>Właściwości kanału TarqCommHub</a></li>"
     "<li><a href='30300'>Typy dokumentów</a></li><li><a href='30400'>Błąd drukarki</a></li></ul>"},
    {kHelpMainWindow, "Okno główne",
     "<p>Pasek narzędzi otwiera dokumenty, wysyła je do drukarki i obsługuje port drukarki. "
     "Przyciski portu pokazują, czy port jest otwarty; strzałka obok wybiera port COM.</p>"
     "<p>Pasek stanu na dole pokazuje przebieg wymiany z drukarką.</p>"},
    {kHelpOptions, "Ustawienia programu",
     "<p><b>Komunikacja</b>: port drukarki i drugi port PC2. Zmiana portu działa od razu.</p>"
     "<p><b>Błędy</b>: sposób, w jaki drukarka zgłasza błędy i jak program je sprawdza.</p>"
     "<p><b>Paragon</b>: sposób liczenia rabatów i opakowań zwrotnych.</p>"
     "<p><b>Dane opcjonalne</b>: nazwa kasy i kasjera dołączane do dokumentów.</p>"
     "<p><b>Protokoły</b>: wersja protokołu i standard polskich znaków.</p>"},
    {kHelpHubProperties, "Właściwości kanału TarqCommHub",
     "<p>Kanał i jego nazwa wynikają z wersji protokołu. Czasy oczekiwania podaje się w "
     "milisekundach: standardowy dla zwykłych rozkazów, dłuższy podczas testów.</p>"},
    {kHelpDocTypes, "Typy dokumentów",
     "<p>Wybierz rodzaj dokumentu: paragon, paragon apteczny lub fakturę. "
     "Klawisz Enter anuluje wybór.</p>"},
    {kHelpErrorDialog, "Błąd drukarki",
     "<p>Okno pokazuje sekwencje wysłane do drukarki i informacje kasowe odczytane po błędzie. "
     "Sekwencje można zapisać do pliku, aby później je odtworzyć.</p>"},
    {kHelpListDialog, "Wybór z listy", "<p>Zaznacz pozycję i naciśnij <b>Wczytaj</b>.</p>"},
};
// clang-format on

const Topic* findTopic(int context) {
    // A linear search; it returns null when no topic has the context.
    for (const auto& t : kTopics)
        if (t.context == context) return &t;
    return nullptr;
}

}  // namespace

void setHelpContext(QWidget* widget, int context) {
    widget->setProperty("helpContext", context);
}

int helpContextOf(const QWidget* widget) {
    // The nearest ancestor with a non-zero context wins, so a widget without its own context
    // inherits its window's topic. 0 means none, and a missing property also converts to 0.
    for (; widget; widget = widget->parentWidget())
        if (const int c = widget->property("helpContext").toInt(); c != 0) return c;
    return 0;
}

HelpBrowser& HelpBrowser::instance() {
    // A function-local static, built on first use.
    static HelpBrowser help;
    return help;
}

bool HelpBrowser::showTopic(int context) {
    const Topic* topic = findTopic(context);
    const bool known = topic != nullptr;
    // An unknown context falls back to the contents page, but the return value still reports it as
    // unknown.
    if (!topic) topic = findTopic(kHelpContents);
    if (!browser_) {
        browser_ = new QTextBrowser;
        browser_->setAttribute(Qt::WA_DeleteOnClose);
        // Links are handled by the slot below instead of being followed. Each href is parsed as a
        // context number and shown like any other topic; a non-numeric href converts to 0 and
        // gives the contents page.
        browser_->setOpenLinks(false);
        browser_->resize(480, 360);
        connect(browser_, &QTextBrowser::anchorClicked, this,
                [this](const QUrl& url) { showTopic(url.toString().toInt()); });
    }
    browser_->setWindowTitle(QString::fromUtf8("Pomoc - ") + QString::fromUtf8(topic->title));
    browser_->setHtml(QString::fromUtf8("<h3>%1</h3>%2")
                          .arg(QString::fromUtf8(topic->title), QString::fromUtf8(topic->body)));
    browser_->show();
    browser_->raise();
    shown_ = topic->context;
    return known;
}

void HelpBrowser::enterContextMode() {
    // The override cursor is a stack, so entering twice would need two restores; the flag keeps it
    // to one push.
    if (contextMode_) return;
    contextMode_ = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    qApp->installEventFilter(this);
}

void HelpBrowser::leaveContextMode() {
    contextMode_ = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

bool HelpBrowser::eventFilter(QObject* watched, QEvent* event) {
    // Switching to another application ends the mode and lets the event through.
    if (event->type() == QEvent::ApplicationDeactivate && contextMode_) {
        leaveContextMode();
        return false;
    }
    // Events other than presses, and presses sent to objects that are not widgets, pass unchanged.
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    leaveContextMode();
    QWidget* target = QApplication::widgetAt(mouse->globalPosition().toPoint());
    // The widget under the cursor is preferred; the receiver of the event is the fallback when
    // none is found there.
    if (!target) target = static_cast<QWidget*>(watched);
    if (const int context = helpContextOf(target); context != 0) showTopic(context);
    return true;  // the click asked for help; it does not press the control
}

}  // namespace tarq::windows
