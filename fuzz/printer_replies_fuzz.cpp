// Printer replies are outside input: whatever arrives on the line, the reply parsers, the
// envelope reader and the drivers that read status and clock must end with a result, never a
// crash or an out-of-bounds read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "comm/ecopy_codec.h"
#include "comm/status_bits.h"
#include "driverlib/drivers/brenor_replies.h"
#include "driverlib/drivers/foska_replies.h"
#include "driverlib/drivers/printer_drivers.h"
#include "driverlib/drivers/talvo_replies.h"
#include "driverlib/drivers/zuno_mk_replies.h"
#include "driverlib/drivers/zuno_replies.h"
#include "driverlib/objects/amount.h"
#include "driverlib/objects/eft_authorization.h"
#include "driverlib/objects/fiscal_memory_record.h"
#include "driverlib/objects/option.h"
#include "driverlib/objects/plu.h"
#include "driverlib/objects/printer_info.h"
#include "driverlib/objects/sd_id_file.h"
#include "driverlib/objects/variant_list.h"
#include "driverlib/protocol/envelope_exchange.h"
#include "driverlib/protocol/status_reply.h"
#include "tests/protocol/fake_printer_channel.h"
#include "tests/support/driver_fixtures.h"

namespace {

using tarq::test::FakePrinterChannel;

// Builds the named driver on a fake channel that answers each write with the fuzzed bytes, then
// runs the driver's reads against them; failed reads are checked only where the object must be
// left reset.
void ReadThroughDriver(const std::string& name, const std::string& bytes, bool enveloped) {
    auto channel = std::make_unique<FakePrinterChannel>();
    FakePrinterChannel* line = channel.get();
    // Every write is answered with the fuzzed bytes, so each read of the driver sees them.
    line->onWrite = [&bytes](FakePrinterChannel& l, std::string_view) {
        // The answer is queued only while fewer than 4096 bytes wait unread, so a driver that
        // keeps writing without reading cannot grow the input without bound.
        if (l.input.size() < 4096) l.Answer(bytes);
    };
    // The channel is handed over here; the lambda captures bytes by reference, which holds because
    // the caller's string outlives the driver.
    auto created = tarq::test::CreateOnChannel(tarq::PrinterDrivers(), name, std::move(channel));
    auto& driver = *created;
    // Set before the first read, so every call below runs in the chosen transfer mode.
    driver.SetHuginSveda(enveloped);
    driver.RefreshPrinterInfo();
    // Outputs start defined, so a read that fills nothing leaves known values.
    double clock = 0;
    driver.ReadClock(clock);
    driver.DailyReport();
    bool a, b, c;
    driver.ReadDLEStatus(a, b, c);
    driver.GetStatusMessage();
    driver.GetNativeErrorMessage();
    std::string device, version;
    driver.ReadVersion(device, version);
    tarq::Currency rate;
    driver.ReadExchangeRate("EUR", rate);
    // Each object is made fresh for the call and dropped after it; only the read's handling of the
    // reply is exercised.
    driver.ReadOpenReceiptAmount(tarq::makeRef<tarq::ITarqFPAmount>().get());
    driver.ReadEFTAuthorizationStatus(tarq::makeRef<tarq::ITarqFPEFTAuthorizationStatus>().get());
    auto record = tarq::makeRef<tarq::ITarqFPFiscalMemoryRecord>();
    // A record the reply could not fill whole is left reset, never half filled.
    if (!driver.ReadFiscalMemoryRecord(record.get()) && record->RecordType != -1) __builtin_trap();
    auto info = tarq::makeRef<tarq::ITarqPrnInfo>();
    for (int type = 0; type < 3; ++type)
        driver.ReadPrinterInfo(info.get(), type);
    // Verified replies fill nothing unless they were read whole.
    auto item = tarq::makeRef<tarq::ITarqFPReceiptItem>();
    bool empty = false;
    // __builtin_trap stops the run so the fuzzer reports the input; -1 is the reset value these
    // checks expect after a failed read.
    if (!driver.ReadLastReceiptItem(1, item.get(), empty) && item->Index != -1) __builtin_trap();
    auto receipt = tarq::makeRef<tarq::ITarqFPReceipt>();
    if (!driver.ReadLastReceiptSummary(receipt.get()) && receipt->Number != -1) __builtin_trap();
    auto options = tarq::makeRef<tarq::ITarqFPOptions>();
    driver.ReadOptions(options.get());
    std::string data;
    int length = 600;
    driver.AUXPortRead(1, data, length);
    int flags = 0;
    driver.GetPC2NotificationFlags(flags);
    // Electronic copy, information and article reads; a read of a whole file must end even when
    // the printer repeats itself.
    std::string buffer;
    driver.SDReadFirst(buffer, 5, "", "a.txt", "a.txt");
    auto lines = tarq::makeRef<tarq::ITarqFPVariantList>();
    driver.SDReadFile("a.txt", lines.get());
    driver.SDReadIDFile(tarq::makeRef<tarq::ITarqFPSDIDFile>().get());
    int number = 0, total = 0, current = 0;
    bool zero = false;
    driver.ReadDocumentInfo(number, zero);
    driver.ReadTransactionInfo(1, number, tarq::makeRef<tarq::ITarqFPAmounts>().get());
    double amount = 0;
    driver.ReadInvoiceItemInfo(0, 1, amount);
    auto plu = tarq::makeRef<tarq::ITarqFPPLU>();
    driver.PLUReadFirst(1, 9, plu.get());
    driver.PLUReadNext(plu.get());
    driver.ReadPLUDBInfo(total, current, number);
}

}  // namespace

