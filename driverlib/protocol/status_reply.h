#pragma once
// The printer's answer about itself in the "#s" full status reply ("#X"); the ENQ and DLE status
// bytes are read with comm/status_bits.h. Parsing never trusts the reply: short, malformed or
// garbage input gives an error result, never a crash.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driverlib/protocol/wire_format.h"
#include "platform/clock.h"
#include "platform/currency.h"

namespace tarq {

// The fixed head of a "#X" reply and its "/"-terminated fields, left for the model to interpret.
struct FullStatusReply {
    std::string modeDigit;
    int nativeError = 0;
    bool fiscal = false;
    bool receiptOpen = false;
    bool lastReceiptOk = false;
    int counter = 0;
    DateTime lastRecordDate{1900, 1, 1};
    std::vector<std::string> fields;  // each field that ended with "/", after the date
    std::string uniqueNumber;         // the text after the last "/" up to ESC
    int slashCount = 0;               // "/" characters in the whole reply
};

enum class ReplyParse { Ok, NotFramed, Malformed };

// The date of the last record is read in the order the model sends dates.
ReplyParse ParseFullStatus(std::string_view reply, FullStatusReply& out,
                           DateOrder order = DateOrder::YearFirst);

// Reads the "/" fields of a "#X" reply in order; each read fails past the last field or on a
// field that is no number, so a model reads its layout without counting fields first.
class StatusFieldReader {
public:
    explicit StatusFieldReader(const FullStatusReply& reply) : fields_(reply.fields) {}
    bool Rates(int count, std::vector<double>& rates);
    bool Integer(int& value);
    bool Amount(Currency& amount);

private:
    const std::vector<std::string>& fields_;
    std::size_t next_ = 0;
};

// Number of tax-rate (and total) fields of the family's "#X" reply: seven when the mode digit is
// "2" or the reply holds exactly 17 "/", else slashes / 2 - 2.
int FamilyRateCount(const FullStatusReply& reply);

// "#C" clock reply: ESC "P", digit, "#C", then six ";"-separated numbers up to ESC.
// std::nullopt unless the reply carries six numbers.
std::optional<std::vector<int>> ParseClockReply(std::string_view reply);

}  // namespace tarq
