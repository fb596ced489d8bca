#pragma once
// "TALVO PL APT": the pharmacy TALVO. Besides everything of TALVO PL 1.0 it prints pharmacy
// receipts (items with the patient's charge and a prescription number), medicine and
// prescription valuations, compounded-medicine orders and the pharmacy cash report.
#include "driverlib/drivers/talvo_pl_printer.h"

namespace tarq {

class TTarqDruvexPL5PrinterDM : public TTarqDruvexPL4PrinterDM {
public:
    explicit TTarqDruvexPL5PrinterDM(std::unique_ptr<TPrinterChannel> channel = MakeChannel());

    bool MedicineValuation(int Action, ITarqFPMedicine* Drug, ITarqFPValuation* Valuation,
                           ITarqFPStaff* Staff, int PrintFlags, bool Cut) override;
    bool MedicineOrder(ITarqFPOrder* Order, ITarqFPStaff* Staff, int PrintFlags,
                       int CopyCount) override;
    bool PrescriptionValuation(int Action, ITarqFPPrescription* Prescription,
                               ITarqFPValuation* Valuation, ITarqFPStaff* Staff,
                               int PrintFlags) override;
    bool PharmacyCashReport(ITarqFPCashReport* CashReport) override;
    bool PharmacyOpenReceipt() override;
    bool PharmacyCloseReceipt(ITarqFPReceiptSummary* ReceiptSummary) override;
    bool PharmacyReceiptItem(const std::string& Name, const std::string& TaxRate, Currency Price,
                             double Qtty, const std::string& QttyUnit, Currency Value,
                             Currency Charge, const std::string& Prescription) override;
};

}  // namespace tarq
