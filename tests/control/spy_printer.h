/*
 * Records the name of each driver operation a control member reaches in calls, and the arguments
 * of a few, so tests can check which operation a member chose and what it passed. Every override
 * ends in Called, which appends the name and reports failure only when a test has put that exact
 * name in failing. Operations that take data objects first pass them to Touched, which saves each
 * object's text into objectTexts and overwrites it with kSpyObjectText. Only calls and objectTexts
 * accumulate; the last-argument fields are overwritten by each matching operation. Reference
 * out-parameters are left as passed except ReadVersion's, and string getters return fixed text.
 */
#pragma once
// A driver that answers every operation a member can reach by noting its name (and the
// arguments of a few), so tests see which operation a member called and with what.
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driverlib/objects/amount.h"
#include "driverlib/objects/card_transaction.h"
#include "driverlib/objects/cash_report.h"
#include "driverlib/objects/cashier_report.h"
#include "driverlib/objects/deposit.h"
#include "driverlib/objects/eft_authorization.h"
#include "driverlib/objects/eft_receipt.h"
#include "driverlib/objects/eft_reconciliation_report.h"
#include "driverlib/objects/eft_reports.h"
#include "driverlib/objects/fiscal_memory_record.h"
#include "driverlib/objects/invoice_parameters.h"
#include "driverlib/objects/loyalty_receipt.h"
#include "driverlib/objects/loyalty_reports.h"
#include "driverlib/objects/medicine.h"
#include "driverlib/objects/option.h"
#include "driverlib/objects/pharmacy_printout.h"
#include "driverlib/objects/plu.h"
#include "driverlib/objects/printer_info.h"
#include "driverlib/objects/prp_receipt.h"
#include "driverlib/objects/prp_report.h"
#include "driverlib/objects/receipt.h"
#include "driverlib/objects/receipt_item.h"
#include "driverlib/objects/receipt_summary.h"
#include "driverlib/objects/sd_id_file.h"
#include "driverlib/objects/variant_list.h"
#include "driverlib/protocol/driver_registry.h"
#include "driverlib/protocol/fiscal_printer_dm.h"
#include "tests/control/object_text_slot.h"

namespace tarq::test {

// Overrides each driver operation shown without calling the base, so no printer or port is
// reached. The text sections and the two totals stay in TTarqFiscalPrinterDM and are reached
// through Sections, SaleTotals and ReturnTotals.
class SpyPrinter : public TTarqFiscalPrinterDM {
public:
    // Gives each text section three entries, taking every int from 0 to kTextSectionKinds - 1 as a
    // TextSection, so tests start with sections of a known size.
    SpyPrinter() {
        for (int kind = 0; kind < kTextSectionKinds; ++kind)
            Sections(static_cast<TextSection>(kind)).resize(3);
    }

    // Every operation name in call order, duplicates kept. It includes getters that return strings
    // or ints and operations made to fail through failing.
    std::vector<std::string> calls;
    // Argument text of the latest ReceiptItem, PaymentItemEx with a non-null amount, ReadVersion
    // or CloseNonFiscalPrintout. Every other operation leaves it untouched, so a test reads it
    // right after the member it checks.
    std::string lastArgs;
    // Copy of the rates given to the latest ProgramTaxRatesEx.
    TarqFPTaxRates lastRates;
    // Empty when the latest ProgramTaxRatesEx got a null names pointer, a copy of the names
    // otherwise, so a test can tell "no names passed" from an empty list.
    std::optional<TarqFPTaxRateNames> lastRateNames;
    // Copy of the payment values given to the latest CloseReceiptEx.
    TarqFPPaymentValues lastPayment;
    // Each object text an operation read, in the system code page.
    std::vector<std::string> objectTexts;
    // What every operation that takes an object writes into it: "Żółw" in Windows-1250.
    static constexpr const char* kSpyObjectText = "\xAF\xF3\xB3w";

