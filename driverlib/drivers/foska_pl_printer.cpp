/*
 * Implements the PL8 printer's electronic-copy reading, VAT invoices, information queries, flagged
 * non-fiscal lines and fiscal-memory ranges. Queries go through Query, which drops pending input,
 * sends, and reads a raw reply up to a backslash. Reply parsers turn that reply into values, and
 * BadReply marks a failed parse as a data error. Copy reading keeps the file name, packet index
 * and end flags in members: SDReadFirst starts a read, SDReadNext continues it, and SDReadFile
 * loops over both. Invoices keep a line counter that opening sets to 1, each sent item advances,
 * and close or cancel resets to 0.
 */
#include "driverlib/drivers/foska_pl_printer.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "driverlib/drivers/foska_replies.h"
#include "driverlib/objects/amount.h"
#include "driverlib/objects/fiscal_memory_record.h"
#include "driverlib/objects/invoice_parameters.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/sd_id_file.h"
#include "driverlib/objects/variant_list.h"

namespace tarq {

namespace {

// Reply byte limit for one electronic-copy packet.
constexpr int kPacketLimit = 2048;
// Reply byte limit for document, transaction and invoice-line information.
constexpr int kInfoLimit = 512;
// Range type SDReadFile uses, with the file name as both range ends.
constexpr int kFileRange = 5;
// Caps passed to ListTexts for the buyer data and the invoice footer lines.
constexpr std::size_t kMaxBuyerLines = 5;
constexpr std::size_t kMaxFooterLines = 3;
// The card's identification file, read by SDReadIDFile and handed to ParseIDFile.
constexpr const char* kIDFileName = "id.txt";

// Names of the amounts a transaction-information read fills, by AmountsToRead.
constexpr const char* kTransactionAmountNames[] = {"Gross total", "Net total", "VAT total"};

// Returns the value of the first row whose flag is set in flags, so earlier rows win when several
// are set. For example, flags holding both ipfBuyerInfoAndName and ipfBuyerInfo give 1.
int Choice(int flags, std::initializer_list<std::pair<int, int>> rows, int otherwise) {
    for (const auto& [flag, value] : rows)
        if (flags & flag) return value;
    return otherwise;
}

// The optional lines of an invoice opening: empty ones at the end are left out, an empty one
// before a filled one stays as an empty line.
std::vector<std::string> WithoutTrailingEmpty(std::vector<std::string> lines) {
    // Only the tail is trimmed, so {"a","","b",""} becomes {"a","","b"}.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

}  // namespace

bool TTarqDruvexPL8PrinterDM::Query(TCommand& command, int limit, std::string& reply) {
    reply.clear();
    if (!Exchange().RequireOpen()) return false;
    PurgeInput();
    // Both the send and the raw read must succeed; the read stops at a backslash or after limit
    // bytes.
    return command.NoErrorMode().NoStatusCheck().Send() &&
           Exchange().ReceiveRaw(reply, limit, "\\");
}

bool TTarqDruvexPL8PrinterDM::BadReply() {
    FLastError = ofpeDataError;
    return false;
}

// ---------------------------------------------------------------- electronic copy

void TTarqDruvexPL8PrinterDM::StartPacket() {
    // Resets the end flags and index before each request, so a failed read leaves no flag or index
    // from the previous packet. The file name is not reset.
    FSDEndOfFile = false;
    FSDEndOfData = false;
    FSDPacketIndex = -1;
}

// Stores the packet's index, end status and file name (converted from printer text), then moves
// the data into Buffer. An unparseable reply keeps the cleared state and sets the data error.
bool TTarqDruvexPL8PrinterDM::TakePacket(const std::string& reply, std::string& Buffer) {
    auto packet = ParseECopyPacket(reply);
    if (!packet) return BadReply();
    FSDPacketIndex = packet->index;
    FSDEndOfFile = packet->status == ECopyPacket::kEndOfFile;
    FSDEndOfData = packet->status == ECopyPacket::kEndOfData;
    FSDFileName = Exchange().TextFromPrinter(packet->fileName);
    Buffer = std::move(packet->data);
    return true;
}

bool TTarqDruvexPL8PrinterDM::SDReadFirst(std::string& Buffer, int RangeType,
                                          const std::string& SDFolder, const std::string& RangeBeg,
                                          const std::string& RangeEnd) {
    // Cleared first so a failed read hands back an empty buffer.
    Buffer.clear();
    StartPacket();
    std::string reply;
    return Query(Command()
                     .Code("@EP")
                     .Int(0)
                     .Int(RangeType)
                     .Text(SDFolder)
                     .Text(RangeBeg)
                     .Text(RangeEnd)
                     .Raw("1/"),
                 kPacketLimit, reply) &&
           TakePacket(reply, Buffer);
}

bool TTarqDruvexPL8PrinterDM::SDReadNext(std::string& Buffer) {
    Buffer.clear();
    StartPacket();
    std::string reply;
    // Continues the read started by SDReadFirst, resetting the state first in the same way.
    return Query(Command().Code("@EP").Int(1).Raw("/\r\r\r/"), kPacketLimit, reply) &&
           TakePacket(reply, Buffer);
}

bool TTarqDruvexPL8PrinterDM::SDFileName(std::string& FileName) {
    FileName = FSDFileName;
    return true;
}

// Gives -1 when the last request took no packet.
bool TTarqDruvexPL8PrinterDM::SDPacketIndex(int& Index) {
    Index = FSDPacketIndex;
    return true;
}

bool TTarqDruvexPL8PrinterDM::SDReadFile(const std::string& FileName,
                                         ITarqFPVariantList* FileData) {
    if (!FileData) return Command().Require(false, ofpeParameterError).Send();
    // Lines are handed on as they complete, so only one packet and one partial line are held.
    std::string partial;
    // Appends a packet to the partial line, then emits each complete line with any trailing CR
    // removed and converted by SetObjectText, and keeps the unterminated rest. For example,
    // partial "ab" plus "c\r\nde" emits "abc" and keeps "de".
    const auto takeLines = [&](const std::string& data) {
        partial += data;
        std::size_t start = 0;
        for (std::size_t end; (end = partial.find('\n', start)) != std::string::npos;
             start = end + 1) {
            std::string line = partial.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string utf8;
            SetObjectText(utf8, line);
            FileData->Add(Variant(utf8));
        }
        partial.erase(0, start);
    };
    std::string buffer;
    // Range type kFileRange with the file name as both the start and the end of the range.
    if (!SDReadFirst(buffer, kFileRange, {}, FileName, FileName)) return false;
    for (;;) {
        takeLines(buffer);
        // Stops only after the packet flagged as end of file or end of data has had its lines
        // taken.
        if (FSDEndOfFile || FSDEndOfData) break;
        const int previous = FSDPacketIndex;
        if (!SDReadNext(buffer)) return false;
        // A printer that repeats a packet would keep the read going for ever.
        if (FSDPacketIndex <= previous) return BadReply();
    }
    // A last line without a newline is flushed by feeding one.
    if (!partial.empty()) takeLines("\n");
    return true;
}

bool TTarqDruvexPL8PrinterDM::SDReadIDFile(ITarqFPSDIDFile* SDIDFile) {
    if (!SDIDFile) return Command().Require(false, ofpeParameterError).Send();
    // Reads the file into a fresh list, then hands its lines as texts to ParseIDFile; true once
    // the file was read.
    const auto lines = makeRef<ITarqFPVariantList>();
    if (!SDReadFile(kIDFileName, lines.get())) return false;
    std::vector<std::string> texts;
    for (const auto& value : lines->values())
        texts.push_back(value.toString());
    ParseIDFile(texts, *SDIDFile);
    return true;
}

// ---------------------------------------------------------------- invoices

bool TTarqDruvexPL8PrinterDM::InvoiceOpen(ITarqFPInvoiceOpenParameters* Parameters) {
    if (!Parameters) return Command().Require(false, ofpeParameterError).Send();
    const auto& p = *Parameters;
    const int flags = p.PrintFlags;
    // The line counter restarts at 1 before anything is sent.
    FInvoiceLine = 1;
    const auto buyer = ListTexts(p.BuyerData.get(), kMaxBuyerLines);
    // Copies: 1 for original and copy on one document, 2 for separate documents, 0 when neither
    // flag is set.
    const auto copies = Choice(
        flags, {{ipfOriginalAndCopyOnSingleDoc, 1}, {ipfSeparatedOriginalAndCopyDocs, 2}}, 0);
    const auto format = Choice(
        flags, {{ipfUseInvoiceFormat1, 1}, {ipfUseInvoiceFormat2, 2}, {ipfUseInvoiceFormat3, 3}},
        0);
    // The second command carries the sale date; one it cannot carry stops the invoice unopened.
    const bool validDate = std::isfinite(p.SaleDate.days);
    // A non-finite date is converted as 0 only so that sale has a value; dateFits is then false,
    // and Require fails the first command.
    const auto sale = fromAutomationDate(validDate ? p.SaleDate.days : 0);
    // The second command sends the year minus 2000, so 2024 goes as 24; only 2000 to 2099 are
    // accepted.
    const bool dateFits = validDate && sale.year >= 2000 && sale.year <= 2099;
    const bool opened =
        Command()
            .Require(dateFits, ofpeValueError)
            .Num(0)
            .Num(static_cast<long long>(buyer.size()))
            .Num(1)
            .Num(copies)
            .Num(flags & ipfSetTopMargin ? 1 : 0)
            .Num(format)
            .Num(p.AdditionalCopyCount)
            .Num(flags & ipfPaperSizeA5 ? 1 : 0)
            .Num(0)
            .Num(flags & ipfSignatureFields ? 0 : 1)
            .Code("$h")
            .ObjectText(p.InvoiceNumber)
            .Texts(buyer)
            .ObjectText(p.BuyerTaxPayerID)
            .Texts(WithoutTrailingEmpty({ObjectText(p.PaymentTimeLimit), ObjectText(p.PaymentForm),
                                         ObjectText(p.BuyerName), ObjectText(p.SellerName),
                                         ObjectText(p.SystemNumber)}))
            .Send();
    if (!opened) return false;

    // Sent only after the opening succeeded. Buyer and seller choices map the name flag to 1, info
    // only to 0 and neither to 2. A non-empty PaidText sets a flag and adds its text before the
    // system number.
    return Command()
        .Num(p.AdditionalCopyCount)
        .Num(Choice(flags, {{ipfBuyerInfoAndName, 1}, {ipfBuyerInfo, 0}}, 2))
        .Num(Choice(flags, {{ipfSellerInfoAndName, 1}, {ipfSellerInfo, 0}}, 2))
        .Num(p.PaidText.empty() ? 0 : 1)
        .Num(sale.year - 2000)
        .Num(sale.month)
        .Num(sale.day)
        .Num(p.SummaryFlags)
        .Code("@c")
        .Texts(WithoutTrailingEmpty({ObjectText(p.PaymentTimeLimit), ObjectText(p.PaymentForm),
                                     ObjectText(p.BuyerName), ObjectText(p.SellerName),
                                     ObjectText(p.PaidText), ObjectText(p.SystemNumber)}))
        .Send();
}

bool TTarqDruvexPL8PrinterDM::InvoicePrintItem(ITarqFPInvoiceItem* Item) {
    if (!Item) return Command().Require(false, ofpeParameterError).Send();
    const auto& item = *Item;
    // A description adds a flag and a trailing text.
    const bool described = !item.Description.empty();
    auto command = Command();
    command.Num(item.Quantity > 0 ? FInvoiceLine : 0)
        .Num(0)
        .Num(0)
        .Num(described ? 1 : 0)
        .Code("$l")
        .ObjectText(item.Name)
        .Number(std::fabs(item.Quantity), "")
        .ObjectText(item.QuantityUnit)
        .ObjectText(item.TaxRate, "/")
        .Amount(Currency::fromDouble(item.Price))
        .Amount(Currency::fromDouble(item.Value));
    if (described) command.ObjectText(item.Description);
    if (!command.Send()) return false;
    ++FInvoiceLine;
    return true;
}

bool TTarqDruvexPL8PrinterDM::InvoiceClose(ITarqFPInvoiceCloseParameters* Parameters) {
    if (!Parameters) return Command().Require(false, ofpeParameterError).Send();
    const auto footer = ListTexts(Parameters->FooterLines.get(), kMaxFooterLines);
    if (!Command()
             .Num(1)
             .Num(0)
             .Num(static_cast<long long>(footer.size()))
             .Code("$e")
             .ObjectText(Parameters->Cashier)
             .Texts(footer)
             .Amount(Currency::fromDouble(Parameters->Cash))
             .Amount(Currency::fromDouble(Parameters->Total))
             .Send())
        return false;
    // Back to 0, the value that means no invoice is open.
    FInvoiceLine = 0;
    return true;
}

bool TTarqDruvexPL8PrinterDM::InvoiceCancel() {
    // Cancel is the close code carrying a single 0 parameter.
    if (!Command().Num(0).Code("$e").Send()) return false;
    FInvoiceLine = 0;
    return true;
}

// ---------------------------------------------------------------- printouts and fiscal memory

bool TTarqDruvexPL8PrinterDM::NonFiscalPrintoutItemEx(int PrintoutID, int ItemID, int Flags,
                                                      ITarqFPVariantList* Arguments) {
    auto command = Command();
    command.Num(PrintoutID).Num(ItemID);
    // Flag value 2 sends flag 1's bit and then a 1, flag 1 alone sends one 1, and neither sends
    // nothing extra. For example, Flags 3 sends 1,1 and Flags 2 sends 0,1.
    if (Flags & 2)
        command.Num(Flags & 1).Num(1);
    else if (Flags & 1)
        command.Num(1);
    // SIZE_MAX lets every argument through.
    return command.Code("$w").Texts(ListTexts(Arguments, SIZE_MAX)).Send();
}

bool TTarqDruvexPL8PrinterDM::FMReadFirst(ITarqFPFiscalMemoryRecord* FMRecord, int RangeType,
                                          const Variant& RangeBeg) {
    if (!Exchange().RequireOpen()) return false;
    // By date: report records (25) or every record (53); by number: the same pair 26 and 63.
    static constexpr int kDateSelectors[] = {25, -1, 53, -1};
    static constexpr int kNumberSelectors[] = {-1, 26, -1, 63};
    // Checked before indexing the tables, which only cover range types 0 to 3.
    if (RangeType < 0 || RangeType > 3) return NotSupported();
    PurgeInput();
    // Range types 0 and 2 position by date, 1 and 3 by number, each with the selector from its
    // table.
    const bool positioned =
        kDateSelectors[RangeType] >= 0
            ? PositionFiscalMemory(kDateSelectors[RangeType], RangeBeg.toDate().days)
            : PositionFiscalMemoryByNo(kNumberSelectors[RangeType], RangeBeg.toInt32());
    return positioned && ReadFiscalMemoryRecord(FMRecord);
}

// ---------------------------------------------------------------- information

bool TTarqDruvexPL8PrinterDM::ReadDocumentInfo(int& Number, bool& ZeroTotals) {
    // Outputs are zeroed first, so any failure leaves 0 and false.
    Number = 0;
    ZeroTotals = false;
    std::string reply;
    if (!Query(Command().Num(50).Code("#s").NoCheckCode(), kInfoLimit, reply)) return false;
    const auto info = ParseDocumentInfo(reply);
    if (!info) return BadReply();
    Number = info->number;
    ZeroTotals = info->zeroTotals;
    return true;
}

bool TTarqDruvexPL8PrinterDM::ReadTransactionInfo(int AmountsToRead, int& TransactionState,
                                                  ITarqFPAmounts* Amounts) {
    TransactionState = 0;
    if (!Amounts) return Command().Require(false, ofpeParameterError).Send();
    // The range check also guards the lookup in kTransactionAmountNames.
    if (AmountsToRead < 0 || AmountsToRead > 2)
        return Command().Require(false, ofpeParameterError).Send();
    std::string reply;
    if (!Query(Command().Num(100).Num(AmountsToRead).Code("#s"), kInfoLimit, reply)) return false;
    const auto info = ParseTransactionInfo(reply);
    if (!info) return BadReply();
    // A reply for amounts other than those asked is a device error, not a data error.
    if (info->amountsToRead != AmountsToRead) {
        FLastError = ofpeDeviceError;
        return false;
    }
    TransactionState = info->state;
    const std::string name = kTransactionAmountNames[AmountsToRead];
    Amounts->Clear();
    // The first amount is the whole total; the rest are per rate, so with AmountsToRead 1 the
    // second is named "Net total A".
    Amounts->Add(ofpatTotal, name, info->amounts[0], {});
    for (std::size_t i = 1; i < info->amounts.size(); ++i)
        Amounts->Add(ofpatTotal, name + ' ' + static_cast<char>('A' + i - 1), info->amounts[i], {});
    return true;
}

bool TTarqDruvexPL8PrinterDM::ReadInvoiceItemInfo(int InfoType, int ItemNumber, double& Amount) {
    // Zeroed first, so a failed query or parse leaves 0.
    Amount = 0;
    std::string reply;
    if (!Query(Command().Num(200).Num(InfoType).Num(ItemNumber).Code("#s").NoCheckCode(),
               kInfoLimit, reply))
        return false;
    const auto amount = ParseInvoiceItemInfo(reply);
    if (!amount) return BadReply();
    Amount = *amount;
    return true;
}

bool TTarqDruvexPL8PrinterDM::SelectTotalsToRead(int TotalsToRead) {
    return Command().Num(243).Num(TotalsToRead).Code("$r").Send();
}

}  // namespace tarq
