/*
 * Holds a receipt's lines and payment table and derives what printing needs from them. The line
 * name classifies each line as a sale or one of the deposit kinds. Sales are grouped by a VAT
 * letter read from the rate cell, Latin or Cyrillic, and summed with line and global discounts.
 * Deposit sums, payments and the sales total combine into change and into the total that
 * recalculate writes into the cash row. The layout version only changes the lists offered in the
 * window.
 */
#include "service/documents/receipt_document.h"

#include <algorithm>
#include <utility>

#include "platform/codepage.h"
#include "service/documents/document_numbers.h"

namespace tarq::documents {

namespace {

// First bytes of a rate cell in the system code page and the rate letter they stand for: the
// Macedonian rates are the first seven Cyrillic letters, typed on a Cyrillic keyboard.
constexpr std::pair<unsigned char, char> kRateBytes[] = {
    {' ', 'G'},  {'Z', 'G'},  {0xC5, 'G'}, {0x81, 'F'}, {0xC0, 'A'},
    {0xC1, 'B'}, {0xC2, 'C'}, {0xC3, 'D'}, {0xC4, 'E'},
};
// The same letters as Unicode text, for a system code page that cannot hold Cyrillic.
constexpr std::pair<std::string_view, char> kCyrillicRates[] = {
    {"А", 'A'}, {"Б", 'B'}, {"В", 'C'}, {"Г", 'D'}, {"Д", 'E'}, {"Ѓ", 'F'}, {"Е", 'G'},
};

// The lead byte gives the UTF-8 length (four, three, two or one byte), clamped to the text, so
// "Б5" gives the two bytes of "Б". Callers must pass a non-empty text, since front() is read
// first.
std::string_view firstCharacter(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    std::size_t length = 1;
    if (lead >= 0xF0) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = 3;
    } else if (lead >= 0xC0) {
        length = 2;
    }
    return text.substr(0, std::min(length, text.size()));
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The money the grid's percentage or amount discount leaves of a line; nullopt when it fails.
std::optional<Currency> discountedLine(Currency value, double quantity, std::string_view cell,
                                       int calculation) {
    // A cell ending in "%" is a percentage handed to applyPercentDiscount with the calculation
    // setting. Any other cell is an amount, and unreadable text gives nullopt.
    if (!cell.empty() && cell.back() == '%') {
        const auto percent = tryReadPrice(cell.substr(0, cell.size() - 1));
        if (!percent) return std::nullopt;
        return applyPercentDiscount(value, *percent, calculation);
    }
    const auto amount = tryReadPrice(cell);
    if (!amount) return std::nullopt;
    try {
        // An amount lowers a positive line and raises a negative one toward zero. Value 10.00 with
        // quantity 2 and amount 1.50 gives 8.50; value -10.00 with quantity -1 gives -8.50. A
        // CurrencyError from the arithmetic gives nullopt.
        return quantity > 0 ? value - *amount : value + *amount;
    } catch (const CurrencyError&) {
        return std::nullopt;
    }
}

}  // namespace

bool isDeposit(LineKind kind) {
    // DepositOther counts as a deposit as well.
    return kind != LineKind::Sale;
}

// A Cyrillic first character maps through kCyrillicRates. Otherwise the character's first byte in
// the system code page is the letter, unless kRateBytes maps it. Only A..G survive, as 0..6: "B"
// gives 1, while "a" or an empty cell gives nullopt.
std::optional<int> vatBucket(const std::string& rateCell) {
    if (rateCell.empty()) return std::nullopt;
    const std::string_view first = firstCharacter(rateCell);
    char letter = 0;
    for (const auto& [text, rate] : kCyrillicRates) {
        if (first == text) letter = rate;
    }
    if (letter == 0) {
        const std::string bytes = utf8ToSystem(first);
        const auto byte = static_cast<unsigned char>(bytes.empty() ? 0 : bytes.front());
        letter = static_cast<char>(byte);
        for (const auto& [code, rate] : kRateBytes) {
            if (byte == code) letter = rate;
        }
    }
    if (letter < 'A' || letter > 'G') return std::nullopt;
    return letter - 'A';
}

ReceiptDocument::ReceiptDocument(int layoutVersion) : layoutVersion_(layoutVersion) {}

std::vector<std::string> ReceiptDocument::lineTitles() {
    return {"Nazwa Towaru", "Ilość", "PTU", "Cena", "Rabat"};
}

std::vector<std::string> ReceiptDocument::paymentTitles() const {
    if (macedonianLayout()) return {"Płatność:", "Kwota zł", "Nazwa", "Waluta"};
    return {"Płatność:", "Kwota zł", "Nazwa"};
}

std::vector<std::string> ReceiptDocument::paymentForms() const {
    if (macedonianLayout()) {
        return {"Gotówką", "Kartą", "Czekiem", "Bonem", "Gotówką w innej walucie"};
    }
    return {"Gotówką", "Kartą", "Czekiem", "Bonem", "W innej formie", "Kredytem"};
}

std::vector<std::string> ReceiptDocument::receiptTypes() const {
    if (macedonianLayout()) {
        return {"Sprzedaż On-Line", "Sprzedaż Off-Line", "Zwrot On-Line", "Zwrot Off-Line"};
    }
    return {"Sprzedaż On-Line", "Sprzedaż Off-Line"};
}

std::vector<std::string> ReceiptDocument::closingVariants() const {
    if (macedonianLayout()) {
        return {"Akceptacja bez form płatności", "Akceptacja z formami płatności (1)"};
    }
    return {"Akceptacja bez form płatności", "Akceptacja z formami płatności (1)",
            "Akceptacja z formami płatności (2)"};
}

std::vector<std::string> ReceiptDocument::endTypes() {
    return {"Zakończenie normalne", "Zakończenie bez odcięcia", "Wejście w specjalny tryb blokowy"};
}

// Row 0 and anything outside the table read as one shared empty string, and setPayment ignores
// them.
const std::string& ReceiptDocument::payment(int row, int column) const {
    static const std::string empty;
    if (row < 1 || row >= kPaymentRows || column < 0 || column >= kPaymentColumns) return empty;
    return payments_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void ReceiptDocument::setPayment(int row, int column, std::string text) {
    if (row < 1 || row >= kPaymentRows || column < 0 || column >= kPaymentColumns) return;
    payments_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = std::move(text);
}

// The "#+" and "#-" tests come before the bare "#" test, which would also catch them. A negative
// quantity turns either deposit kind into its void form. "#-12" with quantity -1 is
// DepositReturnedVoid, and "#x" is DepositOther.
LineKind ReceiptDocument::lineKind(int row) const {
    const std::string_view name = trimmed(lines.cell(row, NameColumn));
    const bool negative = quantity(row) < 0;
    if (name == "(kaucja)" || name == "#" || startsWith(name, "#+")) {
        return negative ? LineKind::DepositTakenVoid : LineKind::DepositTaken;
    }
    if (startsWith(name, "#-")) {
        return negative ? LineKind::DepositReturnedVoid : LineKind::DepositReturned;
    }
    if (startsWith(name, "#")) return LineKind::DepositOther;
    return LineKind::Sale;
}

double ReceiptDocument::quantity(int row) const {
    return readQuantity(lines.cell(row, QuantityColumn));
}

Currency ReceiptDocument::price(int row) const {
    return readPrice(lines.cell(row, PriceColumn));
}

// Returns the first run of digits in the trimmed name: "#+12a3" gives "12". "(kaucja)", or a name
// without digits, gives "".
std::string ReceiptDocument::depositNumber(int row) const {
    const std::string_view name = trimmed(lines.cell(row, NameColumn));
    if (name == "(kaucja)") return {};
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto begin = std::find_if(name.begin(), name.end(), isDigit);
    const auto end = std::find_if_not(begin, name.end(), isDigit);
    return std::string(begin, end);
}

std::string ReceiptDocument::depositQuantityText(int row, const DocumentSettings& settings) const {
    // With depositCalculation 1 every deposit is sent as quantity "1". Otherwise one leading sign
    // is removed, so "-2" is sent as "2".
    if (settings.depositCalculation == 1) return "1";
    std::string_view text = trimmed(lines.cell(row, QuantityColumn));
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    return std::string(text);
}

// Counts sale lines from row 1 up to the first non-sale line: sale, sale, deposit, sale gives 2.
int ReceiptDocument::leadingSaleLines() const {
    int count = 0;
    for (int row = 1; row < lines.lineEnd() && lineKind(row) == LineKind::Sale; ++row)
        ++count;
    return count;
}

Currency ReceiptDocument::globalDiscount() const {
    // An unreadable discount counts as no discount.
    return tryReadLocaleAmount(discount).value_or(Currency{});
}

int ReceiptDocument::discountClass() const {
    const Currency g = globalDiscount();
    // 0 means no global discount, 1 a positive one and 2 a negative one.
    return g.isZero() ? 0 : (g > Currency{} ? 1 : 2);
}

std::string ReceiptDocument::paymentAmountText(int row) const {
    const std::string_view text = trimmed(payment(row, AmountColumn));
    return text.empty() ? "0" : std::string(text);
}

bool ReceiptDocument::isPaid(int row) const {
    // A blank amount reads as "0" and so is not paid; only an amount above zero counts.
    const auto amount = tryReadPrice(paymentAmountText(row));
    return amount && *amount > Currency{};
}

Currency ReceiptDocument::salesTotal(const DocumentSettings& settings,
                                     bool withGlobalDiscount) const {
    std::array<Currency, 7> buckets{};
    const int end = lines.lineEnd();
    // Only sale lines with a rate bucket count. Each line's value is discounted by its own cell,
    // rounded and added to its bucket.
    for (int row = 1; row < end; ++row) {
        if (lineKind(row) != LineKind::Sale) continue;
        const auto bucket = vatBucket(lines.cell(row, RateColumn));
        if (!bucket) continue;
        const double q = quantity(row);
        std::optional<Currency> value = lineValue(q, price(row));
        const std::string_view discountCell = trimmed(lines.cell(row, DiscountColumn));
        if (value && !discountCell.empty()) {
            value = discountedLine(*value, q, discountCell, settings.discountCalculation);
        }
        if (!value) continue;  // a failing conversion makes the line's value 0
        buckets[static_cast<std::size_t>(*bucket)] += roundMoney(*value);
    }
    Currency total;
    const Currency g = globalDiscount();
    for (Currency bucket : buckets) {
        // The global discount applies to each bucket's sum, not to single lines, and a failing
        // discount empties the bucket. Every bucket is rounded before the final sum.
        if (withGlobalDiscount && !g.isZero()) {
            bucket =
                applyPercentDiscount(bucket, g, settings.discountCalculation).value_or(Currency{});
        }
        total += roundMoney(bucket);
    }
    return settings.macedonian() ? roundToHalves(total) : total;
}

DepositSums ReceiptDocument::depositSums() const {
    DepositSums sums;
    const int end = lines.lineEnd();
    for (int row = 1; row < end; ++row) {
        const LineKind kind = lineKind(row);
        // Void lines carry a negative quantity, so their value lowers the sums. Taken 2 × 0.50 and
        // returned 1 × 0.50 give taken 1.00, returned 0.50 and balance 0.50.
        if (kind == LineKind::Sale || kind == LineKind::DepositOther) continue;
        const Currency value = lineValue(quantity(row), price(row)).value_or(Currency{});
        if (kind == LineKind::DepositTaken || kind == LineKind::DepositTakenVoid) {
            sums.taken += value;
            sums.balance += value;
        } else {
            sums.returned += value;
            sums.balance -= value;
        }
    }
    return sums;
}

Currency ReceiptDocument::change(const DocumentSettings& settings) const {
    Currency paid;
    // Rows 1 through lastPaymentRow add only amounts that read as positive, and the paid sum is
    // rounded. The amount due is the sales total with the global discount plus the deposit
    // balance. Cash 20.00 against 17.30 due gives 2.70; paying too little gives 0.
    for (int row = 1; row <= lastPaymentRow(); ++row) {
        if (isPaid(row)) paid += readPrice(paymentAmountText(row));
    }
    const Currency due = salesTotal(settings, true) + depositSums().balance;
    const Currency rest = roundMoney(paid) - due;
    return rest < Currency{} ? Currency{} : rest;
}

bool ReceiptDocument::fillCharacterTest() {
    // The test fills only a document whose first line has no name, and returns false otherwise.
    if (!lines.cell(1, NameColumn).empty()) return false;
    constexpr int kFirst = 32, kLast = 255, kPerLine = 20;
    // Codes 32..255 in steps of 20 fill rows 1..12, and row 12 holds only codes 252..255. Each row
    // is a sale of one at price 1 with rate "A". Its bytes are converted from the system code page
    // so that the grid holds UTF-8.
    for (int code = kFirst; code <= kLast; code += kPerLine) {
        std::string bytes;
        for (int c = code; c <= std::min(kLast, code + kPerLine - 1); ++c)
            bytes += static_cast<char>(c);
        const int row = 1 + (code - kFirst) / kPerLine;
        lines.setCell(row, NameColumn, systemToUtf8(bytes));
        lines.setCell(row, QuantityColumn, "1");
        lines.setCell(row, RateColumn, "A");
        lines.setCell(row, PriceColumn, "1");
    }
    return true;
}

std::string ReceiptDocument::recalculate(const DocumentSettings& settings) {
    const Currency total = salesTotal(settings, true) + depositSums().balance;
    // A negative total is shown as "0".
    const std::string text = total >= Currency{} ? moneyText(total) : "0";
    totalText = text + " zł";
    // The amount and name of every payment row are cleared, leaving the currency column, before
    // the whole total goes into the cash row.
    for (int row = 1; row < kPaymentRows; ++row) {
        setPayment(row, AmountColumn, {});
        setPayment(row, PaymentNameColumn, {});
    }
    setPayment(kCashRow, AmountColumn, text);
    return totalText;
}

}  // namespace tarq::documents
