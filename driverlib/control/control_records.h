#pragma once
// The driver's records as type-library records at the automation boundary. Arrays are spread into
// fields named after the tax-rate letters ("TAXARate" ... "TAXJRate"), as scripting clients see
// them; a record read back keeps what a field it lacks held in the empty record.
#include "driverlib/protocol/fp_types.h"
#include "platform/automation/automation_type.h"

namespace tarq {

// Converts one record type to and from the automation Record.
template <class T>
struct ControlRecord;

#define TARQ_CONTROL_RECORD(T)                                                           \
    template <>                                                                          \
    struct ControlRecord<T> {                                                            \
        static Record to(const T& value);                                                \
        static T from(const Record& record);                                             \
    };                                                                                   \
    template <>                                                                          \
    struct AutomationType<T> {                                                           \
        static constexpr VarType type = VarType::Record;                                 \
        static std::string name() { return #T; }                                         \
        static T from(const Variant& v) { return ControlRecord<T>::from(v.toRecord()); } \
        static Variant to(const T& v) { return ControlRecord<T>::to(v); }                \
    };

TARQ_CONTROL_RECORD(TarqFPStatus)
TARQ_CONTROL_RECORD(TarqFPTaxRates)
TARQ_CONTROL_RECORD(TarqFPTaxRateNames)
TARQ_CONTROL_RECORD(TarqFPSaleTotals)
TARQ_CONTROL_RECORD(TarqFPPaymentValues)

#undef TARQ_CONTROL_RECORD

}  // namespace tarq
