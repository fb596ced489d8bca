#pragma once
// fpservice with windows: the start-up screen, the main window, the engine and its dialogs.
namespace tarq::windows {

// Whether Qt can open windows here: a platform was asked for, or an X11 or Wayland display is
// set.
bool displayAvailable();
int runGui(int argc, char** argv);

}  // namespace tarq::windows
