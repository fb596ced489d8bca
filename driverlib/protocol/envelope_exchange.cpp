/*
 * Both transfers read up to an EOT byte and look for an envelope in what arrived. Sending writes
 * once and accepts only an ACK envelope back. Receiving answers a bad or missing sum with a NAK
 * and reads again, at most kReadTries times.
 */
#include "driverlib/protocol/envelope_exchange.h"

#include "comm/frame_codec.h"

namespace tarq {

namespace {
const std::string kEot(1, wire::EOT);
constexpr int kReadTries = 3;
}  // namespace

EnvelopeResult SendEnveloped(TPrinterChannel& channel, std::string_view bytes) {
    if (!channel.Write(wire::wrapEnvelope(bytes))) return EnvelopeResult::TransferFailed;
    std::string answer;
    // Reads until EOT or kEnvelopeAnswerLimit bytes, whichever comes first.
    if (!channel.Read(answer, kEnvelopeAnswerLimit, kEot)) return EnvelopeResult::TransferFailed;
    const auto envelope = wire::findEnvelope(answer);
    return envelope && envelope->isAck() ? EnvelopeResult::Ok : EnvelopeResult::NotAcknowledged;
}

EnvelopeResult ReceiveEnveloped(TPrinterChannel& channel, int maxCount, std::string& data) {
    data.clear();
    for (int attempt = 0; attempt < kReadTries; ++attempt) {
        std::string received;
        // A read with no EOT counts as a failed transfer and is not retried.
        if (!channel.Read(received, maxCount, kEot) ||
            received.find(wire::EOT) == std::string::npos)
            return EnvelopeResult::TransferFailed;
        const auto envelope = wire::findEnvelope(received);
        // No envelope found counts as a wrong sum, so it is answered with a NAK below.
        const bool sumOk = envelope && envelope->sumOk;
        if (envelope && envelope->isAcknowledgement()) {
            data = envelope->data;
            return sumOk ? EnvelopeResult::Ok : EnvelopeResult::BadSum;
        }
        if (sumOk) {
            // data is set only after the ACK went out, so a failed ACK leaves it empty.
            if (!channel.Write(wire::ackEnvelope())) return EnvelopeResult::TransferFailed;
            data = envelope->data;
            return EnvelopeResult::Ok;
        }
        if (!channel.Write(wire::nakEnvelope())) return EnvelopeResult::TransferFailed;
    }
    // After three NAKs data is still empty.
    return EnvelopeResult::BadSum;
}

}  // namespace tarq
