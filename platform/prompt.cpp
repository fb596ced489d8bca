/*
 * Sends each message to a replaceable handler kept under a mutex. The default handler prints
 * caption and text to stderr and returns what headlessAnswer picks. showMessage copies the current
 * handler under the lock and calls the copy after releasing it. askYesNo is showMessage with
 * Yes/No buttons and a question icon.
 */
#include "platform/prompt.h"

#include <cstdio>
#include <mutex>

namespace tarq {

namespace {

PromptAnswer headlessPrompt(const PromptRequest& request) {
    std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
    return headlessAnswer(request.buttons);
}

std::mutex handlerMutex;
PromptHandler currentHandler = headlessPrompt;

}  // namespace

// YesNoCancel gives No rather than Cancel. The return after the switch covers values outside the
// enumerators.
PromptAnswer headlessAnswer(PromptButtons buttons) {
    switch (buttons) {
        case PromptButtons::Ok:
            return PromptAnswer::Ok;
        case PromptButtons::OkCancel:
            return PromptAnswer::Cancel;
        case PromptButtons::YesNo:
            return PromptAnswer::No;
        case PromptButtons::YesNoCancel:
            return PromptAnswer::No;
        case PromptButtons::RetryCancel:
            return PromptAnswer::Cancel;
        case PromptButtons::AbortRetryIgnore:
            return PromptAnswer::Abort;
    }
    return PromptAnswer::Cancel;
}

PromptHandler installPromptHandler(PromptHandler handler) {
    std::lock_guard lock(handlerMutex);
    PromptHandler old = std::move(currentHandler);
    // An empty handler is swapped for the default, so currentHandler is never empty and
    // showMessage can call it without a check.
    currentHandler = handler ? std::move(handler) : PromptHandler(headlessPrompt);
    return old;
}

PromptAnswer showMessage(const PromptRequest& request) {
    PromptHandler handler;
    {
        // Called outside the lock: a handler may itself install another or show a message.
        std::lock_guard lock(handlerMutex);
        handler = currentHandler;
    }
    return handler(request);
}

bool askYesNo(const std::string& text, const std::string& caption) {
    // Every other answer, including the headless No, gives false.
    return showMessage({text, caption, PromptButtons::YesNo, PromptIcon::Question}) ==
           PromptAnswer::Yes;
}

}  // namespace tarq
