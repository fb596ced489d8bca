#pragma once
// Messages to a person. Library and engine code never show windows themselves: the host installs
// a prompt (the service program a real dialog). The headless default logs the text to stderr and
// takes the answer that does not go on: No, Cancel or Abort (Ok for a plain message).
#include <functional>
#include <string>

namespace tarq {

enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct PromptRequest {
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    PromptButtons buttons = PromptButtons::Ok;
    PromptIcon icon = PromptIcon::None;
};

using PromptHandler = std::function<PromptAnswer(const PromptRequest&)>;

// Installs the host's handler; an empty handler restores the headless default. Returns the old one.
PromptHandler installPromptHandler(PromptHandler handler);

PromptAnswer showMessage(const PromptRequest& request);
// The answer that does not go on, given when nobody can be asked: No, Cancel or Abort (Ok for a
// plain message).
PromptAnswer headlessAnswer(PromptButtons buttons);
// Yes/No question; true for Yes.
bool askYesNo(const std::string& text, const std::string& caption);

}  // namespace tarq
