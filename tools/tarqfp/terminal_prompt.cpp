#include "tools/tarqfp/terminal_prompt.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/text.h"

namespace tarq::tarqfp {

namespace {

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// One line from `fd`, without its end; std::string() at the end of input.
std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') return line;
        if (line.size() < 256) line += c;
    }
}

// The text with its CR LF line ends as the terminal shows them.
std::string TerminalText(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

}  // namespace

PromptAnswer AskOnTerminal(const PromptRequest& request, int in, int out) {
    std::string shown = "\n[" + request.caption + "]\n" + TerminalText(request.text) + "\n";
    if (request.buttons == PromptButtons::YesNo) shown += "[t/N] ";
    WriteAll(out, shown);
    // Only Yes/No questions are asked here; the rest take the answer that does not go on.
    if (request.buttons != PromptButtons::YesNo) return headlessAnswer(request.buttons);
    const std::string answer = lowerName(trimmed(ReadLine(in)));
    const bool yes = answer == "t" || answer == "tak" || answer == "y" || answer == "yes";
    return yes ? PromptAnswer::Yes : PromptAnswer::No;
}

bool InstallTerminalPrompt() {
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return false;
    // Kept open for the life of the process: questions may come at any time.
    installPromptHandler(
        [tty](const PromptRequest& request) { return AskOnTerminal(request, tty, tty); });
    return true;
}

}  // namespace tarq::tarqfp
