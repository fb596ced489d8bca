#pragma once
// Runs a document's print plan (and the shorter call lists of the document menus) against the
// engine: each planned call becomes the engine operation of that name, with its arguments put in
// the order the printer command takes them. Texts of the plans are UTF-8; the engine gets them in
// the system code page.
#include <string>
#include <vector>

#include "service/documents/print_plan.h"

namespace tarq::engine {
class TKR270;
}

namespace tarq::windows {

// What a print asks of the person at the window.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // A printer error on a document line: true ends the print (OK), false goes on (No).
    virtual bool stopAfterLineError(const std::string& question) = 0;
    // A link failure or an error that ends the print.
    virtual void showError(const std::string& text) = 0;
    virtual void showTime(const std::string& text) = 0;
};

enum class PrintOutcome { Done, Stopped };

// Runs the plan. Link failures on a line and the copies error are shown and end the print
// (Stopped); errors outside the lines run the plan's abort calls and propagate.
PrintOutcome runPrintPlan(const documents::PrintPlan& plan, engine::TKR270& kr,
                          PrintDialogs& dialogs);

// Runs the calls in order; any error propagates.
void runCalls(const std::vector<documents::EngineCall>& calls, engine::TKR270& kr);

}  // namespace tarq::windows
