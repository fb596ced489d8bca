#pragma once
// Everything the engine shows a person goes through this interface: the windows implement it,
// tests record it, the headless program prints it. Texts are in the system code page.
#include <string>
#include <vector>

#include "serial/line_settings.h"

namespace tarq::engine {

enum class MessageKind { Information, Warning, Error, Question };

// The main window's port buttons after a port was opened or closed.
struct PortToolState {
    bool open = false;  // OpenPortTB pressed, ClosePortTB released
    std::string openHint, closeHint;
    bool resetEnabled = false;
    int checkedComItem = 0;  // 1..6 for the COMn menu item, 0 for none
};

class IEngineView {
public:
    virtual ~IEngineView() = default;

    // A message box; for a question, true means Yes.
    virtual bool message(const std::string& text, MessageKind kind) = 0;
    virtual void hourglass(bool on) = 0;
    // The printable form of the last frame sent and of the last reply.
    virtual void sentFrame(const std::string& printable) = 0;
    virtual void receivedFrame(const std::string& printable) = 0;
    // Whether the execution time is on screen, and its text.
    virtual bool timeViewVisible() const = 0;
    virtual void executionTime(const std::string& text) = 0;
    virtual void portTools(const PortToolState& state) = 0;
    // Progress bar to 0 and the status texts emptied.
    virtual void clearProgress() = 0;

    // The error dialog: its sent-sequences memo, its cash-information memo, shown modally.
    virtual void appendSequence(const std::string& printable) = 0;
    virtual void clearSequences() = 0;
    virtual void showErrorDialog(const std::vector<std::string>& cashInfo) = 0;

    // The line settings dialog of a serial port; true on OK with `settings` edited. A view
    // without one shows nothing.
    virtual bool editLineSettings(const std::string& portName, serial::LineSettings& settings) {
        (void)portName;
        (void)settings;
        return false;
    }
};

}  // namespace tarq::engine