    // Fields a real driver fills from the printer.
    TarqFPSaleTotals& SaleTotals() { return FSaleTotals; }
    // Returns the base's FReturnTotals by reference, so a test can set return totals directly
    // before calling a member.
    TarqFPSaleTotals& ReturnTotals() { return FReturnTotals; }

    // clang-format off
    std::string GetLastErrorMessage() override { Called("GetLastErrorMessage"); return "spy"; }
    // The message getters ignore failing and always give "spy"; the name still goes into calls.
    std::string GetNativeErrorMessage() override { Called("GetNativeErrorMessage"); return "spy"; }
    std::string GetStatusMessage() override { Called("GetStatusMessage"); return "spy"; }
    // Fixed at 7 and unaffected by SetTimeout, which records only its name. A setter is seen
    // through calls, a getter through the value 7.
    int GetTimeout() override { Called("GetTimeout"); return 7; }
    void SetTimeout(int) override { Called("SetTimeout"); }
    // Open and Close do no port work. Their result is Called's, so setting failing to "Open" makes
    // opening report failure while the attempt is still recorded.
    bool Open() override { return Called("Open"); }
    bool Close() override { return Called("Close"); }
    bool Refresh() override { return Called("Refresh"); }
    bool ProgramIDNo(const std::string&, int, int, const std::string&) override { return Called("ProgramIDNo"); }
    bool ProgramHeader(const std::string&, int, int) override { return Called("ProgramHeader"); }
    bool SyncClocks() override { return Called("SyncClocks"); }
    // The double out-parameter is never written, so the caller gets back whatever value it passed
    // in.
    bool ReadClock(double&) override { return Called("ReadClock"); }
    bool RefreshPrinterInfo() override { return Called("RefreshPrinterInfo"); }
    bool Beep() override { return Called("Beep"); }
    bool OpenReceipt() override { return Called("OpenReceipt"); }
    bool OpenReceiptEx(int, int, int) override { return Called("OpenReceiptEx"); }
    // The only receipt-line operation that keeps its arguments. lastArgs becomes the eight values
    // joined by '|' in parameter order, with Currency values in their wire text. Name "Milk",
    // TaxRate "A", Qtty 2, QttyUnit "l" and DiscountType 0 give
    // "Milk|A|<price>|2|l|<value>|<discount>|0".
    bool ReceiptItem(const std::string& Name, const std::string& TaxRate, Currency Price,
                     double Qtty, const std::string& QttyUnit, Currency ItemValue,
                     Currency Discount, int DiscountType) override {
        // Qtty uses the stream's default format of six significant digits: 1.5 gives "1.5", 2.0
        // gives "2" and 1234567 gives "1.23457e+06".
        std::ostringstream args;
        args << Name << '|' << TaxRate << '|' << Price.toWireText() << '|' << Qtty << '|'
             << QttyUnit << '|' << ItemValue.toWireText() << '|' << Discount.toWireText() << '|'
             << DiscountType;
        lastArgs = args.str();
        return Called("ReceiptItem");
    }
    bool AbortReceipt() override { return Called("AbortReceipt"); }
    bool CloseReceipt(Currency, Currency, Currency, int) override { return Called("CloseReceipt"); }
    // Keeps only the payment values; the three Currency arguments and the int are dropped.
    bool CloseReceiptEx(Currency, const TarqFPPaymentValues& Payment, Currency, int) override {
        lastPayment = Payment;
        return Called("CloseReceiptEx");
    }
    // Like every operation that takes data objects, it reads and rewrites the object's text in
    // Touched before recording the name, whether or not failing names the operation.
    bool CloseReceiptEx2(ITarqFPReceiptSummary* object) override { return Touched(object, "CloseReceiptEx2"); }
    bool OpenDrawer(int) override { return Called("OpenDrawer"); }
    bool DisplayText(const std::string&) override { return Called("DisplayText"); }
    bool DisplayTextEx(int, const std::string&, int, bool) override { return Called("DisplayTextEx"); }
    bool DailyReport() override { return Called("DailyReport"); }
    bool PeriodicalReport(double, double, int) override { return Called("PeriodicalReport"); }
    bool CardReceipt(ITarqFPCardTransaction* object, int, bool) override { return Touched(object, "CardReceipt"); }
    bool CashierShiftReport(const std::string&, const std::string&) override { return Called("CashierShiftReport"); }
    bool CashierShiftReportEx(ITarqFPCashierReport* object) override { return Touched(object, "CashierShiftReportEx"); }
    bool CashBalanceReport() override { return Called("CashBalanceReport"); }
    bool CashPaid(Currency, int) override { return Called("CashPaid"); }
    // Reports every feature number as supported unless failing is "IsSupported"; the number itself
    // is not kept.
    bool IsSupported(int) override { return Called("IsSupported"); }
    bool ResetPort() override { return Called("ResetPort"); }
    bool PeriodicalReportByNo(int, int, int) override { return Called("PeriodicalReportByNo"); }
    bool DailyReportEx(double) override { return Called("DailyReportEx"); }
    bool Feed(int) override { return Called("Feed"); }
    bool CashierLogIn(const std::string&, const std::string&) override { return Called("CashierLogIn"); }
    bool CashierLogOut() override { return Called("CashierLogOut"); }
    bool ChangeLoginInfo(const std::string&, const std::string&) override { return Called("ChangeLoginInfo"); }
    bool RestoreLoginInfo() override { return Called("RestoreLoginInfo"); }
    bool ProgramClock(double) override { return Called("ProgramClock"); }
    // Copies the rates and the first names list. The second names pointer is ignored and never
    // written.
    bool ProgramTaxRatesEx(const TarqFPTaxRates& Rates, TarqFPTaxRateNames* RateNames,
                           TarqFPTaxRateNames*) override {
        lastRates = Rates;
        // The optional is built from *RateNames, a copy of the pointed-to list, so later changes
        // by the caller do not reach lastRateNames.
        lastRateNames = RateNames ? std::optional(*RateNames) : std::nullopt;
        return Called("ProgramTaxRatesEx");
    }
    bool DepositItem(int, const std::string&, Currency, double, const std::string&, Currency) override { return Called("DepositItem"); }
    // lastArgs is built before Touched runs, so it shows the amount's name as the caller set it,
    // not kSpyObjectText. A null amount leaves lastArgs as the previous operation set it.
    bool PaymentItemEx(ITarqFPAmount* Amount) override {
        // AmountType 3 with Name "Cash" gives "3|Cash|" followed by the value's wire text.
        if (Amount) lastArgs = std::to_string(Amount->AmountType) + '|' + Amount->Name + '|' +
                               Amount->Value.toWireText();
        return Touched(Amount, "PaymentItemEx");
    }
    // lastArgs takes the Device text the caller passed in. Device and Version are filled before
    // Called, so they come back set even when failing is "ReadVersion".
    bool ReadVersion(std::string& Device, std::string& Version) override {
        lastArgs = Device;
        // The literal is split in two because a hex escape takes every hex digit after it, and 'd'
        // is one; joined, the escape before it would swallow the 'd'.
        Device = "\xA3\xF3" "d\x9F";  // "Łódź" in Windows-1250
        Version = "1.0";
        return Called("ReadVersion");
    }
    bool CashReport() override { return Called("CashReport"); }
    // None of the three flags is written, so callers see the values they passed in. This holds for
    // every reference out-parameter here except ReadVersion's.
    bool ReadDLEStatus(bool&, bool&, bool&) override { return Called("ReadDLEStatus"); }
    bool ReadDLEStatusV(bool&, bool&, bool&) override { return Called("ReadDLEStatusV"); }
    bool OpenNonFiscalPrintout(int, int) override { return Called("OpenNonFiscalPrintout"); }
    bool NonFiscalPrintoutItem(int, int, ITarqFPVariantList* object) override { return Touched(object, "NonFiscalPrintoutItem"); }
    bool NonFiscalPrintoutItemEx(int, int, int, ITarqFPVariantList* object) override { return Touched(object, "NonFiscalPrintoutItemEx"); }
    // lastArgs holds the system number as Variant text, written before Touched reads and rewrites
    // the lines object.
    bool CloseNonFiscalPrintout(int, const Variant& SystemNumber, ITarqFPVariantList* Lines) override {
        lastArgs = SystemNumber.toString();
        return Touched(Lines, "CloseNonFiscalPrintout");
    }
    bool DepositItem2(int, const std::string&, Currency, double, const std::string&, Currency) override { return Called("DepositItem2"); }
    bool FinalizeReceiptPaymentItems() override { return Called("FinalizeReceiptPaymentItems"); }
    bool FooterTextItem(int, const std::string&) override { return Called("FooterTextItem"); }
    bool DefineFooterTxtSection(ITarqFPVariantList* object) override { return Touched(object, "DefineFooterTxtSection"); }
    bool FinalizeReceipt(int) override { return Called("FinalizeReceipt"); }
    bool SetAuthorizationCode(const std::string&) override { return Called("SetAuthorizationCode"); }
    bool SetDiscountCalculationMethod(int) override { return Called("SetDiscountCalculationMethod"); }
    bool SetPeriodicalServiceDate(int, const std::string&) override { return Called("SetPeriodicalServiceDate"); }
    // Returns "spy" whatever failing holds; only the name is recorded.
    std::string Packet(const std::string&, bool, bool) override { Called("Packet"); return "spy"; }
    bool Read(std::string&, int, const std::string&) override { return Called("Read"); }
    bool Send(const std::string&) override { return Called("Send"); }
    bool SetReceiptDiscount(int, double, const std::string&) override { return Called("SetReceiptDiscount"); }
    bool SetSubtotalDiscount(double, int, double, int, const std::string&) override { return Called("SetSubtotalDiscount"); }
    bool SetTaxRateDiscount(const std::string&, double, int, double, int, const std::string&) override { return Called("SetTaxRateDiscount"); }
    bool ReceiptItemEx2(const std::string&, const std::string&, Currency, double, const std::string&, Currency, Currency, int, int, const std::string&) override { return Called("ReceiptItemEx2"); }
    bool ReadPrinterInfo(ITarqPrnInfo* object, int) override { return Touched(object, "ReadPrinterInfo"); }
    bool PaymentCashEUR(double, double, double, double, double) override { return Called("PaymentCashEUR"); }
    bool ReadOptions(ITarqFPOptions* object) override { return Touched(object, "ReadOptions"); }
    bool WriteOptions(ITarqFPOptions* object) override { return Touched(object, "WriteOptions"); }
    bool PrintReceiptItem(ITarqFPReceiptItem* object) override { return Touched(object, "PrintReceiptItem"); }
    bool ReadDocumentInfo(int&, bool&) override { return Called("ReadDocumentInfo"); }
    bool ReadTransactionInfo(int, int&, ITarqFPAmounts* object) override { return Touched(object, "ReadTransactionInfo"); }
    bool ReadInvoiceItemInfo(int, int, double&) override { return Called("ReadInvoiceItemInfo"); }
    bool SelectTotalsToRead(int) override { return Called("SelectTotalsToRead"); }
    bool SetFirstFiscalMemoryRecordByNo(int) override { return Called("SetFirstFiscalMemoryRecordByNo"); }
    bool SetFirstFiscalMemoryRecordByDate(double) override { return Called("SetFirstFiscalMemoryRecordByDate"); }
    bool ReadFiscalMemoryRecord(ITarqFPFiscalMemoryRecord* object) override { return Touched(object, "ReadFiscalMemoryRecord"); }
    bool FMReadFirst(ITarqFPFiscalMemoryRecord* object, int, const Variant&) override { return Touched(object, "FMReadFirst"); }
    bool FMReadNext(ITarqFPFiscalMemoryRecord* object) override { return Touched(object, "FMReadNext"); }
    // Answers true unless failing is "FMEndOfData". A read loop that stops once this reports true
    // ends at its first check; PLUEndOfData, SDEndOfData and SDEndOfFile behave the same way.
    bool FMEndOfData() override { return Called("FMEndOfData"); }
    bool ReadLastReceipt(ITarqFPReceipt* object) override { return Touched(object, "ReadLastReceipt"); }
    bool ReadLastReceiptDeposit(int, ITarqFPDeposit* object, bool&) override { return Touched(object, "ReadLastReceiptDeposit"); }
    bool ReadLastReceiptDeposits(ITarqFPReceipt* object) override { return Touched(object, "ReadLastReceiptDeposits"); }
    bool ReadLastReceiptItem(int, ITarqFPReceiptItem* object, bool&) override { return Touched(object, "ReadLastReceiptItem"); }
    bool ReadLastReceiptItems(ITarqFPReceipt* object) override { return Touched(object, "ReadLastReceiptItems"); }
    bool ReadLastReceiptPaymentForm(int, ITarqFPAmount* object, bool&) override { return Touched(object, "ReadLastReceiptPaymentForm"); }
    bool ReadLastReceiptPaymentForms(ITarqFPReceipt* object) override { return Touched(object, "ReadLastReceiptPaymentForms"); }
    bool ReadLastReceiptSummary(ITarqFPReceipt* object) override { return Touched(object, "ReadLastReceiptSummary"); }
    bool EFTReadLastReceiptData(std::string&, std::string&, std::string&, std::string&, std::string&) override { return Called("EFTReadLastReceiptData"); }
    bool ReadPC2NotificationInfo(int&, int&) override { return Called("ReadPC2NotificationInfo"); }
    bool SetPC2NotificationMode(int, int, int) override { return Called("SetPC2NotificationMode"); }
    bool InitPC2Port() override { return Called("InitPC2Port"); }
    bool WaitForPC2Notification(int, int, bool&) override { return Called("WaitForPC2Notification"); }
    bool GetPC2NotificationFlags(int&) override { return Called("GetPC2NotificationFlags"); }
    bool AUXPortSetup(int, const std::string&) override { return Called("AUXPortSetup"); }
    bool AUXPortRead(int, std::string&, int&) override { return Called("AUXPortRead"); }
    bool AUXPortReadQueueLength(int, int, int&) override { return Called("AUXPortReadQueueLength"); }
    bool AUXPortReset(int, int) override { return Called("AUXPortReset"); }
    bool AUXPortWrite(int, const std::string&) override { return Called("AUXPortWrite"); }
    bool AUXPortGetLineState(int, int, int&) override { return Called("AUXPortGetLineState"); }
    bool AUXPortSetLineState(int, int, int) override { return Called("AUXPortSetLineState"); }
    // Uses the list form of Touched: texts enter objectTexts in the order Drug, Valuation, Staff,
    // skipping null objects and objects without a text slot.
    bool MedicineValuation(int, ITarqFPMedicine* Drug, ITarqFPValuation* Valuation, ITarqFPStaff* Staff, int, bool) override { return Touched({Drug, Valuation, Staff}, "MedicineValuation"); }
    bool MedicineOrder(ITarqFPOrder* Order, ITarqFPStaff* Staff, int, int) override { return Touched({Order, Staff}, "MedicineOrder"); }
    bool PrescriptionValuation(int, ITarqFPPrescription* Prescription, ITarqFPValuation* Valuation, ITarqFPStaff* Staff, int) override { return Touched({Prescription, Valuation, Staff}, "PrescriptionValuation"); }
    bool PharmacyCashReport(ITarqFPCashReport* object) override { return Touched(object, "PharmacyCashReport"); }
    bool PharmacyOpenReceipt() override { return Called("PharmacyOpenReceipt"); }
    bool PharmacyCloseReceipt(ITarqFPReceiptSummary* object) override { return Touched(object, "PharmacyCloseReceipt"); }
    bool PharmacyReceiptItem(const std::string&, const std::string&, Currency, double, const std::string&, Currency, Currency, const std::string&) override { return Called("PharmacyReceiptItem"); }
    bool ProgramExchangeRate(const std::string&, Currency) override { return Called("ProgramExchangeRate"); }
    bool ReadExchangeRate(const std::string&, Currency&) override { return Called("ReadExchangeRate"); }
    bool ReadOpenReceiptAmount(ITarqFPAmount* object) override { return Touched(object, "ReadOpenReceiptAmount"); }
    bool ReadEFTAuthorizationStatus(ITarqFPEFTAuthorizationStatus* object) override { return Touched(object, "ReadEFTAuthorizationStatus"); }
    bool EFTAuthorize(ITarqFPEFTAuthorization* object) override { return Touched(object, "EFTAuthorize"); }
    bool EFTControlPanel(std::string&, std::string&) override { return Called("EFTControlPanel"); }
    bool EFTFinalize(ITarqFPEFTFinalization* object) override { return Touched(object, "EFTFinalize"); }
    bool EFTPrintReceipt(ITarqFPEFTReceipt* object) override { return Touched(object, "EFTPrintReceipt"); }
    bool EFTCloseDetailedReport(ITarqFPEFTDetailedReportEnd* object) override { return Touched(object, "EFTCloseDetailedReport"); }
    bool EFTClosePeKaOReport(ITarqFPEFTPeKaOReportEnd* object) override { return Touched(object, "EFTClosePeKaOReport"); }
    bool EFTCloseReconciliationReport(ITarqFPEFTReconciliationReportEnd* object) override { return Touched(object, "EFTCloseReconciliationReport"); }
    bool EFTCloseSummaryReport(ITarqFPEFTSummaryReportEnd* object) override { return Touched(object, "EFTCloseSummaryReport"); }
    bool EFTOpenDetailedReport(ITarqFPEFTDetailedReportBeg* object) override { return Touched(object, "EFTOpenDetailedReport"); }
    bool EFTOpenPeKaOReport(ITarqFPEFTPeKaOReportBeg* object) override { return Touched(object, "EFTOpenPeKaOReport"); }
    bool EFTOpenReconciliationReport(ITarqFPEFTReconciliationReportBeg* object) override { return Touched(object, "EFTOpenReconciliationReport"); }
    bool EFTOpenSummaryReport(ITarqFPEFTSummaryReportBeg* object) override { return Touched(object, "EFTOpenSummaryReport"); }
    bool EFTPrintDetailedReportItem(ITarqFPEFTDetailedReportItem* object) override { return Touched(object, "EFTPrintDetailedReportItem"); }
    bool EFTPrintPeKaOReportItem(ITarqFPEFTPeKaOReportItem* object) override { return Touched(object, "EFTPrintPeKaOReportItem"); }
    bool EFTPrintReconciliationReportDuplicate() override { return Called("EFTPrintReconciliationReportDuplicate"); }
    bool EFTPrintReconciliationReportItem(ITarqFPEFTReconciliationReportItem* object) override { return Touched(object, "EFTPrintReconciliationReportItem"); }
    bool EFTPrintSummaryReportItem(ITarqFPEFTSummaryReportItem* object) override { return Touched(object, "EFTPrintSummaryReportItem"); }
    bool EFTPrintReceiptDuplicate() override { return Called("EFTPrintReceiptDuplicate"); }
    bool LOYPrintReceipt(ITarqFPLOYReceipt* object) override { return Touched(object, "LOYPrintReceipt"); }
    bool LOYPrintReceiptDuplicate() override { return Called("LOYPrintReceiptDuplicate"); }
    bool LOYOpenReceipt(ITarqFPLOYReceipt* object) override { return Touched(object, "LOYOpenReceipt"); }
    bool LOYPrintReceiptLines(ITarqFPLOYReceipt* object) override { return Touched(object, "LOYPrintReceiptLines"); }
    bool LOYPrintReceiptErrors(ITarqFPLOYReceipt* object) override { return Touched(object, "LOYPrintReceiptErrors"); }
    bool LOYCloseReceipt(ITarqFPLOYReceipt* object) override { return Touched(object, "LOYCloseReceipt"); }
    bool LOYOpenDetailedReport(ITarqFPLOYDetailedReportBeg* object) override { return Touched(object, "LOYOpenDetailedReport"); }
    bool LOYPrintDetailedReportItem(ITarqFPLOYDetailedReportItem* object) override { return Touched(object, "LOYPrintDetailedReportItem"); }
    bool LOYCloseDetailedReport(ITarqFPLOYDetailedReportEnd* object) override { return Touched(object, "LOYCloseDetailedReport"); }
    bool LOYOpenSummaryReport(ITarqFPLOYSummaryReportBeg* object) override { return Touched(object, "LOYOpenSummaryReport"); }
    bool LOYPrintSummaryReportItem(ITarqFPLOYSummaryReportItem* object) override { return Touched(object, "LOYPrintSummaryReportItem"); }
    bool LOYCloseSummaryReport(ITarqFPLOYSummaryReportEnd* object) override { return Touched(object, "LOYCloseSummaryReport"); }
    bool LOYPrintInitializationReport(ITarqFPLOYInitializationReport* object) override { return Touched(object, "LOYPrintInitializationReport"); }
    bool LOYOpenParametersReport(ITarqFPLOYParametersReportBeg* object) override { return Touched(object, "LOYOpenParametersReport"); }
    bool LOYPrintParametersReportItem(ITarqFPLOYParametersReportItem* object) override { return Touched(object, "LOYPrintParametersReportItem"); }
    bool LOYCloseParametersReport(ITarqFPLOYParametersReportEnd* object) override { return Touched(object, "LOYCloseParametersReport"); }
    bool LOYCloseOptionsReport() override { return Called("LOYCloseOptionsReport"); }
    bool LOYOpenOptionsReport() override { return Called("LOYOpenOptionsReport"); }
    bool LOYPrintOptionsReportItem(ITarqFPLOYOptionsReportItem* object) override { return Touched(object, "LOYPrintOptionsReportItem"); }
    bool LOYPrintCustomerRegistration(ITarqFPLOYCustomerRegistration* object) override { return Touched(object, "LOYPrintCustomerRegistration"); }
    bool LOYPrintCustomerPassword(ITarqFPLOYCustomerPassword* object) override { return Touched(object, "LOYPrintCustomerPassword"); }
    bool PRPOpenReceipt(ITarqFPPRPReceipt* object) override { return Touched(object, "PRPOpenReceipt"); }
    bool PRPPrintReceiptLines(ITarqFPPRPReceipt* object) override { return Touched(object, "PRPPrintReceiptLines"); }
    bool PRPCloseReceipt(ITarqFPPRPReceipt* object) override { return Touched(object, "PRPCloseReceipt"); }
    bool PRPPrintReceiptErrors(ITarqFPPRPReceipt* object) override { return Touched(object, "PRPPrintReceiptErrors"); }
    bool PRPPrintReceipt(ITarqFPPRPReceipt* object) override { return Touched(object, "PRPPrintReceipt"); }
    bool PRPPrintReceiptDuplicate() override { return Called("PRPPrintReceiptDuplicate"); }
    bool PRPOpenReport(ITarqFPPRPReportBeg* object) override { return Touched(object, "PRPOpenReport"); }
    bool PRPPrintReportItem(ITarqFPPRPReportItem* object) override { return Touched(object, "PRPPrintReportItem"); }
    bool PRPCloseReport(ITarqFPPRPReportEnd* object) override { return Touched(object, "PRPCloseReport"); }
    bool SDReadFirst(std::string&, int, const std::string&, const std::string&, const std::string&) override { return Called("SDReadFirst"); }
    bool SDReadNext(std::string&) override { return Called("SDReadNext"); }
    bool SDFileName(std::string&) override { return Called("SDFileName"); }
    bool SDEndOfFile() override { return Called("SDEndOfFile"); }
    bool SDEndOfData() override { return Called("SDEndOfData"); }
    bool SDPacketIndex(int&) override { return Called("SDPacketIndex"); }
    bool SDReadFile(const std::string&, ITarqFPVariantList* object) override { return Touched(object, "SDReadFile"); }
    bool SDReadIDFile(ITarqFPSDIDFile* object) override { return Touched(object, "SDReadIDFile"); }
    bool InvoiceOpen(ITarqFPInvoiceOpenParameters* object) override { return Touched(object, "InvoiceOpen"); }
    bool InvoicePrintItem(ITarqFPInvoiceItem* object) override { return Touched(object, "InvoicePrintItem"); }
    bool InvoiceClose(ITarqFPInvoiceCloseParameters* object) override { return Touched(object, "InvoiceClose"); }
    bool InvoiceCancel() override { return Called("InvoiceCancel"); }
    bool PLUInsert(ITarqFPPLU* object) override { return Touched(object, "PLUInsert"); }
    bool PLUDelete(int, int) override { return Called("PLUDelete"); }
    bool PLUReadFirst(int, int, ITarqFPPLU* object) override { return Touched(object, "PLUReadFirst"); }
    bool PLUReadNext(ITarqFPPLU* object) override { return Touched(object, "PLUReadNext"); }
    bool PLUEndOfData() override { return Called("PLUEndOfData"); }
    bool PLUPrint(int, int) override { return Called("PLUPrint"); }
    bool SQOpenNFPrintout(const std::string&, int) override { return Called("SQOpenNFPrintout"); }
    bool SQPrintNFPrintoutLine(const std::string&, int) override { return Called("SQPrintNFPrintoutLine"); }
    bool SQCloseNFPrintout() override { return Called("SQCloseNFPrintout"); }
    bool SQCancelNFPrintout() override { return Called("SQCancelNFPrintout"); }
    bool PrintDailyReportX() override { return Called("PrintDailyReportX"); }
    bool ReadPLUDBInfo(int&, int&, int&) override { return Called("ReadPLUDBInfo"); }
    bool ChangeLanguage(int) override { return Called("ChangeLanguage"); }
    bool PrintLastReceiptCopy() override { return Called("PrintLastReceiptCopy"); }

