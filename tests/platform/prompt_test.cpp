/*
 * Tests the process-wide prompt handler. With no handler installed, every message gets a fixed
 * headless answer; an installed handler receives each request until it is replaced.
 */
#include "platform/prompt.h"

#include <gtest/gtest.h>

namespace tarq {
namespace {

TEST(Prompt, HeadlessDefaultDoesNotGoOn) {
    installPromptHandler({});
    struct Case {
        PromptButtons buttons;
        PromptAnswer answer;
    };
    // Without a handler the answer is the one that does not go on: Ok when it is the only button,
    // and otherwise Cancel, No or Abort, even when Retry is offered.
    const Case cases[] = {
        {PromptButtons::Ok, PromptAnswer::Ok},
        {PromptButtons::OkCancel, PromptAnswer::Cancel},
        {PromptButtons::YesNo, PromptAnswer::No},
        {PromptButtons::YesNoCancel, PromptAnswer::No},
        {PromptButtons::RetryCancel, PromptAnswer::Cancel},
        {PromptButtons::AbortRetryIgnore, PromptAnswer::Abort},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(showMessage({"Drukarka fiskalna wyłączona", "Błąd drukarki", c.buttons}),
                  c.answer);
    }
    // askYesNo turns the headless No into false.
    EXPECT_FALSE(askYesNo("Czy ponowić próbę?", "Błąd drukarki"));
}

TEST(Prompt, InstalledHandlerAnswersUntilRemoved) {
    PromptRequest seen;
    installPromptHandler([&](const PromptRequest& request) {
        seen = request;
        return PromptAnswer::Yes;
    });
    EXPECT_TRUE(askYesNo("Continue?", "Printer"));
    EXPECT_EQ(seen.text, "Continue?");
    EXPECT_EQ(seen.caption, "Printer");
    EXPECT_EQ(seen.buttons, PromptButtons::YesNo);
    // askYesNo builds a Yes/No request with the question icon.
    EXPECT_EQ(seen.icon, PromptIcon::Question);

    // Installing a handler returns the one it replaces, so a caller can put it back. Installing an
    // empty handler restores the headless answers.
    const PromptHandler previous = installPromptHandler({});
    ASSERT_TRUE(previous);
    EXPECT_FALSE(askYesNo("Continue?", "Printer"));
}

}  // namespace
}  // namespace tarq
