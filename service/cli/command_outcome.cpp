#include "service/cli/command_outcome.h"

#include "comm/frame_codec.h"
#include "comm/status_bits.h"
#include "service/engine/engine_text.h"

namespace tarq::cli {

std::optional<std::string> commandFailure(engine::TKR270& kr, const ConsoleView& view, bool sent,
                                          bool typeZero) {
    if (!sent) {
        if (kr.AutoErrorReply && kr.LastErrorCode != 0) return kr.ErrorText(kr.LastErrorCode);
        if (!view.lastError().empty()) return view.lastError();
        return engine::sys("Sekwencja nie została wysłana.");
    }
    if (typeZero || kr.PortIsParallel()) return std::nullopt;
    if (kr.AutoErrorReply) return std::nullopt;  // the error report came with the write
    if (kr.CheckAfterDocument) {
        try {
            kr.CheckPrinter();
            return std::nullopt;
        } catch (const engine::EKR270Error&) {
            return kr.ErrorText(kr.ReadErrorNumber());
        }
    }
    // No check after documents: the status byte's CMD bit, and the error number behind it.
    if (wire::enqCommandOk(kr.SendControlByte(wire::ENQ))) return std::nullopt;
    return kr.ErrorText(kr.ReadErrorNumber());
}

}  // namespace tarq::cli
