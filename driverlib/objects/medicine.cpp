/*
 * Implements the member tables and the Add methods of the pharmacy medicine objects. The
 * ingredient and the medicine publish plain fields. The ingredient list and the prescription are
 * collections that publish Items, Count, Add, Delete and Clear, but only Add is written here; the
 * others are bound from the TarqFPCollection base. Each Add appends a new element through the
 * collection's append, copies its arguments into that element and returns true. A medicine's
 * Ingredients list exists from the medicine's construction and is filled afterwards through the
 * list's own Add.
 */
#include "driverlib/objects/medicine.h"

namespace tarq {

// An ingredient publishes its name, its quantity with unit, and its price.
const InterfaceInfo& ITarqFPMedicineIngredient::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPMedicineIngredient;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("Name", &T::Name),
                                         field("Quantity", &T::Quantity),
                                         field("QuantityUnit", &T::QuantityUnit),
                                         field("Price", &T::Price),
                                     });
    return table;
}

// Makes no check for an existing entry with the same name, so two calls with equal arguments give
// two elements. It returns true on every path shown.
bool ITarqFPMedicineIngredients::Add(const std::string& Name, Currency Quantity,
                                     const std::string& QuantityUnit, Currency Price) {
    // The const applies to the Ref, not the element, so the element is still written through it.
    const Ref<ITarqFPMedicineIngredient> item = append();
    item->Name = Name;
    item->Quantity = Quantity;
    item->QuantityUnit = QuantityUnit;
    item->Price = Price;
    return true;
}

const InterfaceInfo& ITarqFPMedicineIngredients::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPMedicineIngredients;
    // Items takes one argument named i, the element index. Each method's name list follows the
    // bound function's parameter order, so Add's four names match its four parameters.
    static const InterfaceInfo table(
        kInterfaceName, kInterfaceId,
        {
            get("Items", &T::Items, {"i"}),
            get("Count", &T::Count),
            method("Add", &T::Add, {"Name", "Quantity", "QuantityUnit", "Price"}),
            method("Delete", &T::Delete, {"i"}),
            method("Clear", &T::Clear),
        });
    return table;
}

// Ingredients is bound with get, while the other members are bound with field. The member is a
// const Ref, so the list object itself cannot be replaced, only its contents changed.
const InterfaceInfo& ITarqFPMedicine::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPMedicine;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("Prescription", &T::Prescription),
                                         field("Name", &T::Name),
                                         field("Dose", &T::Dose),
                                         field("Packet", &T::Packet),
                                         field("Quantity", &T::Quantity),
                                         field("QuantityUnit", &T::QuantityUnit),
                                         field("Price", &T::Price),
                                         field("Amount", &T::Amount),
                                         field("Reimbursement", &T::Reimbursement),
                                         field("Limit", &T::Limit),
                                         field("LimitAmount", &T::LimitAmount),
                                         get("Ingredients", &T::Ingredients),
                                         field("TaxRateName", &T::TaxRateName),
                                         field("TaxAmount", &T::TaxAmount),
                                         field("Charge", &T::Charge),
                                     });
    return table;
}

// Copies fourteen values into a new medicine. Ingredients is not among them, so the medicine
// starts with the empty list it was constructed with.
bool ITarqFPPrescription::Add(const std::string& Prescription, const std::string& Name,
                              const std::string& Dose, const std::string& Packet, Currency Quantity,
                              const std::string& QuantityUnit, Currency Price, Currency Amount,
                              Currency Reimbursement, Currency Limit, Currency LimitAmount,
                              const std::string& TaxRateName, Currency TaxAmount, Currency Charge) {
    // The element from append is written through a const Ref, the same as for ingredients.
    const Ref<ITarqFPMedicine> item = append();
    item->Prescription = Prescription;
    item->Name = Name;
    item->Dose = Dose;
    item->Packet = Packet;
    item->Quantity = Quantity;
    item->QuantityUnit = QuantityUnit;
    item->Price = Price;
    item->Amount = Amount;
    item->Reimbursement = Reimbursement;
    item->Limit = Limit;
    item->LimitAmount = LimitAmount;
    item->TaxRateName = TaxRateName;
    item->TaxAmount = TaxAmount;
    item->Charge = Charge;
    // Always returns true, as in the ingredient list's Add.
    return true;
}

const InterfaceInfo& ITarqFPPrescription::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPPrescription;
    // The Add name list must keep the fourteen parameters' order. Moving a name there without
    // moving the parameter would bind a caller's argument to the wrong field.
    static const InterfaceInfo table(
        kInterfaceName, kInterfaceId,
        {
            field("Name", &T::Name),
            field("Number", &T::Number),
            get("Items", &T::Items, {"i"}),
            get("Count", &T::Count),
            method("Add", &T::Add,
                   {"Prescription", "Name", "Dose", "Packet", "Quantity", "QuantityUnit", "Price",
                    "Amount", "Reimbursement", "Limit", "LimitAmount", "TaxRateName", "TaxAmount",
                    "Charge"}),
            method("Delete", &T::Delete, {"i"}),
            method("Clear", &T::Clear),
        });
    return table;
}

}  // namespace tarq
