/*
 * Declares the data objects for a VAT invoice: the parameters given when it is opened, one object
 * per item line, and the parameters given when it is closed. Each carries its interface name, its
 * ids and an interfaceInfo table.
 */
#pragma once
// The parameters that open and close a VAT invoice, and one invoice line.
#include <cstdint>
#include <string>

#include "driverlib/objects/data_object.h"
#include "driverlib/objects/variant_list.h"
#include "platform/automation/variant.h"

namespace tarq {

// AdditionalCopyCount and both flag sums start at 0, so no flag is set until the caller adds one.
class ITarqFPInvoiceOpenParameters : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPInvoiceOpenParameters";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000001D}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000001D}";

    std::int32_t PrintFlags = 0;
    std::int32_t AdditionalCopyCount = 0;
    std::string InvoiceNumber;
    std::string BuyerTaxPayerID;
    std::string PaymentTimeLimit;
    std::string PaymentForm;
    std::string SellerName;
    std::string BuyerName;
    // SaleDate defaults to 0.0, not the -1.0 that the fiscal memory record uses for an unset date.
    Date SaleDate{0.0};
    std::int32_t SummaryFlags = 0;
    std::string PaidText;
    std::string SystemNumber;
    // PrintFlags and SummaryFlags are sums of TarqFPInvoicePrintFlags and
    // TarqFPInvoiceSummaryFlags. The buyer's data lines, filled in place by the caller.
    const Ref<ITarqFPVariantList> BuyerData = makeRef<ITarqFPVariantList>();

    const InterfaceInfo& interfaceInfo() const override;
};

class ITarqFPInvoiceItem : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPInvoiceItem";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000001C}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000001C}";

    std::string Name;
    std::string Description;
    // Quantity, Price and Value are independent doubles; nothing in this object derives Value from
    // the other two. TaxRate and QuantityUnit are text.
    double Quantity = 0.0;
    std::string QuantityUnit;
    std::string TaxRate;
    double Price = 0.0;
    double Value = 0.0;

    const InterfaceInfo& interfaceInfo() const override;
};

class ITarqFPInvoiceCloseParameters : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPInvoiceCloseParameters";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000001B}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000001B}";

    std::string Cashier;
    // Total and Cash are set independently, and nothing in this object relates them.
    double Total = 0.0;
    double Cash = 0.0;
    // Filled in place by the caller.
    const Ref<ITarqFPVariantList> FooterLines = makeRef<ITarqFPVariantList>();

    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
