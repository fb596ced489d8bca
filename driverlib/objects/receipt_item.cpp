/*
 * Builds a one-line text of a receipt item, plus the member tables of the item and of its
 * collection. AsString joins "Label: value" pairs with ", " and leaves out the index and the
 * optional names when they hold their defaults. Both tables are function-local statics, built once
 * and shared by every instance.
 */
#include "driverlib/objects/receipt_item.h"

#include "driverlib/objects/dump_text.h"

namespace tarq {

std::string ITarqFPReceiptItem::AsString() const {
    using dump::fixed;
    using dump::quoted;
    std::string text;
    // The Index part appears only when Index is set, so a default item starts at "Name: ", and
    // Index 3 gives "Index: 3, Name: ...".
    if (Index != -1) text = "Index: " + std::to_string(Index) + ", ";
    text += "Name: " + quoted(Name);
    // Name2, Name3 and QuantityUnit appear only when non-empty. Code, TaxRateName and DiscountName
    // are written even when empty.
    if (!Name2.empty()) text += ", Name2: " + quoted(Name2);
    if (!Name3.empty()) text += ", Name3: " + quoted(Name3);
    text += ", Code: " + quoted(Code);
    // Quantity, Discount and PercenatageDiscount use the 18, 8 format, while Price, Amount and
    // AmountAfterDiscount use the 10, 2 amount format.
    text += ", Quantity: " + fixed(Quantity, 18, 8);
    if (!QuantityUnit.empty()) text += ", QuantityUnit: " + quoted(QuantityUnit);
    text += ", TaxRateName: " + quoted(TaxRateName);
    text += ", Price: " + fixed(Price, 10, 2);
    text += ", Amount: " + fixed(Amount, 10, 2);
    text += ", DiscountType: " + std::to_string(DiscountType);
    text += ", DiscountNameIndex: " + std::to_string(DiscountNameIndex);
    text += ", Discount: " + fixed(Discount, 18, 8);
    text += ", DiscountName: " + quoted(DiscountName);
    text += ", PercenatageDiscount: " + fixed(PercenatageDiscount, 18, 8);
    text += ", AmountAfterDiscount: " + fixed(AmountAfterDiscount, 10, 2);
    return text;
}

const InterfaceInfo& ITarqFPReceiptItem::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPReceiptItem;
    // Here AsString is listed with get rather than method, and Reset with method. Name2, Name3 and
    // Return come after the methods.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("Index", &T::Index),
                                         field("Name", &T::Name),
                                         field("Code", &T::Code),
                                         field("Quantity", &T::Quantity),
                                         field("QuantityUnit", &T::QuantityUnit),
                                         field("TaxRateName", &T::TaxRateName),
                                         field("Price", &T::Price),
                                         field("Amount", &T::Amount),
                                         field("DiscountType", &T::DiscountType),
                                         field("DiscountNameIndex", &T::DiscountNameIndex),
                                         field("Discount", &T::Discount),
                                         field("DiscountName", &T::DiscountName),
                                         field("PercenatageDiscount", &T::PercenatageDiscount),
                                         field("AmountAfterDiscount", &T::AmountAfterDiscount),
                                         get("AsString", &T::AsString),
                                         method("Reset", &T::Reset),
                                         field("Name2", &T::Name2),
                                         field("Name3", &T::Name3),
                                         field("Return", &T::Return),
                                     });
    return table;
}

const InterfaceInfo& ITarqFPReceiptItems::interfaceInfo() const {
    // memberTable makes this table from the collection's name and identifier only.
    static const InterfaceInfo table = memberTable(kInterfaceName, kInterfaceId);
    return table;
}

}  // namespace tarq
