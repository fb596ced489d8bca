/*
 * Writes engine messages and error-dialog lines to standard error, converted from the system code
 * page to UTF-8.
 */
#include "service/cli/console_view.h"

#include <iostream>

#include "platform/codepage.h"

namespace tarq::cli {

bool ConsoleView::message(const std::string& text, engine::MessageKind kind) {
    // Only Error messages are kept, for commandFailure() and main() to report later.
    if (kind == engine::MessageKind::Error) lastError_ = text;
    std::cerr << systemToUtf8(text) << "\n";
    // False answers No to every question.
    return false;
}

void ConsoleView::showErrorDialog(const std::vector<std::string>& cashInfo) {
    for (const auto& line : cashInfo)
        std::cerr << systemToUtf8(line) << "\n";
}

}  // namespace tarq::cli
