#pragma once
// The receipt being composed in a receipt window: its lines, payments and closing fields, and the
// arithmetic the window shows and the printout sends. Texts are UTF-8; the window only shows and
// edits these members and calls the operations.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/currency.h"
#include "service/documents/document_settings.h"
#include "service/documents/line_grid.h"

namespace tarq::documents {

enum class LineKind {
    Sale,
    DepositOther,         // "#..." that is neither taken nor returned: in no sum, never sent
    DepositTaken,         // kind 1
    DepositTakenVoid,     // kind 2
    DepositReturned,      // kind 3
    DepositReturnedVoid,  // kind 4
};
bool isDeposit(LineKind kind);

// The VAT bucket 0..6 ("A".."G") of a rate cell, read from its first character; nullopt for none.
std::optional<int> vatBucket(const std::string& rateCell);

struct DepositSums {
    Currency taken;     // kinds 1 and 2
    Currency returned;  // kinds 3 and 4
    Currency balance;   // taken minus returned
};

class ReceiptDocument {
public:
    static constexpr const char* kUntitledName = "Nowy paragon";
    enum Column { NameColumn, QuantityColumn, RateColumn, PriceColumn, DiscountColumn };
    enum PaymentColumn { FormColumn, AmountColumn, PaymentNameColumn, CurrencyColumn };
    static constexpr int kPaymentRows = 7;  // row 0 titles; the Macedonian layout has no row 6
    static constexpr int kPaymentColumns = 4;
    static constexpr int kCashRow = 1;
    static constexpr int kForeignCashRow = 5;

    // The layout is the device version the window was opened in; it never changes afterwards.
    explicit ReceiptDocument(int layoutVersion = 0);

    int layoutVersion() const { return layoutVersion_; }
    bool macedonianLayout() const { return layoutVersion_ == 1; }
    int lastPaymentRow() const { return macedonianLayout() ? 5 : 6; }

    // Titles and row labels of the grids, and the choices of the lists, for this layout.
    static std::vector<std::string> lineTitles();
    std::vector<std::string> paymentTitles() const;
    std::vector<std::string> paymentForms() const;  // rows 1 .. lastPaymentRow()
    std::vector<std::string> receiptTypes() const;
    std::vector<std::string> closingVariants() const;
    static std::vector<std::string> endTypes();

    const std::string& payment(int row, int column) const;
    void setPayment(int row, int column, std::string text);

    // Cell readings.
    LineKind lineKind(int row) const;
    double quantity(int row) const;
    Currency price(int row) const;
    std::string depositNumber(int row) const;
    std::string depositQuantityText(int row, const DocumentSettings& settings) const;
    // The number of lines from row 1 before the first deposit line or the end of the lines.
    int leadingSaleLines() const;

    Currency globalDiscount() const;
    int discountClass() const;  // 0 none, 1 positive, 2 negative
    // Trimmed amount cell, "0" when empty.
    std::string paymentAmountText(int row) const;
    bool isPaid(int row) const;

    Currency salesTotal(const DocumentSettings& settings, bool withGlobalDiscount) const;
    DepositSums depositSums() const;  // over the lines
    Currency change(const DocumentSettings& settings) const;

    // "Podlicz": total with discount plus deposits; clears the payments and puts the total into
    // the cash amount. Returns the text of the "Razem : " label.
    std::string recalculate(const DocumentSettings& settings);

    // The character test: while row 1 has no name, lines of 20 characters of the system code
    // page from 32 to 255, each sold once at 1 in rate A. Returns whether it filled them.
    bool fillCharacterTest();

    LineGrid lines{5};
    std::string fileName = kUntitledName;
    std::string discount = "0";  // "Rabat (do całości) %"
    std::string copies = "1";
    std::string cashier = "00A";
    bool shortSummary = true;
    int endType = 0;
    int receiptType = 0;  // 0/1 On-Line/Off-Line sale, 2/3 the same as returns
    int closingVariant = 0;
    std::vector<std::string> footer;
    std::string totalText = "0 zł";

private:
    int layoutVersion_;
    std::array<std::array<std::string, kPaymentColumns>, kPaymentRows> payments_{};
};

}  // namespace tarq::documents
