#pragma once
// The small dialogs: document type, list choice, hub channel properties, about box, start-up
// screen.
#include <QDialog>
#include <QMessageBox>
#include <QStringList>

#include "serial/line_settings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace tarq::windows {

// Room the window manager takes from a title bar for the icon and the buttons.
constexpr int kTitleBarButtons = 100;
// Makes a dialog at least as wide as its title needs, so that the title shows whole.
void fitTitle(QWidget& window);
// A message box of the program, as wide as its title needs; the button pressed.
QMessageBox::StandardButton showMessageBox(
    QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// "Typy dokumentów": 0 none, 1 receipt, 2 pharmacy receipt, 3 invoice. Enter cancels.
class TDocTypesDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDocTypesDlg(QWidget* parent = nullptr);
    int choose();
    int choice() const { return choice_; }
    QListWidget* list() const { return list_; }

private:
    void accept() override;
    void reject() override;
    QListWidget* list_;
    int choice_ = 0;
};

// A modal list to pick one line; -1 when cancelled or empty.
class TListDialogForm : public QDialog {
    Q_OBJECT
public:
    explicit TListDialogForm(QWidget* parent = nullptr);
    int choose(const QString& caption, const QStringList& lines);
    QListWidget* list() const { return list_; }

private:
    QListWidget* list_;
};

// "TarqCommHub - właściwości": the channel from the protocol variant, the two time-outs typed.
class TTarqCommHubPropForm : public QDialog {
    Q_OBJECT
public:
    explicit TTarqCommHubPropForm(QWidget* parent = nullptr);
    // Fills the channel fields for the variant and shows modally; true for OK.
    bool showFor(int protocolVersion);
    QString standardTimeout() const;
    QString testTimeout() const;
    QLineEdit* channelNumber() const { return number_; }
    QLineEdit* channelName() const { return name_; }
    QLineEdit* standardField() const { return standard_; }

private:
    QLineEdit *number_, *name_, *master_, *standard_, *test_;
};

// "Właściwości portu COMn": speed, data bits, parity and stop bits of a serial line.
class TPortSettingsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPortSettingsDlg(const QString& portName, QWidget* parent = nullptr);
    void setSettings(const serial::LineSettings& settings);
    // `base` with the four values chosen.
    serial::LineSettings settings(serial::LineSettings base) const;

    QComboBox *SpeedCB, *DataBitsCB, *ParityCB, *StopBitsCB;
};

class TAboutDlg : public QDialog {
    Q_OBJECT
public:
    TAboutDlg(const QString& mainCaption, QWidget* parent = nullptr);
    QString versionLine() const;

private:
    QLabel* version_;
};

class TSplashForm : public QWidget {
    Q_OBJECT
public:
    TSplashForm();
};

}  // namespace tarq::windows
