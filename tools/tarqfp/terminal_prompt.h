#pragma once
// Questions of the control (the operator-retry questions of the printout drivers) asked of the
// person at tarqfp's controlling terminal. Requests may come on standard input, so the terminal
// is opened by itself; without one the headless default stays and every question is answered No.
#include "platform/prompt.h"

namespace tarq::tarqfp {

// Shows the request on `out` and reads the answer from `in`: "t", "tak", "y" or "yes" (any case)
// answer Yes, anything else or the end of input No. Questions without Yes/No get the headless
// answer after the text is shown.
PromptAnswer AskOnTerminal(const PromptRequest& request, int in, int out);

// Installs the terminal prompt when the process has a controlling terminal; false when it has
// none (the headless default stays).
bool InstallTerminalPrompt();

}  // namespace tarq::tarqfp
