#pragma once
// "FOSKA E SQ 1.0": the FOSKA E printer with its own article (PLU) database, a simple
// non-fiscal printout, an X report, a language switch and a copy of the last receipt, all in
// the "$k" command family.
#include "driverlib/drivers/foska_pl_printer.h"

namespace tarq {

class TTarqDruvexSQPrinterDM : public TTarqDruvexPL8PrinterDM {
public:
    using TTarqDruvexPL8PrinterDM::TTarqDruvexPL8PrinterDM;

    bool PLUInsert(ITarqFPPLU* PLU) override;
    bool PLUDelete(int PLUIndex1, int PLUIndex2) override;
    bool PLUReadFirst(int PLUIndex1, int PLUIndex2, ITarqFPPLU* PLU) override;
    bool PLUReadNext(ITarqFPPLU* PLU) override;
    bool PLUEndOfData() override { return FPLUEndOfData; }
    bool PLUPrint(int PLUIndex1, int PLUIndex2) override;
    bool ReadPLUDBInfo(int& TotalPLUCount, int& CurrentPLUCount, int& Precision) override;

    bool SQOpenNFPrintout(const std::string& Title, int Flags) override;
    bool SQPrintNFPrintoutLine(const std::string& Text, int Flags) override;
    bool SQCloseNFPrintout() override;
    bool SQCancelNFPrintout() override;
    bool PrintDailyReportX() override;
    bool ChangeLanguage(int LanguageID) override;
    bool PrintLastReceiptCopy() override;
    bool PrintReceiptItem(ITarqFPReceiptItem* Item) override;

protected:
    std::string_view StatusCommand() const override { return "#s"; }
    // "#s" ends its unique number at ESC, without a check code to cut off.
    bool InterpretStatus(const FullStatusReply& reply, StatusValues& values) override;

private:
    // A "$kG" read into the object; the end of the data is a record without a name.
    bool ReadPLU(TCommand& command, ITarqFPPLU* PLU);
    // "n" and the five flag characters of bits 0 to 4, then "$kW".
    TCommand Printout(int action, int Flags);

    bool FPLUEndOfData = false;
};

}  // namespace tarq
