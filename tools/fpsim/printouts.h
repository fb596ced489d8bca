#pragma once
// The layouts the printer puts on paper. Texts from the host arrive in the printer's code page and
// are shown in UTF-8.
#include <string>
#include <vector>

#include "tools/fpsim/paper_roll.h"
#include "tools/fpsim/printer_state.h"

namespace tarq::fpsim {

// A payment form or deposit line of a receipt close.
struct ClosingLine {
    std::string label;  // UTF-8
    Currency value;
};

struct ReceiptClose {
    Currency percent;    // discount (positive) or surcharge (negative)
    Currency amountOff;  // a discount (positive) or surcharge (negative) given as an amount
    Currency beforeDiscount;
    std::vector<Currency> discounted;  // gross per rate after the discount
    Currency total;
    Currency paid;
    Currency change;
    std::vector<ClosingLine> payments;  // empty: all in cash
    std::vector<ClosingLine> deposits;  // taken positive, returned negative
    std::string cashier;                // printer code page
    std::string footer;                 // printer code page, lines ended by CR
};

class Printouts {
public:
    Printouts(PaperRoll& roll, const PrinterState& state) : roll_(roll), state_(state) {}

    void receiptHeader(const DateTime& now, const std::string& extraLines);
    void receiptLine(const ReceiptLine& line);
    void receiptClosed(const ReceiptClose& close, const DateTime& now);
    void receiptAborted();
    void dailyReport(const DateTime& now, const FiscalRecord* written);
    void periodicReport(const DateTime& from, const DateTime& to,
                        const std::vector<const FiscalRecord*>& records);
    void shiftReport(const DateTime& now, const std::string& shift, const std::string& cashier);
    void cashBalance(const DateTime& now);
    void cashMovement(const DateTime& now, bool in, Currency amount);
    void taxRatesChanged(const DateTime& now);
    // A document of label-value lines: non-fiscal printouts, log-ins, card receipts.
    void documentStart(const DateTime& now, const std::string& title);
    void documentLine(const std::string& left, const std::string& right = {});
    void documentEnd();

private:
    void header(const DateTime& now);
    void title(const std::string& text);
    void perRate(const std::vector<Currency>& gross, bool skipEmpty);
    void trailer();

    PaperRoll& roll_;
    const PrinterState& state_;
};

std::string rollAmount(Currency amount);
std::string rollDate(const DateTime& dt);

}  // namespace tarq::fpsim
