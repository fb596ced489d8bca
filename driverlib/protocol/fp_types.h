#pragma once
// Result codes and the records a driver keeps and the control hands back whole.
#include <array>
#include <cstdint>
#include <string>

#include "platform/currency.h"

namespace tarq {

enum TarqFPError : int {
    ofpeNone = 0,
    ofpeFeatureNotSupported = 1,
    ofpeCommunicationError = 2,
    ofpeCommunicationTimeout = 3,
    ofpeCommandError = 4,
    ofpeDataError = 5,
    ofpeTextError = 6,
    ofpeValueError = 7,
    ofpeParameterError = 8,
    ofpeInvalidMode = 9,
    ofpeReportNeeded = 10,
    ofpeInternalError = 11,
    ofpeDeviceError = 12,
    ofpeUserCancel = 13,
    ofpePrinterValueOverflow = 14,
    ofpeUnknownError = 15,
    ofpePortNotOpen = 16,
    ofpeInvalidCRC = 17,
    ofpeUnknownRecordType = 18,
    // The answer to a command was lost and the printer cannot tell whether it carried it out.
    ofpeOutcomeUnknown = 19,
};

// Tax rates are indexed 0 = A ... 9 = J throughout.
inline constexpr int kTaxRateCount = 10;
// Interface values of a rate that is not used or tax exempt.
inline constexpr double kTaxRateUnused = -1.0;
inline constexpr double kTaxRateExempt = -2.0;

struct TarqFPStatus {
    bool LastCmdOK = false;
    std::int32_t LastError = 0;
    std::int32_t LastNativeError = 0;
    bool ReceiptIsOpen = false;
    bool PrinterIsFiscal = false;
    std::int32_t ReceiptCount = 0;
    std::string IDNo;
    bool LastReceiptOK = false;
    bool operator==(const TarqFPStatus&) const = default;
};

struct TarqFPTaxRates {
    std::int32_t TAXRatesUsed = 0;
    std::array<double, kTaxRateCount> TAXRates{};  // percent; below 0 means unused
    bool operator==(const TarqFPTaxRates&) const = default;
};

struct TarqFPTaxRateNames {
    std::int32_t TAXRatesUsed = 0;
    std::array<std::string, kTaxRateCount> Names{};
    bool operator==(const TarqFPTaxRateNames&) const = default;
};

struct TarqFPSaleTotals {
    std::int32_t TotalsUsed = 0;
    std::array<Currency, kTaxRateCount> Totals{};
    Currency TotalCash;
    bool operator==(const TarqFPSaleTotals&) const = default;
};

// Payment values by TarqFPPaymentValueType: 0 cash ... 7 rest.
struct TarqFPPaymentValues {
    static constexpr int kCash = 0;
    std::array<Currency, 8> Values{};
    Currency Cash() const { return Values[kCash]; }
    bool operator==(const TarqFPPaymentValues&) const = default;
};

}  // namespace tarq
