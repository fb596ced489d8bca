/*
 * Declares three plain data objects for pharmacy printouts. Each derives from DataObject, and
 * callers fill its public fields directly; the matching source file exposes those fields by name
 * to automation. Each class carries its interface name, class id and interface id as constants.
 * Money values are Currency, dates are Date, and all other values are text, including the quantity
 * in the medicine list.
 */
#pragma once
// What a pharmacy printout carries besides its medicines: the valuation of a medicine, the staff
// named on it, and a compounded-medicine order.
#include <string>

#include "driverlib/objects/data_object.h"
#include "platform/automation/variant.h"
#include "platform/currency.h"

namespace tarq {

// Every field is exposed as writable, and none is checked against another here.
class ITarqFPValuation : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPValuation";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000003E}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000003E}";

    Currency Amount;
    Currency AmountToLimit;
    Currency Charge;
    Currency ChargeToLimit;
    Currency BasicCharge;
    Currency ExtraCharge;
    std::string QuantityInMedicineList;
    std::string TaxRateName;
    Currency TaxRate;
    Currency TaxAmount;
    Currency OverLimit;
    Currency TaxaLaborum;
    Currency Reimbursement;
    std::string ReimbursementDescription;
    std::string Reimburser;
    std::string Doctor;
    std::string Patient;
    Currency Profit;
    std::string PaymentForm;
    // Written as tarq::Date because, from this point on, the member named Date hides the type name
    // inside the class. It starts at -1.0, the same starting value the order's dates use.
    tarq::Date Date{-1.0};
    std::string Province;

    const InterfaceInfo& interfaceInfo() const override;
};

// Five free-text names; every one starts empty.
class ITarqFPStaff : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPStaff";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000003D}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000003D}";

    std::string CashDesk;
    std::string Cashier;
    std::string Seller;
    std::string Taker;
    std::string Maker;

    const InterfaceInfo& interfaceInfo() const override;
};

// The order's own Patient and Doctor are separate from those on a valuation.
class ITarqFPOrder : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPOrder";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000031}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000031}";

    std::string Number;
    // This class has no member named Date, so the type can be written unqualified here.
    Date TakeDate{-1.0};
    Date SellDate{-1.0};
    Currency Advance;
    std::string Patient;
    std::string Doctor;

    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
