#pragma once
// fpservice with windows: the start-up screen, the main window, the engine and its dialogs.
class QCoreApplication;
class QFileDialog;

namespace tarq::windows {

class TMainForm;

// Whether Qt can open windows here: a platform was asked for, or an X11 or Wayland display is
// set.
bool displayAvailable();
// Qt's own texts (file dialogs, standard buttons) in Polish, as the program's own are; false
// when the translation is not installed.
bool installPolishQtTexts(QCoreApplication& app);
// The file list's column of modification dates in Qt's file dialogs.
constexpr int kDateColumn = 3;
// Makes a file dialog's date column wide enough for the locale's date and time, which Qt sizes
// for a short American date.
void fitDateColumn(QFileDialog& dialog);
// Fits every file dialog of the program as it shows.
void fitFileDialogs(QCoreApplication& app);
// The long-lived windows after the engine: the operations panel and the document windows; then
// the main window shows, with the empty receipt the program starts with.
void showProgramWindows(TMainForm& main);
int runGui(int argc, char** argv);

}  // namespace tarq::windows
