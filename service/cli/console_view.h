#pragma once
// The engine's view for a run without a display: messages go to standard error in UTF-8,
// questions are answered No, frames are not shown.
#include <string>
#include <vector>

#include "service/engine/engine_view.h"

namespace tarq::cli {

class ConsoleView final : public engine::IEngineView {
public:
    bool message(const std::string& text, engine::MessageKind kind) override;
    void hourglass(bool) override {}
    void sentFrame(const std::string&) override {}
    void receivedFrame(const std::string&) override {}
    bool timeViewVisible() const override { return false; }
    void executionTime(const std::string&) override {}
    void portTools(const engine::PortToolState&) override {}
    void clearProgress() override {}
    void appendSequence(const std::string&) override {}
    void clearSequences() override {}
    void showErrorDialog(const std::vector<std::string>& cashInfo) override;

    // The last error message shown, system code page.
    const std::string& lastError() const { return lastError_; }

private:
    std::string lastError_;
};

}  // namespace tarq::cli
