#pragma once
// "ZUNO PL 2.0": the payment-terminal receipts and reports, the loyalty-scheme and PRP printouts,
// euro cash operations and the structured printer information. Its printouts are "$w" printouts
// sent with an operator-retry procedure that asks the person at the till what to do while the
// printer is off-line, out of paper or faulty. The BRENOR and FOSKA drivers inherit all of it.
#include <span>
#include <string>
#include <vector>

#include "driverlib/drivers/printout_layout.h"
#include "driverlib/drivers/talvo_apt_printer.h"

namespace tarq {

class TTarqDruvexPL6PrinterDM : public TTarqDruvexPL5PrinterDM {
public:
    explicit TTarqDruvexPL6PrinterDM(std::unique_ptr<TPrinterChannel> channel = MakeChannel());

    bool CashPaid(Currency Value, int PayType) override;
    bool IsSupported(int Feature) override;
    bool ReadPrinterInfo(ITarqPrnInfo* Info, int InfoType) override;

    bool EFTAuthorize(ITarqFPEFTAuthorization* Data) override;
    bool EFTControlPanel(std::string& ErrorCode, std::string& Message) override;
    bool EFTFinalize(ITarqFPEFTFinalization* Data) override;
    bool EFTPrintReceipt(ITarqFPEFTReceipt* Data) override;
    bool EFTPrintReceiptDuplicate() override;
    bool EFTOpenSummaryReport(ITarqFPEFTSummaryReportBeg* Data) override;
    bool EFTPrintSummaryReportItem(ITarqFPEFTSummaryReportItem* Data) override;
    bool EFTCloseSummaryReport(ITarqFPEFTSummaryReportEnd* Data) override;
    bool EFTOpenDetailedReport(ITarqFPEFTDetailedReportBeg* Data) override;
    bool EFTPrintDetailedReportItem(ITarqFPEFTDetailedReportItem* Data) override;
    bool EFTCloseDetailedReport(ITarqFPEFTDetailedReportEnd* Data) override;
    bool EFTOpenPeKaOReport(ITarqFPEFTPeKaOReportBeg* Data) override;
    bool EFTPrintPeKaOReportItem(ITarqFPEFTPeKaOReportItem* Data) override;
    bool EFTClosePeKaOReport(ITarqFPEFTPeKaOReportEnd* Data) override;
    bool EFTOpenReconciliationReport(ITarqFPEFTReconciliationReportBeg* Data) override;
    bool EFTPrintReconciliationReportItem(ITarqFPEFTReconciliationReportItem* Data) override;
    bool EFTCloseReconciliationReport(ITarqFPEFTReconciliationReportEnd* Data) override;
    bool EFTPrintReconciliationReportDuplicate() override;

    bool LOYPrintReceipt(ITarqFPLOYReceipt* Data) override;
    bool LOYPrintReceiptDuplicate() override;
    bool LOYOpenReceipt(ITarqFPLOYReceipt* Data) override;
    bool LOYPrintReceiptLines(ITarqFPLOYReceipt* Data) override;
    bool LOYPrintReceiptErrors(ITarqFPLOYReceipt* Data) override;
    bool LOYCloseReceipt(ITarqFPLOYReceipt* Data) override;
    bool LOYOpenDetailedReport(ITarqFPLOYDetailedReportBeg* Data) override;
    bool LOYPrintDetailedReportItem(ITarqFPLOYDetailedReportItem* Data) override;
    bool LOYCloseDetailedReport(ITarqFPLOYDetailedReportEnd* Data) override;
    bool LOYOpenSummaryReport(ITarqFPLOYSummaryReportBeg* Data) override;
    bool LOYPrintSummaryReportItem(ITarqFPLOYSummaryReportItem* Data) override;
    bool LOYCloseSummaryReport(ITarqFPLOYSummaryReportEnd* Data) override;
    bool LOYPrintInitializationReport(ITarqFPLOYInitializationReport* Data) override;
    bool LOYOpenParametersReport(ITarqFPLOYParametersReportBeg* Data) override;
    bool LOYPrintParametersReportItem(ITarqFPLOYParametersReportItem* Data) override;
    bool LOYCloseParametersReport(ITarqFPLOYParametersReportEnd* Data) override;
    bool LOYOpenOptionsReport() override;
    bool LOYPrintOptionsReportItem(ITarqFPLOYOptionsReportItem* Data) override;
    bool LOYCloseOptionsReport() override;
    bool LOYPrintCustomerRegistration(ITarqFPLOYCustomerRegistration* Data) override;
    bool LOYPrintCustomerPassword(ITarqFPLOYCustomerPassword* Data) override;

    bool PRPOpenReceipt(ITarqFPPRPReceipt* Data) override;
    bool PRPPrintReceiptLines(ITarqFPPRPReceipt* Data) override;
    bool PRPPrintReceiptErrors(ITarqFPPRPReceipt* Data) override;
    bool PRPCloseReceipt(ITarqFPPRPReceipt* Data) override;
    bool PRPPrintReceipt(ITarqFPPRPReceipt* Data) override;
    bool PRPPrintReceiptDuplicate() override;
    bool PRPOpenReport(ITarqFPPRPReportBeg* Data) override;
    bool PRPPrintReportItem(ITarqFPPRPReportItem* Data) override;
    bool PRPCloseReport(ITarqFPPRPReportEnd* Data) override;

protected:
    // Printout primitives; each payload goes out with SendWithRetry.
    bool OpenPrintout(int printout, int header);
    bool PrintLine(int printout, int item, const std::vector<std::string>& utf8Args,
                   bool attribute = false);
    bool ClosePrintout(int printout);

    // Sends one printout payload and, while the printer does not answer its status poll, asks
    // the operator whether to wait for it (off-line, out of paper, faulty). False when the
    // operator gives up or the printer refused the line; the printout then stays open.
    virtual bool SendWithRetry(const std::string& payload);

    // Whether the connected printer prints the underline item 254 in place of the loyalty
    // receipt's items 20 and the parameters report's and registration's items 21 (the BRENOR
    // and FOSKA families do).
    virtual bool PrintsUnderlineItem();

    // How a layout operation frames its rows.
    enum class Step { Open, Rows, Close, Whole };
    // The common procedure of every layout operation: open (Open, Whole), the rows in order,
    // close (Close, Whole). `substituted` is the item replaced by the underline item on printers
    // that print it, -1 for none.
    template <class T>
    bool RunLayout(const T* data, Step step, int printout, int header,
                   std::span<const LayoutRow<T>> rows, int substituted = -1);

    // The reconciliation report's duplicate state: stored since its last open, and the index of
    // the last entry stored (-1 before the first item).
    bool FReconciliationStored = false;
    int FReconciliationCounter = -1;

private:
    // Polls the DLE status until it shows the printer on-line with paper and without error,
    // asking the operator while it does not; `asked` tells whether a question was shown. False
    // when the operator gave up.
    bool WaitUntilReady(bool& asked);
    // One line as it goes to the printer.
    struct TPrintedLine {
        int item;
        std::vector<std::string> args;  // UTF-8
        bool attribute;
    };
    // The lines a row prints: blank lines before, the row (one per line of its text where the
    // row says so), blank lines after.
    template <class T>
    static void PlanRow(const T& data, const LayoutRow<T>& row, int substituted,
                        std::vector<TPrintedLine>& plan);
    // False with ofpeParameterError, nothing sent: the operation has no object to print.
    bool MissingObject();
    // False with ofpeDataError: a duplicate file is absent or damaged (nothing is sent), or a
    // reply cannot be read.
    bool BadData();
};

}  // namespace tarq
