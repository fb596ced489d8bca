/*
 * Lists every creatable data object class and registers them with the class registry. For each
 * type, objectClass derives a descriptor from the type's static identifiers: a coclass name, a
 * class identifier, and a factory that makes a new instance. kClasses holds these descriptors as a
 * compile-time table. dataObjectClasses exposes that table read-only, and
 * registerDataObjectClasses turns each entry into a registry record.
 * ensureDataObjectClassesRegistered performs that registration in the process-wide registry
 * exactly once, however many callers reach it.
 */
#include "driverlib/objects/object_classes.h"

#include <mutex>
#include <string>

#include "driverlib/objects/amount.h"
#include "driverlib/objects/card_transaction.h"
#include "driverlib/objects/cash_report.h"
#include "driverlib/objects/cashier_report.h"
#include "driverlib/objects/counter.h"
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
#include "driverlib/objects/object_classes.h"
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

namespace tarq {
namespace {

// It works for any type T with static kInterfaceName and kClassId members that can be created with
// makeRef<T>().
template <class T>
constexpr DataObjectClass objectClass() {
    // substr(1) drops the first character, so "ITarqFPReceipt" becomes the coclass name
    // "TarqFPReceipt". The views point into the type's static constants, so they never dangle.
    return {T::kInterfaceName.substr(1), T::kClassId,
            [] { return Ref<Dispatchable>(makeRef<T>()); }};
}

// The entries are listed in ASCII order of interface name; for example, "CashReport" comes before
// "CashierReport" because 'R' sorts before 'i'. A class left out of this table is never
// registered.
constexpr DataObjectClass kClasses[] = {
    objectClass<ITarqFPAmount>(),
    objectClass<ITarqFPAmounts>(),
    objectClass<ITarqFPCardTransaction>(),
    objectClass<ITarqFPCashReport>(),
    objectClass<ITarqFPCashierReport>(),
    objectClass<ITarqFPCounter>(),
    objectClass<ITarqFPCounters>(),
    objectClass<ITarqFPDeposit>(),
    objectClass<ITarqFPDeposits>(),
    objectClass<ITarqFPEFTAuthorization>(),
    objectClass<ITarqFPEFTAuthorizationStatus>(),
    objectClass<ITarqFPEFTDetailedReportBeg>(),
    objectClass<ITarqFPEFTDetailedReportEnd>(),
    objectClass<ITarqFPEFTDetailedReportItem>(),
    objectClass<ITarqFPEFTFinalization>(),
    objectClass<ITarqFPEFTPeKaOReportBeg>(),
    objectClass<ITarqFPEFTPeKaOReportEnd>(),
    objectClass<ITarqFPEFTPeKaOReportItem>(),
    objectClass<ITarqFPEFTReceipt>(),
    objectClass<ITarqFPEFTReconciliationReportBeg>(),
    objectClass<ITarqFPEFTReconciliationReportEnd>(),
    objectClass<ITarqFPEFTReconciliationReportItem>(),
    objectClass<ITarqFPEFTSummaryReportBeg>(),
    objectClass<ITarqFPEFTSummaryReportEnd>(),
    objectClass<ITarqFPEFTSummaryReportItem>(),
    objectClass<ITarqFPFiscalMemoryRecord>(),
    objectClass<ITarqFPInvoiceCloseParameters>(),
    objectClass<ITarqFPInvoiceItem>(),
    objectClass<ITarqFPInvoiceOpenParameters>(),
    objectClass<ITarqFPLOYCustomerPassword>(),
    objectClass<ITarqFPLOYCustomerRegistration>(),
    objectClass<ITarqFPLOYDetailedReportBeg>(),
    objectClass<ITarqFPLOYDetailedReportEnd>(),
    objectClass<ITarqFPLOYDetailedReportItem>(),
    objectClass<ITarqFPLOYInitializationReport>(),
    objectClass<ITarqFPLOYOptionsReportItem>(),
    objectClass<ITarqFPLOYParametersReportBeg>(),
    objectClass<ITarqFPLOYParametersReportEnd>(),
    objectClass<ITarqFPLOYParametersReportItem>(),
    objectClass<ITarqFPLOYReceipt>(),
    objectClass<ITarqFPLOYSummaryReportBeg>(),
    objectClass<ITarqFPLOYSummaryReportEnd>(),
    objectClass<ITarqFPLOYSummaryReportItem>(),
    objectClass<ITarqFPMedicine>(),
    objectClass<ITarqFPMedicineIngredient>(),
    objectClass<ITarqFPMedicineIngredients>(),
    objectClass<ITarqFPOption>(),
    objectClass<ITarqFPOptions>(),
    objectClass<ITarqFPOrder>(),
    objectClass<ITarqFPPLU>(),
    objectClass<ITarqFPPRPReceipt>(),
    objectClass<ITarqFPPRPReportBeg>(),
    objectClass<ITarqFPPRPReportEnd>(),
    objectClass<ITarqFPPRPReportItem>(),
    objectClass<ITarqFPPrescription>(),
    objectClass<ITarqFPReceipt>(),
    objectClass<ITarqFPReceiptItem>(),
    objectClass<ITarqFPReceiptItems>(),
    objectClass<ITarqFPReceiptSummary>(),
    objectClass<ITarqFPSDIDFile>(),
    objectClass<ITarqFPStaff>(),
    objectClass<ITarqFPValuation>(),
    objectClass<ITarqFPVariantList>(),
    objectClass<ITarqPrnInfo>(),
};

}  // namespace

// The span views the static table, so it stays valid for the whole program.
std::span<const DataObjectClass> dataObjectClasses() {
    return kClasses;
}

// Every entry is added to the registry on each call; no check is made for an earlier registration.
void registerDataObjectClasses(ClassRegistry& registry) {
    for (const auto& c : kClasses)
        registry.add({std::string(c.classId),
                      std::string(kTypeLibraryName) + "." + std::string(c.className),
                      std::string(c.className) + " Object", c.create});
}

void ensureDataObjectClassesRegistered() {
    // std::call_once makes concurrent first callers wait for one registration. If that
    // registration throws, the flag stays unset and the next call tries again.
    static std::once_flag once;
    // The call uses the default argument, ClassRegistry::instance().
    std::call_once(once, [] { registerDataObjectClasses(); });
}

}  // namespace tarq