    // clang-format on

    std::string failing;  // the operation that reports a printer failure

private:
    // The single exit for every override. It appends the name, then compares failing with it as a
    // whole string. failing starts empty and no operation name is empty, so every operation
    // succeeds until a test sets failing.
    bool Called(const char* operation) {
        calls.emplace_back(operation);
        // Any other name, including the same letters in another case, still succeeds.
        return failing != operation;
    }
    // Reads each object's text through the driver's object text rule into objectTexts and writes
    // kSpyObjectText back through it, as an operation that reads and fills objects does.
    bool Touched(std::initializer_list<Dispatchable*> objects, const char* operation) {
        // Objects are handled in the order given and Called runs after all of them, so texts are
        // read and rewritten even when the operation is made to fail.
        for (Dispatchable* object : objects) {
            // A null object adds nothing to objectTexts, so that list can be shorter than the
            // number of objects passed.
            if (!object) continue;
            // Only the first text slot is read and replaced; an object without one is left as it
            // was.
            if (auto slot = FirstTextSlot(*object)) {
                // Reading comes before writing, so objectTexts holds what the member put into the
                // object, not the spy's own text.
                objectTexts.push_back(ObjectText(slot->get()));
                std::string field;
                // Converts kSpyObjectText into field form in a fresh string, so the slot receives
                // only that text, then stores it.
                SetObjectText(field, kSpyObjectText);
                slot->put(field);
            }
        }
        // The result depends only on failing, never on how many objects were given or had a slot.
        return Called(operation);
    }
    // Single-object form, letting most overrides pass one pointer without braces; a null pointer
    // still records the operation.
    bool Touched(Dispatchable* object, const char* operation) {
        return Touched({object}, operation);
    }
};

}  // namespace tarq::test
