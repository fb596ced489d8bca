/*
 * Declares a receipt line item and the collection that holds items. The item's stored properties
 * live in a plain base struct, so Reset can restore every default with one assignment and leave
 * the DataObject base alone. The collection is the simple collection template applied to items.
 */
#pragma once
// One sale line of a receipt, and the receipt's items collection.
#include <cstdint>
#include <string>

#include "driverlib/objects/collection.h"
#include "driverlib/objects/data_object.h"

namespace tarq {

// The stored properties with their defaults; Reset assigns a fresh set.
struct ReceiptItemFields {
    std::int32_t Index = -1;
    std::string Name;
    std::string Code;
    double Quantity = 0.0;
    std::string QuantityUnit;
    std::string TaxRateName;
    double Price = 0.0;
    double Amount = 0.0;
    std::int32_t DiscountType = -1;  // TarqFPDiscountType
    std::int32_t DiscountNameIndex = -1;
    double Discount = 0.0;
    std::string DiscountName;
    double PercenatageDiscount = 0.0;  // spelled as the interface spells it
    double AmountAfterDiscount = 0.0;
    std::string Name2;
    std::string Name3;
    bool Return = false;
};

class ITarqFPReceiptItem : public DataObject, public ReceiptItemFields {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPReceiptItem";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000039}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000039}";

    std::string AsString() const;
    // Assigning a value-initialized ReceiptItemFields to the base subobject sets Index and the
    // codes to -1, strings to empty, numbers to zero and Return to false in one step. A field
    // later added to the struct is reset with no change here.
    void Reset() { static_cast<ReceiptItemFields&>(*this) = {}; }

    const InterfaceInfo& interfaceInfo() const override;
};

class ITarqFPReceiptItems : public TarqFPSimpleCollection<ITarqFPReceiptItem> {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPReceiptItems";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000003A}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000003A}";

    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