// The parsers get the raw bytes directly; then the envelope reader and every driver get them
// through a fake line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    tarq::FullStatusReply reply;
    // FamilyRateCount runs only on a reply that parsed as Ok.
    if (tarq::ParseFullStatus(bytes, reply) == tarq::ReplyParse::Ok) tarq::FamilyRateCount(reply);
    tarq::ParseClockReply(bytes);
    tarq::ParseVersionReply(bytes);
    tarq::ParseFiscalMemoryReply(bytes);
    tarq::ParseExchangeRateReply(bytes);
    tarq::ParseOpenReceiptAmountReply(bytes);
    tarq::ParseAuthorizationStateReply(bytes);
    tarq::ParsePrinterInfoReply(bytes);
    tarq::ParseLastReceiptReply<tarq::ITarqFPReceipt>(bytes, '0', tarq::kLastReceiptSummary);
    tarq::ParseLastReceiptReply<tarq::ReceiptItemFields>(bytes, '1', tarq::kLastReceiptItem);
    tarq::ParseLastReceiptReply<tarq::ITarqFPDeposit>(bytes, '2', tarq::kLastReceiptDeposit);
    tarq::ParsePaymentFormReply(bytes);
    tarq::ParsePC2InfoReply(bytes);
    tarq::ParseNumberReply(bytes, "1;1^m");
    tarq::ParseAuxReadReply(bytes, "2; 1;2^x");
    tarq::ParseOptionsReply(bytes);
    tarq::ParseECopyPacket(bytes);
    tarq::ParseDocumentInfo(bytes);
    tarq::ParseTransactionInfo(bytes);
    tarq::ParseInvoiceItemInfo(bytes);
    tarq::ParsePluRecord(bytes);
    tarq::ParsePluDatabaseInfo(bytes);
    tarq::wire::decodeECopyData(1, bytes);
    tarq::wire::decodeECopyData(2, bytes);
    {
        std::vector<std::string> lines;
        // Splits at LF while start <= size: "a\nb" gives "a" and "b", "a\n" gives "a" and an empty
        // last line, and empty input gives one empty line.
        for (std::size_t start = 0, end; start <= bytes.size(); start = end + 1) {
            end = std::min(bytes.find('\n', start), bytes.size());
            lines.push_back(bytes.substr(start, end - start));
        }
        tarq::ParseIDFile(lines, *tarq::makeRef<tarq::ITarqFPSDIDFile>());
    }
    // The one-byte status decoders take the first byte, which exists only for non-empty input.
    if (size > 0) {
        tarq::wire::decodeEnqStatus(data[0]);
        tarq::wire::decodeDleStatus(data[0]);
    }

    FakePrinterChannel line;
    // The bytes are queued before the read, so ReceiveEnveloped takes them as the printer's
    // answer.
    line.Answer(bytes);
    std::string envelopeData;
    tarq::ReceiveEnveloped(line, 255, envelopeData);

    for (const auto& name : tarq::PrinterDrivers().Names())
        ReadThroughDriver(name, bytes, size % 2 == 0);
    return 0;
}
