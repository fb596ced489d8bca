#pragma once
// Replies of the FOSKA printers, read whole before anything is stored. Each parser takes the
// frame as it came off the line and checks its check code first; a cut, garbled or forged reply
// gives std::nullopt.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driverlib/objects/plu.h"
#include "platform/currency.h"

namespace tarq {

class ITarqFPSDIDFile;

// "@EP" index "/" status "/" file name CR encoding "/" length "/" data CR.
struct ECopyPacket {
    static constexpr int kEndOfFile = 1;
    static constexpr int kEndOfData = 2;
    int index = 0;
    int status = 0;
    std::string fileName;  // as the printer sent it
    std::string data;      // decoded
};
std::optional<ECopyPacket> ParseECopyPacket(std::string_view reply);

// The identification file's lines (UTF-8) into the object: each line sets the property of the
// first label it begins with; other lines are ignored.
void ParseIDFile(const std::vector<std::string>& lines, ITarqFPSDIDFile& file);

// "50#s": after "#X" the document number and whether the totals are zero.
struct DocumentInfo {
    int number = 0;
    bool zeroTotals = false;
};
std::optional<DocumentInfo> ParseDocumentInfo(std::string_view reply);

// "100;n#s": a field, the echoed n, the transaction state up to "#X", then the total and the
// totals of rates A to G.
struct TransactionInfo {
    int amountsToRead = 0;
    int state = 0;
    std::array<Currency, 8> amounts;
};
std::optional<TransactionInfo> ParseTransactionInfo(std::string_view reply);

// "200;type;item#s": after "#X" one amount.
std::optional<double> ParseInvoiceItemInfo(std::string_view reply);

// "$kP" record of the PLU database; an empty name marks the end of the data.
std::optional<PluFields> ParsePluRecord(std::string_view reply);

// "$kI" total count, current count and precision.
struct PluDatabaseInfo {
    int total = 0;
    int current = 0;
    int precision = 0;
};
std::optional<PluDatabaseInfo> ParsePluDatabaseInfo(std::string_view reply);

}  // namespace tarq
