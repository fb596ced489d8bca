/*
 * Builds the name tables for the invoice open parameters, the invoice line and the close
 * parameters. Each table is a function-local static, built on the first call and shared by every
 * instance of its type.
 */
#include "driverlib/objects/invoice_parameters.h"

namespace tarq {

const InterfaceInfo& ITarqFPInvoiceOpenParameters::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPInvoiceOpenParameters;
    // BuyerData is registered through get because it is a const reference to a list the caller
    // fills in place. The entries do not follow declaration order: BuyerData comes after
    // PaymentForm rather than last.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("PrintFlags", &T::PrintFlags),
                                         field("AdditionalCopyCount", &T::AdditionalCopyCount),
                                         field("InvoiceNumber", &T::InvoiceNumber),
                                         field("BuyerTaxPayerID", &T::BuyerTaxPayerID),
                                         field("PaymentTimeLimit", &T::PaymentTimeLimit),
                                         field("PaymentForm", &T::PaymentForm),
                                         get("BuyerData", &T::BuyerData),
                                         field("SellerName", &T::SellerName),
                                         field("BuyerName", &T::BuyerName),
                                         field("SaleDate", &T::SaleDate),
                                         field("SummaryFlags", &T::SummaryFlags),
                                         field("PaidText", &T::PaidText),
                                         field("SystemNumber", &T::SystemNumber),
                                     });
    // The returned reference stays valid for the life of the program.
    return table;
}

const InterfaceInfo& ITarqFPInvoiceItem::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPInvoiceItem;
    // An invoice line has only plain fields, listed in declaration order.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("Name", &T::Name),
                                         field("Description", &T::Description),
                                         field("Quantity", &T::Quantity),
                                         field("QuantityUnit", &T::QuantityUnit),
                                         field("TaxRate", &T::TaxRate),
                                         field("Price", &T::Price),
                                         field("Value", &T::Value),
                                     });
    return table;
}

const InterfaceInfo& ITarqFPInvoiceCloseParameters::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPInvoiceCloseParameters;
    // FooterLines, like BuyerData, is a const list reached through get.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("Cashier", &T::Cashier),
                                         field("Total", &T::Total),
                                         field("Cash", &T::Cash),
                                         get("FooterLines", &T::FooterLines),
                                     });
    return table;
}

}  // namespace tarq
