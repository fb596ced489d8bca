/*
 * These tests cover AskOnTerminal's answers and output. Ask writes the typed text into a pipe that
 * serves as the terminal input and closes the write end, so the prompt sees end of input right
 * after it. It then captures everything the prompt wrote to a second pipe. Each question has the
 * same text and title, and only the buttons change.
 */
#include "tools/tarqfp/terminal_prompt.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace tarq::tarqfp {
namespace {

// The answer to one question typed as `typed`, and what the terminal showed.
std::pair<PromptAnswer, std::string> Ask(const std::string& typed, PromptButtons buttons) {
    int in[2], out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(write(in[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    // Closing the write end lets an empty typed text reach end of input at once, which is answered
    // as No.
    close(in[1]);
    const auto answer = AskOnTerminal(
        {"Brak papieru.\r\n\r\nCzy ponowić?", "Błąd drukarki", buttons}, in[0], out[1]);
    // The write end is closed before reading, so read gets what was written and returns 0 instead
    // of waiting if nothing was written.
    close(out[1]);
    std::string shown(4096, '\0');
    // At most 4096 bytes are read. A failed read's -1 is clamped to 0, which gives an empty text.
    shown.resize(static_cast<std::size_t>(std::max<ssize_t>(0, read(out[0], shown.data(), 4096))));
    close(in[0]);
    close(out[0]);
    return {answer, shown};
}

TEST(TerminalPrompt, AnswersFromTheTerminalLine) {
    const struct {
        const char* typed;
        PromptAnswer answer;
    } cases[] = {{"t\n", PromptAnswer::Yes},      {" TAK \n", PromptAnswer::Yes},
                 {"yes\n", PromptAnswer::Yes},    {"n\n", PromptAnswer::No},
                 {"\n", PromptAnswer::No},        {"", PromptAnswer::No},
                 {"tak, ale\n", PromptAnswer::No}};
    for (const auto& c : cases)
        EXPECT_EQ(Ask(c.typed, PromptButtons::YesNo).first, c.answer) << c.typed;
    // The title is shown in brackets, the message's CRLFs become single newlines, and "[t/N] "
    // marks No as the default.
    EXPECT_EQ(Ask("t\n", PromptButtons::YesNo).second,
              "\n[Błąd drukarki]\nBrak papieru.\n\nCzy ponowić?\n[t/N] ");
}

TEST(TerminalPrompt, OnlyYesNoQuestionsWaitForAnAnswer) {
    // Only YesNo questions read the typed line. Ok answers Ok, and OkCancel answers Cancel even
    // though "t" was typed.
    EXPECT_EQ(Ask("t\n", PromptButtons::Ok).first, PromptAnswer::Ok);
    EXPECT_EQ(Ask("t\n", PromptButtons::OkCancel).first, PromptAnswer::Cancel);
}

}  // namespace
}  // namespace tarq::tarqfp
