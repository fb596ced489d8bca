/*
 * Converts the driver's fiscal records to and from automation Records, with one pair of functions
 * per record type. Each `to` builds a Record from a type name and named fields. Each `from` starts
 * from a default-constructed struct and copies in, through `read`, only the fields the Record has,
 * so a missing field keeps its default. The two per-rate records share `perRate` and
 * `readPerRate`, which spread an array into one field per rate letter using `rateField`. Sale
 * totals and payment values spread their arrays by hand under their own field names.
 */
#include "driverlib/control/control_records.h"

#include <array>
#include <string>

namespace tarq {
namespace {

// "TAX" + letter + suffix: the field names of the per-rate values.
std::string rateField(int i, const char* suffix) {
    // Index 0 gives the letter A, so rateField(2, "Rate") is "TAXCRate". The letter is computed
    // from the index, which is why every loop here stops below kTaxRateCount.
    return std::string("TAX") + char('A' + i) + suffix;
}

// Copies one field when the record has it.
template <class V>
void read(const Record& record, const std::string& name, V& into) {
    // A field the record lacks leaves `into` untouched. The Variant is converted the way
    // AutomationType<V> converts the field's C++ type.
    if (const Variant* v = record.find(name)) into = AutomationType<V>::from(*v);
}

// Rates used and one field per rate letter: the tax rates and tax rate names records.
template <class V>
Record perRate(const char* typeName, std::int32_t used, const std::array<V, kTaxRateCount>& values,
               const char* suffix) {
    // TAXRatesUsed comes first, followed by the rate fields in letter order.
    Record r{typeName, {{"TAXRatesUsed", used}}};
    for (int i = 0; i < kTaxRateCount; ++i)
        r.fields.emplace_back(rateField(i, suffix), AutomationType<V>::to(values[i]));
    return r;
}

// Reads the same field names that perRate writes with the same suffix, so a record written by
// perRate reads back whole.
template <class V>
void readPerRate(const Record& r, std::int32_t& used, std::array<V, kTaxRateCount>& values,
                 const char* suffix) {
    read(r, "TAXRatesUsed", used);
    for (int i = 0; i < kTaxRateCount; ++i)
        read(r, rateField(i, suffix), values[i]);
}

// Payment value fields in TarqFPPaymentValueType order: 0 cash ... 7 rest.
constexpr const char* kPaymentFields[] = {"Cash",   "Value1", "Value2", "Value3",
                                          "Value4", "Value5", "Value6", "Rest"};

}  // namespace

Record ControlRecord<TarqFPStatus>::to(const TarqFPStatus& s) {
    return {"TarqFPStatus",
            {{"LastCmdOK", s.LastCmdOK},
             {"LastError", s.LastError},
             {"LastNativeError", s.LastNativeError},
             {"ReceiptIsOpen", s.ReceiptIsOpen},
             {"PrinterIsFiscal", s.PrinterIsFiscal},
             {"ReceiptCount", s.ReceiptCount},
             {"IDNo", s.IDNo},
             {"LastReceiptOK", s.LastReceiptOK}}};
}

TarqFPStatus ControlRecord<TarqFPStatus>::from(const Record& r) {
    TarqFPStatus s;
    read(r, "LastCmdOK", s.LastCmdOK);
    read(r, "LastError", s.LastError);
    read(r, "LastNativeError", s.LastNativeError);
    read(r, "ReceiptIsOpen", s.ReceiptIsOpen);
    read(r, "PrinterIsFiscal", s.PrinterIsFiscal);
    read(r, "ReceiptCount", s.ReceiptCount);
    read(r, "IDNo", s.IDNo);
    read(r, "LastReceiptOK", s.LastReceiptOK);
    return s;
}

Record ControlRecord<TarqFPTaxRates>::to(const TarqFPTaxRates& t) {
    return perRate("TarqFPTaxRates", t.TAXRatesUsed, t.TAXRates, "Rate");
}

TarqFPTaxRates ControlRecord<TarqFPTaxRates>::from(const Record& r) {
    TarqFPTaxRates t;
    readPerRate(r, t.TAXRatesUsed, t.TAXRates, "Rate");
    return t;
}

Record ControlRecord<TarqFPTaxRateNames>::to(const TarqFPTaxRateNames& t) {
    return perRate("TarqFPTaxRateNames", t.TAXRatesUsed, t.Names, "Name");
}

TarqFPTaxRateNames ControlRecord<TarqFPTaxRateNames>::from(const Record& r) {
    TarqFPTaxRateNames t;
    readPerRate(r, t.TAXRatesUsed, t.Names, "Name");
    return t;
}

Record ControlRecord<TarqFPSaleTotals>::to(const TarqFPSaleTotals& t) {
    // Field order is TotalsUsed, then one "Total" plus a letter per rate (TotalA, TotalB, ...),
    // then TotalCash last.
    Record r{"TarqFPSaleTotals", {{"TotalsUsed", t.TotalsUsed}}};
    for (int i = 0; i < kTaxRateCount; ++i)
        r.fields.emplace_back(std::string("Total") + char('A' + i), t.Totals[i]);
    r.fields.emplace_back("TotalCash", t.TotalCash);
    return r;
}

TarqFPSaleTotals ControlRecord<TarqFPSaleTotals>::from(const Record& r) {
    TarqFPSaleTotals t;
    read(r, "TotalsUsed", t.TotalsUsed);
    for (int i = 0; i < kTaxRateCount; ++i)
        read(r, std::string("Total") + char('A' + i), t.Totals[i]);
    read(r, "TotalCash", t.TotalCash);
    return t;
}

Record ControlRecord<TarqFPPaymentValues>::to(const TarqFPPaymentValues& p) {
    // Field i is named kPaymentFields[i], so Values[0] becomes "Cash" and Values[7] becomes
    // "Rest". The loop runs over Values.size().
    Record r{"TarqFPPaymentValues", {}};
    for (std::size_t i = 0; i < p.Values.size(); ++i)
        r.fields.emplace_back(kPaymentFields[i], p.Values[i]);
    return r;
}

TarqFPPaymentValues ControlRecord<TarqFPPaymentValues>::from(const Record& r) {
    TarqFPPaymentValues p;
    // Each payment value keeps its default when its field is missing.
    for (std::size_t i = 0; i < p.Values.size(); ++i)
        read(r, kPaymentFields[i], p.Values[i]);
    return p;
}

}  // namespace tarq
