#include "platform/codepage.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace tarq {

namespace {

constexpr const char* kDefaultCodePage = "CP1250";
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

class IconvHandle {
  public:
    IconvHandle(const std::string& to, const std::string& from)
        : cd_(iconv_open(to.c_str(), from.c_str())) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::invalid_argument("unknown code page: \"" + (to == "UTF-8" ? from : to) +
                                        "\"");
        }
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    ~IconvHandle() { iconv_close(cd_); }
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

// Descriptors are costly to open and not safe to share, so each thread keeps its own.
iconv_t converter(const std::string& to, const std::string& from) {
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<IconvHandle>> cache;
    auto key = std::make_pair(to, from);
    auto found = cache.find(key);
    if (found == cache.end()) {
        found = cache.emplace(std::move(key), std::make_unique<IconvHandle>(to, from)).first;
    }
    return found->second->get();
}

// Length of the well-formed UTF-8 sequence at the start of `s`, 0 when it is not one.
std::size_t utf8SequenceLength(std::string_view s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t len = b0 < 0x80                  ? 1
                      : b0 >= 0xC2 && b0 <= 0xDF ? 2
                      : (b0 & 0xF0) == 0xE0      ? 3
                      : b0 >= 0xF0 && b0 <= 0xF4 ? 4
                                                 : 0;
    if (len == 0 || len > s.size()) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0;
    }
    return len;
}

// Where iconv refuses the input: how many bytes of `rest` to pass over, after appending what
// stands in for them to `out`, so nothing vanishes silently.
using Fallback = std::size_t (*)(std::string_view rest, std::string& out, const std::string& page);

// Runs iconv over the whole input, calling `fallback` where iconv refuses it.
std::string convert(iconv_t cd, std::string_view input, Fallback fallback,
                    const std::string& page) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    std::array<char, 1024> buffer;
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    for (;;) {
        char* dst = buffer.data();
        std::size_t dstLeft = buffer.size();
        const bool finishing = inLeft == 0;
        const std::size_t rc = finishing ? iconv(cd, nullptr, nullptr, &dst, &dstLeft)
                                         : iconv(cd, &in, &inLeft, &dst, &dstLeft);
        const int error = rc == static_cast<std::size_t>(-1) ? errno : 0;
        out.append(buffer.data(), dst - buffer.data());
        if (error == E2BIG) continue;
        if (error == EILSEQ || error == EINVAL) {
            const std::size_t n = std::min(fallback(std::string_view(in, inLeft), out, page), inLeft);
            in += n;
            inLeft -= n;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        if (error != 0) throw std::runtime_error("text conversion failed");
        if (finishing) return out;
    }
}

// Whether the code page gives `byte` a character.
bool definesByte(unsigned char byte, const std::string& page) {
    const iconv_t cd = converter("UTF-8", page);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[1] = {static_cast<char>(byte)};
    char outBuffer[8];
    char* src = in;
    char* dst = outBuffer;
    std::size_t inLeft = 1, outLeft = sizeof outBuffer;
    const bool defined = iconv(cd, &src, &inLeft, &dst, &outLeft) != static_cast<std::size_t>(-1);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return defined;
}

// A byte the code page leaves undefined in 0x80..0x9F stands for the control character of the
// same number (U+0080..U+009F), as Windows' own tables have it, and comes back as that byte:
// text passes through UTF-8 and back unchanged. Other undefined bytes become U+FFFD.
std::size_t decodeFallback(std::string_view rest, std::string& out, const std::string&) {
    const auto byte = static_cast<unsigned char>(rest[0]);
    if (byte >= 0x80 && byte <= 0x9F) {
        out += '\xC2';
        out += static_cast<char>(byte);
    } else {
        out.append(kReplacementUtf8);
    }
    return 1;
}

// A character the code page cannot hold becomes '?', and so does a byte that is no UTF-8.
std::size_t encodeFallback(std::string_view rest, std::string& out, const std::string& page) {
    const std::size_t len = utf8SequenceLength(rest);
    const auto second = len == 2 ? static_cast<unsigned char>(rest[1]) : 0;
    if (len == 2 && static_cast<unsigned char>(rest[0]) == 0xC2 && second <= 0x9F &&
        !definesByte(second, page))
        out += static_cast<char>(second);
    else
        out += '?';
    return len == 0 ? 1 : len;
}

std::size_t dropFallback(std::string_view, std::string&, const std::string&) {
    return 1;
}

char32_t decodeUtf32Le(const std::string& bytes) {
    if (bytes.size() != 4) return 0;
    char32_t c = 0;
    for (int i = 3; i >= 0; --i)
        c = (c << 8) | static_cast<unsigned char>(bytes[i]);
    return c;
}

// Lower case of the letters the single-byte code pages hold: Latin, Greek and Cyrillic.
char32_t lowerCase(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if ((c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    if (c == 0x178) return 0xFF;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

struct CodePageState {
    std::string name;
    std::array<unsigned char, 256> fold{};  // byte -> its lower-case byte
};

std::shared_ptr<const CodePageState> makeState(const std::string& name) {
    // Both directions must exist, or conversions would fail later.
    converter("UTF-8", name);
    converter(name, "UTF-8");
    auto state = std::make_shared<CodePageState>();
    state->name = name;
    std::array<char32_t, 256> unicode{};
    const iconv_t decoder = converter("UTF-32LE", name);
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        unicode[b] = decodeUtf32Le(convert(decoder, std::string_view(&byte, 1), dropFallback, name));
        state->fold[b] = static_cast<unsigned char>(b);
    }
    for (int b = 0; b < 256; ++b) {
        const char32_t lower = lowerCase(unicode[b]);
        if (lower == unicode[b]) continue;
        for (int l = 0; l < 256; ++l) {
            if (unicode[l] == lower) {
                state->fold[b] = static_cast<unsigned char>(l);
                break;
            }
        }
    }
    return state;
}

std::mutex stateMutex;
std::shared_ptr<const CodePageState> currentState;

std::shared_ptr<const CodePageState> state() {
    std::lock_guard lock(stateMutex);
    if (!currentState) {
        const char* env = std::getenv("TARQ_CODEPAGE");
        if (env && *env) {
            try {
                currentState = makeState(env);
            } catch (const std::invalid_argument&) {
                std::fprintf(stderr, "TARQ_CODEPAGE: unknown code page \"%s\", using %s\n", env,
                             kDefaultCodePage);
            }
        }
        if (!currentState) currentState = makeState(kDefaultCodePage);
    }
    return currentState;
}

}  // namespace

std::string systemCodePage() {
    return state()->name;
}

void setSystemCodePage(const std::string& iconvName) {
    auto next = makeState(iconvName);
    std::lock_guard lock(stateMutex);
    currentState = std::move(next);
}

std::string systemToUtf8(std::string_view bytes) {
    return toUtf8(bytes, systemCodePage());
}

std::string utf8ToSystem(std::string_view utf8) {
    return fromUtf8(utf8, systemCodePage());
}

std::string toUtf8(std::string_view bytes, const std::string& iconvName) {
    return convert(converter("UTF-8", iconvName), bytes, decodeFallback, iconvName);
}

std::string fromUtf8(std::string_view utf8, const std::string& iconvName) {
    return convert(converter(iconvName, "UTF-8"), utf8, encodeFallback, iconvName);
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto current = state();
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (current->fold[static_cast<unsigned char>(a[i])] !=
            current->fold[static_cast<unsigned char>(b[i])]) {
            return false;
        }
    }
    return true;
}

}  // namespace tarq
