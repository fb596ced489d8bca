#pragma once
// "FOSKA E PL 1.0": a printer with an electronic copy (a memory card holding every printout).
// It adds reading the copy back by packets and whole files, the card's identification file,
// VAT invoices, document, transaction and invoice-line information, the flagged non-fiscal
// line, more fiscal-memory ranges and the choice of totals to read.
#include <string>

#include "driverlib/drivers/brenor_pl_printer.h"

namespace tarq {

class TTarqDruvexPL8PrinterDM : public TTarqDruvexPL7PrinterDM {
public:
    using TTarqDruvexPL7PrinterDM::TTarqDruvexPL7PrinterDM;

    bool SDReadFirst(std::string& Buffer, int RangeType, const std::string& SDFolder,
                     const std::string& RangeBeg, const std::string& RangeEnd) override;
    bool SDReadNext(std::string& Buffer) override;
    bool SDFileName(std::string& FileName) override;
    bool SDEndOfFile() override { return FSDEndOfFile; }
    bool SDEndOfData() override { return FSDEndOfData; }
    bool SDPacketIndex(int& Index) override;
    bool SDReadFile(const std::string& FileName, ITarqFPVariantList* FileData) override;
    bool SDReadIDFile(ITarqFPSDIDFile* SDIDFile) override;

    bool InvoiceOpen(ITarqFPInvoiceOpenParameters* Parameters) override;
    bool InvoicePrintItem(ITarqFPInvoiceItem* Item) override;
    bool InvoiceClose(ITarqFPInvoiceCloseParameters* Parameters) override;
    bool InvoiceCancel() override;
    int InvoiceLineNumber() const { return FInvoiceLine; }

    bool NonFiscalPrintoutItemEx(int PrintoutID, int ItemID, int Flags,
                                 ITarqFPVariantList* Arguments) override;
    bool FMReadFirst(ITarqFPFiscalMemoryRecord* FMRecord, int RangeType,
                     const Variant& RangeBeg) override;
    bool ReadDocumentInfo(int& Number, bool& ZeroTotals) override;
    bool ReadTransactionInfo(int AmountsToRead, int& TransactionState,
                             ITarqFPAmounts* Amounts) override;
    bool ReadInvoiceItemInfo(int InfoType, int ItemNumber, double& Amount) override;
    bool SelectTotalsToRead(int TotalsToRead) override;

protected:
    // The printer's own display takes its text as the family sends it, not as the BRENOR
    // model numbers its lines.
    int DisplayParameter(int LineNumber) const override {
        return TTarqDruvexPLPrinterDM::DisplayParameter(LineNumber);
    }
    // Sends a query that answers with a verified reply and reads that reply (at most `limit`
    // bytes); pending input is dropped first so the reply read is this one's.
    bool Query(TCommand& command, int limit, std::string& reply);
    // A reply that failed its checks: LastError says so and the operation returns false.
    bool BadReply();

private:
    // The packet of a reply into the reading state and the buffer.
    bool TakePacket(const std::string& reply, std::string& Buffer);
    void StartPacket();

    // Electronic-copy reading.
    std::string FSDFileName;
    int FSDPacketIndex = -1;
    bool FSDEndOfFile = false;
    bool FSDEndOfData = false;
    // Next line number of the open invoice (0 when none is open).
    int FInvoiceLine = 0;
};

}  // namespace tarq
