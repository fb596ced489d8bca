#pragma once
// The HUGIN SVEDA variant's transfers: every write travels inside an envelope and is answered
// with an ACK envelope; every read takes an envelope, checks its sum and answers ACK or NAK.
#include <string>
#include <string_view>

#include "driverlib/link/printer_channel.h"

namespace tarq {

enum class EnvelopeResult {
    Ok,
    TransferFailed,   // the channel failed to write or read (see its LastStatus)
    NotAcknowledged,  // the printer answered something other than an ACK envelope
    BadSum,           // the sum of every envelope read was wrong
};

// Wraps `bytes`, writes them and reads the printer's acknowledgement; the envelope is not
// written again after a NAK.
EnvelopeResult SendEnveloped(TPrinterChannel& channel, std::string_view bytes);

// Reads one envelope (up to three tries when the sum is wrong, each answered with NAK) and
// answers a good one with ACK. `data` gets the envelope's data part. An acknowledgement envelope
// where data was expected ends the read at once, unanswered.
EnvelopeResult ReceiveEnveloped(TPrinterChannel& channel, int maxCount, std::string& data);

// Largest answer read while waiting for an acknowledgement.
inline constexpr int kEnvelopeAnswerLimit = 256;

}  // namespace tarq
