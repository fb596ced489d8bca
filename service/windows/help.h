#pragma once
// HTML help by help context: a browser window with our own short topics, and the context-help
// mode in which the next click on a control shows the topic of the control or its nearest parent
// that has one (property "helpContext").
#include <QObject>
#include <QPointer>
#include <QTextBrowser>

class QWidget;

namespace tarq::windows {

enum HelpContext : int {
    kHelpContents = 10000,
    kHelpMainWindow = 10010,
    kHelpOptions = 30000,
    kHelpHubProperties = 30200,
    kHelpDocTypes = 30300,
    kHelpErrorDialog = 30400,
    kHelpListDialog = 30500,
};

void setHelpContext(QWidget* widget, int context);
// The context of the widget or its nearest parent with one; 0 for none.
int helpContextOf(const QWidget* widget);

class HelpBrowser : public QObject {
    Q_OBJECT
public:
    static HelpBrowser& instance();
    // Shows the topic of the context (the contents for an unknown one); false for an unknown one.
    bool showTopic(int context);
    // The topic shown last, for tests; 0 before any.
    int shownTopic() const { return shown_; }
    // Context-help mode: help cursor until the next mouse press, which shows that control's topic.
    void enterContextMode();
    bool inContextMode() const { return contextMode_; }
    QTextBrowser* window() const { return browser_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leaveContextMode();
    QPointer<QTextBrowser> browser_;
    int shown_ = 0;
    bool contextMode_ = false;
};

}  // namespace tarq::windows
