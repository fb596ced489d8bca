/*
 * Declares, without defining, Variant and the automation object interfaces in namespace tarq. A
 * header that names these types only through pointers or references can include this one instead
 * of the object headers. Each type is incomplete here, so code that sees only these declarations
 * cannot create, copy, size or call members of the objects. It must include the defining header
 * for that.
 */
#pragma once
// Forward declarations of the automation data objects (driverlib/objects) that driver operations
// read or fill, so the driver interface does not depend on their definitions.

namespace tarq {

// Variant stands apart from the ITarq* interfaces but is just as incomplete here. Only pointers or
// references to it work without its own header.
class Variant;

// Adding an object only needs a line here when driver signatures name it before its definition is
// included. The list keeps ITarqPrnInfo first and the ITarqFP* names in alphabetical order.
class ITarqPrnInfo;
class ITarqFPAmount;
class ITarqFPAmounts;
class ITarqFPCardTransaction;
class ITarqFPCashReport;
class ITarqFPCashierReport;
class ITarqFPDeposit;
class ITarqFPEFTAuthorization;
class ITarqFPEFTAuthorizationStatus;
class ITarqFPEFTDetailedReportBeg;
class ITarqFPEFTDetailedReportEnd;
class ITarqFPEFTDetailedReportItem;
class ITarqFPEFTFinalization;
class ITarqFPEFTPeKaOReportBeg;
class ITarqFPEFTPeKaOReportEnd;
class ITarqFPEFTPeKaOReportItem;
class ITarqFPEFTReceipt;
class ITarqFPEFTReconciliationReportBeg;
class ITarqFPEFTReconciliationReportEnd;
class ITarqFPEFTReconciliationReportItem;
class ITarqFPEFTSummaryReportBeg;
class ITarqFPEFTSummaryReportEnd;
class ITarqFPEFTSummaryReportItem;
class ITarqFPFiscalMemoryRecord;
class ITarqFPInvoiceCloseParameters;
class ITarqFPInvoiceItem;
class ITarqFPInvoiceOpenParameters;
class ITarqFPLOYCustomerPassword;
class ITarqFPLOYCustomerRegistration;
class ITarqFPLOYDetailedReportBeg;
class ITarqFPLOYDetailedReportEnd;
class ITarqFPLOYDetailedReportItem;
class ITarqFPLOYInitializationReport;
class ITarqFPLOYOptionsReportItem;
class ITarqFPLOYParametersReportBeg;
class ITarqFPLOYParametersReportEnd;
class ITarqFPLOYParametersReportItem;
class ITarqFPLOYReceipt;
class ITarqFPLOYSummaryReportBeg;
class ITarqFPLOYSummaryReportEnd;
class ITarqFPLOYSummaryReportItem;
class ITarqFPMedicine;
class ITarqFPOptions;
class ITarqFPOrder;
class ITarqFPPLU;
class ITarqFPPRPReceipt;
class ITarqFPPRPReportBeg;
class ITarqFPPRPReportEnd;
class ITarqFPPRPReportItem;
class ITarqFPPrescription;
class ITarqFPReceipt;
class ITarqFPReceiptItem;
class ITarqFPReceiptSummary;
class ITarqFPSDIDFile;
class ITarqFPStaff;
class ITarqFPValuation;
class ITarqFPVariantList;

}  // namespace tarq
