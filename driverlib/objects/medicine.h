/*
 * Declares the pharmacy data objects. The ingredient and the medicine are DataObjects with public
 * fields. The ingredient list and the prescription derive from TarqFPCollection over those element
 * types, and each adds an Add with one parameter per element field. A medicine owns its ingredient
 * list from construction, so a prescription holds medicines, and each medicine holds its
 * ingredients.
 */
#pragma once
// The medicines of a pharmacy printout: an ingredient of a compounded medicine, the ingredient
// list, a medicine, and a prescription with its medicines.
#include <cstdint>
#include <string>

#include "driverlib/objects/collection.h"
#include "driverlib/objects/data_object.h"
#include "platform/currency.h"

namespace tarq {

class ITarqFPMedicineIngredient : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPMedicineIngredient";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000002D}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000002D}";

    std::string Name;
    // Quantity uses Currency, the same type as Price.
    Currency Quantity;
    std::string QuantityUnit;
    Currency Price;

    const InterfaceInfo& interfaceInfo() const override;
};

// A collection of ingredients. Its element access, count, deletion and clearing come from
// TarqFPCollection.
class ITarqFPMedicineIngredients : public TarqFPCollection<ITarqFPMedicineIngredient> {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPMedicineIngredients";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000002E}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000002E}";

    // Appends one ingredient and returns true.
    bool Add(const std::string& Name, Currency Quantity, const std::string& QuantityUnit,
             Currency Price);

    const InterfaceInfo& interfaceInfo() const override;
};

class ITarqFPMedicine : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPMedicine";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000002C}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000002C}";

    std::string Prescription;
    std::string Name;
    std::string Dose;
    std::string Packet;
    Currency Quantity;
    std::string QuantityUnit;
    Currency Price;
    Currency Amount;
    Currency Reimbursement;
    Currency Limit;
    Currency LimitAmount;
    // Each medicine gets its own new list through makeRef when it is constructed. Because the Ref
    // is const, the medicine keeps that same list object for its whole lifetime.
    const Ref<ITarqFPMedicineIngredients> Ingredients = makeRef<ITarqFPMedicineIngredients>();
    std::string TaxRateName;
    Currency TaxAmount;
    Currency Charge;

    const InterfaceInfo& interfaceInfo() const override;
};

// A prescription: its name and number, and the medicines on it.
class ITarqFPPrescription : public TarqFPCollection<ITarqFPMedicine> {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPPrescription";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000037}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000037}";

    // These describe the prescription itself. They are separate from each medicine's own
    // Prescription string.
    std::string Name;
    std::string Number;

    // A new medicine with these values and no ingredients.
    bool Add(const std::string& Prescription, const std::string& Name, const std::string& Dose,
             const std::string& Packet, Currency Quantity, const std::string& QuantityUnit,
             Currency Price, Currency Amount, Currency Reimbursement, Currency Limit,
             Currency LimitAmount, const std::string& TaxRateName, Currency TaxAmount,
             Currency Charge);

    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
