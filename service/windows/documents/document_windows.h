#pragma once
// The document windows inside the main window: they open as MDI children through the main
// window's document hooks, and the active one merges its menu items into the main menu.
class QWidget;

namespace tarq::windows {

class TMainForm;
class TDocumentForm;

// Sets the main window's document hooks.
void installDocumentWindows(TMainForm& main);
// Opens an empty document window of type 1 (receipt), 2 (pharmacy receipt) or 3 (invoice).
TDocumentForm* openDocumentWindow(TMainForm& main, int type);
// The document window shown in an MDI child (or the window itself); nullptr for other windows.
TDocumentForm* documentWindow(QWidget* widget);

}  // namespace tarq::windows
