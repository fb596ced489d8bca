#pragma once
// The engine settings that decide how documents are laid out, computed and closed. The window
// copies them from the engine; the models never reach the engine themselves.
namespace tarq::documents {

struct DocumentSettings {
    int printerVersion = 0;       // `PrinterVersion`: 0 Polish, 1 Macedonian
    int discountCalculation = 0;  // `DiscountCalculation`: 0 subtract, 1 scale
    int depositCalculation = 0;   // `DepositCalculation`: 1 sends deposits with quantity "1"
    bool measurePrintTime = false;

    bool macedonian() const { return printerVersion == 1; }
};

}  // namespace tarq::documents
