// The service engine's reply parsers take whatever the printer sends: every one of them must end
// with its lines, never a crash or an out-of-bounds read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "comm/control_chars.h"
#include "service/engine/error_texts.h"
#include "service/engine/reply_parsers.h"

using namespace tarq::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (int variant = 0; variant < 3; ++variant) {
        const std::string content = replyContent(bytes, variant);
        for (bool second : {false, true})
            for (bool uRates : {false, true})
                parseCashInfo(content, {second, uRates}, printerErrorText);
        parseLastDocument(content);
        parseFiscalMemoryInfo(content, "-");
        parseClock(content);
        parseVersion(content);
        parseHeader(content);
        parseTestResult(content);
        textAfter(content, "#R");
        parseAuthorizationState(content);
        parseFiscalMemoryRecord(content, variant == 1);
        parseErrorReport(bytes, variant);
        parseErrorNumber(bytes, variant);
    }
    parseTunnelNumber(bytes);
    parseTunnelText(bytes);
    tarq::comm::textToEngineChars(bytes);
    tarq::comm::engineCharsToText(bytes);
    return 0;
}
