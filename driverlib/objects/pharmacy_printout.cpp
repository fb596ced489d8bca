/*
 * Builds the automation member tables for the three pharmacy printout objects: the valuation, the
 * staff list and the compounded-medicine order. Each interfaceInfo keeps a function-local static
 * table that is built on its first call and returned by reference, so all objects of one class
 * share one table. Each entry pairs an exposed name with a pointer to the data member of the same
 * name. No methods are exposed, so clients only read and write these values.
 */
#include "driverlib/objects/pharmacy_printout.h"

namespace tarq {

const InterfaceInfo& ITarqFPValuation::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPValuation;
    // The exposed names match the member names one for one, so renaming a member means renaming
    // its entry here as well. &T::Date is the member named Date, whose type is tarq::Date.
    static const InterfaceInfo table(
        kInterfaceName, kInterfaceId,
        {
            field("Amount", &T::Amount),
            field("AmountToLimit", &T::AmountToLimit),
            field("Charge", &T::Charge),
            field("ChargeToLimit", &T::ChargeToLimit),
            field("BasicCharge", &T::BasicCharge),
            field("ExtraCharge", &T::ExtraCharge),
            field("QuantityInMedicineList", &T::QuantityInMedicineList),
            field("TaxRateName", &T::TaxRateName),
            field("TaxRate", &T::TaxRate),
            field("TaxAmount", &T::TaxAmount),
            field("OverLimit", &T::OverLimit),
            field("TaxaLaborum", &T::TaxaLaborum),
            field("Reimbursement", &T::Reimbursement),
            field("ReimbursementDescription", &T::ReimbursementDescription),
            field("Reimburser", &T::Reimburser),
            field("Doctor", &T::Doctor),
            field("Patient", &T::Patient),
            field("Profit", &T::Profit),
            field("PaymentForm", &T::PaymentForm),
            field("Date", &T::Date),
            field("Province", &T::Province),
        });
    return table;
}

const InterfaceInfo& ITarqFPStaff::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPStaff;
    // Five text fields, exposed in the order they are declared.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("CashDesk", &T::CashDesk),
                                         field("Cashier", &T::Cashier),
                                         field("Seller", &T::Seller),
                                         field("Taker", &T::Taker),
                                         field("Maker", &T::Maker),
                                     });
    return table;
}

const InterfaceInfo& ITarqFPOrder::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPOrder;
    // TakeDate and SellDate are exposed as Date values. They start at -1.0 until a client writes
    // them.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("Number", &T::Number),
                                         field("TakeDate", &T::TakeDate),
                                         field("SellDate", &T::SellDate),
                                         field("Advance", &T::Advance),
                                         field("Patient", &T::Patient),
                                         field("Doctor", &T::Doctor),
                                     });
    return table;
}

}  // namespace tarq
