#include "service/documents/document_files.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "platform/locale_settings.h"
#include "platform/text.h"
#include "service/documents/document_numbers.h"

namespace tarq::documents {

namespace {

// A cell key is its row immediately followed by its column: "10" row 1 column 0, "123" row 12
// column 3. With at most six columns every key is unambiguous.
std::string cellKey(int row, int column) {
    return std::to_string(row) + std::to_string(column);
}

// A cell without a key reads as this marker, which then stands for an empty cell.
const std::string kMissingCell = "\xA8";

// The file as it was read, once: a document of 300 lines asks for some 2,000 keys, which are
// looked up here in memory. Section and key names are compared without regard to case and the
// first of equal keys wins, as the INI functions do; a file that cannot be read reads as empty.
class FileValues {
public:
    explicit FileValues(const std::string& path) {
        if (auto content = IniFile(path).read()) content_ = std::move(*content);
    }

    std::optional<std::string> find(const std::string& section, const std::string& key) const {
        const Section& s = sectionNamed(section);
        const auto at = s.first.find(folded(key));
        if (at == s.first.end()) return std::nullopt;
        return s.values[at->second].second;
    }
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue = {}) const {
        return find(section, key).value_or(defaultValue);
    }
    long readInteger(const std::string& section, const std::string& key, long defaultValue) const {
        const auto text = find(section, key);
        return text ? parseIniInteger(*text).value_or(defaultValue) : defaultValue;
    }
    bool readBool(const std::string& section, const std::string& key, bool defaultValue) const {
        return readInteger(section, key, defaultValue ? 1 : 0) != 0;
    }
    // The section's values in file order, each key once.
    std::vector<std::string> uniqueValues(const std::string& section) const {
        const Section& s = sectionNamed(section);
        std::vector<std::string> out;
        for (const std::size_t index : s.order)
            out.push_back(s.values[index].second);
        return out;
    }

private:
    struct Section {
        std::vector<std::pair<std::string, std::string>> values;
        std::unordered_map<std::string, std::size_t> first;  // folded key -> its first value
        std::vector<std::size_t> order;                       // the first values in file order
    };
    // Keys of document files are ASCII.
    static std::string folded(std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    }
    const Section& sectionNamed(const std::string& name) const {
        const std::string key = folded(name);
        auto at = sections_.find(key);
        if (at != sections_.end()) return at->second;
        Section s;
        s.values = content_.values(name);
        for (std::size_t i = 0; i < s.values.size(); ++i)
            if (s.first.emplace(folded(s.values[i].first), i).second) s.order.push_back(i);
        return sections_.emplace(key, std::move(s)).first->second;
    }

    IniContent content_;
    mutable std::unordered_map<std::string, Section> sections_;
};

std::string readText(const FileValues& ini, const std::string& section, const std::string& key,
                     const std::string& defaultValue = {}) {
    const auto value = ini.find(section, key);
    return value ? systemToUtf8(*value) : defaultValue;
}

// A section as it is written: keys and UTF-8 values in file order.
using SectionKeys = std::vector<std::pair<std::string, std::string>>;

std::string flag(bool value) {
    return value ? "1" : "0";
}

long readIndex(const FileValues& ini, const std::string& section, const std::string& key,
               long defaultValue, long count) {
    const long value = ini.readInteger(section, key, defaultValue);
    return value >= 0 && value < count ? value : defaultValue;
}

void readFooter(const FileValues& ini, std::vector<std::string>& footer) {
    for (const auto& value : ini.uniqueValues("Extra lines"))
        footer.push_back(systemToUtf8(value));
}

SectionKeys footerKeys(const std::vector<std::string>& footer) {
    SectionKeys keys;
    for (std::size_t i = 0; i < footer.size(); ++i)
        keys.emplace_back(std::to_string(i), footer[i]);
    return keys;
}

void readGrid(const FileValues& ini, const std::string& section, LineGrid& grid) {
    for (int row = 1; row < LineGrid::kRows; ++row) {
        for (int column = 0; column < grid.columns(); ++column) {
            const std::string value = ini.readString(section, cellKey(row, column), kMissingCell);
            grid.setCell(row, column, value == kMissingCell ? std::string() : systemToUtf8(value));
        }
    }
}

SectionKeys gridKeys(const LineGrid& grid) {
    SectionKeys keys;
    const int end = grid.lineEnd();
    for (int row = 1; row < end; ++row) {
        for (int column = 0; column < grid.columns(); ++column) {
            keys.emplace_back(cellKey(row, column), grid.cell(row, column));
        }
    }
    return keys;
}

// The payment rows 2 to 6 in the file: name key, amount key, currency key.
struct PaymentKeys {
    int row;
    const char* name;
    const char* amount;
    const char* currency;
};
constexpr std::array<PaymentKeys, 5> kPaymentKeys = {{
    {2, "CardName", "Card", "CardCurrency"},
    {3, "ChequeName", "Cheque", "ChequeCurrency"},
    {4, "VoucherName", "Voucher", "VoucherCurrency"},
    {5, "OtherName", "Other", "OtherCurrency"},
    {6, "CreditName", "Credit", "CreditCurrency"},
}};

// The document is written into the file's content in memory, which then replaces the file in
// one atomic write: a failure halfway leaves the old file whole, and keys of other sections
// survive. Sections the document rewrites are erased and written whole at the end (where writing
// them key by key would put them too).
class WorkingCopy {
public:
    explicit WorkingCopy(std::string path) : path_(std::move(path)) {
        if (::access(path_.c_str(), F_OK) == 0) {
            auto content = IniFile(path_).read();
            // A file that is there but cannot be read is not replaced by one without its keys.
            if (!content) throw std::runtime_error("cannot read \"" + path_ + "\"");
            content_ = std::move(*content);
        }
    }

    IniContent& ini() { return content_; }

    void replaceSection(const std::string& section, const SectionKeys& keys) {
        content_.eraseSection(section);
        pending_ += "[" + section + "]\r\n";
        for (const auto& [key, value] : keys) {
            const std::string bytes = utf8ToSystem(value);
            if (bytes.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
                throw std::invalid_argument("a line break cannot be stored in \"" + section +
                                            "\" " + key + ": \"" + value + "\"");
            }
            pending_ += key + "=" + storedForm(bytes) + "\r\n";
        }
        pending_ += "\r\n";
    }

    void commit() {
        std::string text;
        for (const auto& line : content_.lines())
            text += line + "\r\n";
        // Sections are set apart by a blank line, as the INI writer does.
        if (!text.empty() && !pending_.empty() && !text.ends_with("\n\r\n")) text += "\r\n";
        replaceFileAtomically(path_, text + pending_);
    }

private:
    // Blanks at either end of a value, or quotes around all of it, are taken off when it is
    // read: such a value is written inside quotes, which reading takes off instead.
    static std::string storedForm(const std::string& bytes) {
        if (bytes.empty()) return bytes;
        const char first = bytes.front(), last = bytes.back();
        const auto blank = [](char c) { return kSpacesAndTabs.find(c) != std::string_view::npos; };
        const bool quoted = bytes.size() >= 2 && (first == '"' || first == '\'') && last == first;
        return blank(first) || blank(last) || quoted ? "\"" + bytes + "\"" : bytes;
    }

    std::string path_;
    IniContent content_;
    std::string pending_;
};

// A saved date in the form the file was written in, whichever locale reads it: a year of three
// or four digits first is year-month-day; with slashes month/day/year, the C locale's form,
// unless the first number can only be a day or the reading locale writes the day first with
// slashes itself; with dots or dashes day.month.year. A two-digit year is 1950 to 2049.
std::optional<DateTime> parseSavedDate(const std::string& text) {
    std::array<int, 3> numbers{};
    std::array<int, 3> digits{};
    char separator = 0;
    std::size_t i = 0;
    for (std::size_t field = 0; field < 3; ++field) {
        while (i < text.size() && (text[i] < '0' || text[i] > '9')) {
            if (field == 1 && separator == 0) separator = text[i];
            ++i;
        }
        if (i == text.size()) return std::nullopt;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits[field] < 4) {
            numbers[field] = numbers[field] * 10 + (text[i++] - '0');
            ++digits[field];
        }
    }
    const std::string& reader = localeSettings().shortDateFormat;
    const bool readerDayFirst = reader.find('/') != std::string::npos &&
                                reader.find_first_of("dD") < reader.find_first_of("mM");
    DateTime date;
    if (digits[0] > 2) {
        date = DateTime{numbers[0], numbers[1], numbers[2]};
    } else if (separator == '/' && numbers[0] <= 12 && !readerDayFirst) {
        date = DateTime{numbers[2], numbers[0], numbers[1]};
        if (digits[2] <= 2) date.year += date.year < 50 ? 2000 : 1900;
    } else {
        date = DateTime{numbers[2], numbers[1], numbers[0]};
        if (digits[2] <= 2) date.year += date.year < 50 ? 2000 : 1900;
    }
    if (!isValidDate(date.year, date.month, date.day)) return std::nullopt;
    return date;
}

void readReceipt(const FileValues& ini, ReceiptDocument& document, DocumentSettings& settings) {
    using R = ReceiptDocument;
    document.receiptType = ini.readBool("Type", "ONLINE", true) ? 0 : 1;
    if (ini.readBool("Type", "RETURN", false)) document.receiptType += 2;
    const long version = ini.readInteger("Type", "PRINTERVERSION", settings.printerVersion);
    if (version == 0 || version == 1) settings.printerVersion = static_cast<int>(version);

    readFooter(ini, document.footer);
    readGrid(ini, "Bill lines", document.lines);

    document.discount = readText(ini, "Ending", "Bonus", "0");
    document.recalculate(settings);
    document.setPayment(R::kCashRow, R::AmountColumn, readText(ini, "Ending", "Cash", "0"));
    for (const auto& keys : kPaymentKeys) {
        document.setPayment(keys.row, R::PaymentNameColumn, readText(ini, "Ending", keys.name));
        document.setPayment(keys.row, R::AmountColumn, readText(ini, "Ending", keys.amount, "0"));
    }
    document.cashier = readText(ini, "Ending", "Cashier", "00A");
    document.copies = readText(ini, "Ending", "CopyCount", "1");
    document.shortSummary = ini.readBool("Ending", "ShortEnd", true);
    document.endType = static_cast<int>(
        readIndex(ini, "Ending", "EndType", 0, static_cast<long>(R::endTypes().size())));
    document.closingVariant = static_cast<int>(readIndex(
        ini, "Ending", "CloseEx2", 0, static_cast<long>(document.closingVariants().size())));
    if (settings.macedonian()) {
        document.setPayment(R::kForeignCashRow, R::AmountColumn, readText(ini, "Ending", "Cash2"));
        for (const auto& keys : kPaymentKeys) {
            document.setPayment(keys.row, R::CurrencyColumn,
                                readText(ini, "Ending", keys.currency));
        }
    }
}

void writeReceipt(WorkingCopy& copy, const ReceiptDocument& document,
                  const DocumentSettings& settings, const SectionKeys& invoiceKeys = {}) {
    using R = ReceiptDocument;
    IniContent& ini = copy.ini();
    ini.writeString("Type", "ONLINE", flag(document.receiptType % 2 == 0));
    ini.writeString("Type", "RETURN", flag(document.receiptType == 2 || document.receiptType == 3));
    ini.writeString("Type", "PRINTERVERSION", std::to_string(settings.printerVersion));

    copy.replaceSection("Extra lines", footerKeys(document.footer));
    copy.replaceSection("Bill lines", gridKeys(document.lines));

    // Rows the layout does not have are written empty.
    const auto cell = [&document](int row, int column) {
        return row <= document.lastPaymentRow() ? document.payment(row, column) : std::string();
    };
    SectionKeys ending = {{"Cash", cell(R::kCashRow, R::AmountColumn)}};
    for (const auto& keys : kPaymentKeys) {
        ending.emplace_back(keys.name, cell(keys.row, R::PaymentNameColumn));
        ending.emplace_back(keys.amount, cell(keys.row, R::AmountColumn));
    }
    ending.insert(ending.end(), {{"Bonus", document.discount},
                                 {"Cashier", document.cashier},
                                 {"CopyCount", document.copies},
                                 {"ShortEnd", flag(document.shortSummary)},
                                 {"EndType", std::to_string(document.endType)},
                                 {"CloseEx2", std::to_string(document.closingVariant)}});
    if (settings.macedonian()) {
        ending.emplace_back("Cash2", cell(R::kForeignCashRow, R::AmountColumn));
        for (const auto& keys : kPaymentKeys) {
            ending.emplace_back(keys.currency, cell(keys.row, R::CurrencyColumn));
        }
    }
    ending.insert(ending.end(), invoiceKeys.begin(), invoiceKeys.end());
    copy.replaceSection("Ending", ending);
}

// The invoice's keys in "Ending", in the order they are written.
struct InvoiceTextKey {
    const char* key;
    std::string InvoiceFields::*field;
};
constexpr std::array<InvoiceTextKey, 10> kInvoiceTexts = {{
    {"InvoiceNumberEd", &InvoiceFields::number},
    {"InvoiceCopyCountEd", &InvoiceFields::additionalCopies},
    {"NIPEd", &InvoiceFields::nip},
    {"PaymentTypeEd", &InvoiceFields::paymentForm},
    {"InvoiceReceiverEd", &InvoiceFields::receiver},
    {"InvoiceSetUpEd", &InvoiceFields::issuer},
    {"InvoiceSystemNoEd", &InvoiceFields::systemNumber},
    {"PayInEd", &InvoiceFields::paid},
    {"BuyerEd", &InvoiceFields::buyer},
    {"SellerEd", &InvoiceFields::seller},
}};
struct InvoiceIndexKey {
    const char* key;
    int InvoiceFields::*field;
    long count;
};
constexpr std::array<InvoiceIndexKey, 3> kInvoiceIndexes = {{
    {"BuyerOptCB", &InvoiceFields::buyerOption, 3},
    {"SellerOptCB", &InvoiceFields::sellerOption, 3},
    {"InvoiceDescriptionCB", &InvoiceFields::description, 3},
}};
struct InvoiceFlagKey {
    const char* key;
    bool InvoiceFields::*field;
};
constexpr std::array<InvoiceFlagKey, 5> kInvoiceFlags = {{
    {"InvoiceSignChb", &InvoiceFields::signaturePlace},
    {"MarginChb", &InvoiceFields::margin},
    {"TrExitShortEndCB", &InvoiceFields::shortSummary},
    {"SkipDescriptionChb", &InvoiceFields::skipDescription},
    {"SkipCurrenctRecordChb", &InvoiceFields::skipAmountsBlock},
}};

template <class Document, class Read>
Document loadWith(const std::string& path, Document document, Read read) {
    try {
        read(FileValues(path), document);
    } catch (const std::exception&) {
        // What was read stays; a file that cannot be read further gives the rest as defaults.
    }
    return document;
}

template <class Write>
void saveWith(const std::string& path, Write write) {
    WorkingCopy copy(path);
    write(copy);
    copy.commit();
}

}  // namespace

ReceiptDocument loadReceiptFile(const std::string& path, int layoutVersion,
                                DocumentSettings& settings) {
    ReceiptDocument document =
        loadWith(path, ReceiptDocument(layoutVersion),
                 [&](const FileValues& ini, auto& d) { readReceipt(ini, d, settings); });
    document.fileName = path;
    return document;
}

void saveReceiptFile(const ReceiptDocument& document, const DocumentSettings& settings,
                     const std::string& path) {
    saveWith(path, [&](WorkingCopy& copy) { writeReceipt(copy, document, settings); });
}

PharmacyDocument loadPharmacyFile(const std::string& path) {
    PharmacyDocument document =
        loadWith(path, PharmacyDocument(), [](const FileValues& ini, PharmacyDocument& d) {
            d.online = ini.readBool("Type", "ONLINE", true);
            readFooter(ini, d.footer);
            readGrid(ini, "Receipt lines", d.lines);
            d.recalculate();
            // A stored payment wins over the recalculated one; a missing one gives "0".
            d.payment = readText(ini, "Ending", "Cash", "0");
            d.cashier = readText(ini, "Ending", "Cashier", "00A");
            d.copies = readText(ini, "Ending", "CopyCount", "1");
        });
    document.fileName = path;
    return document;
}

void savePharmacyFile(const PharmacyDocument& document, const std::string& path) {
    saveWith(path, [&](WorkingCopy& copy) {
        copy.ini().writeString("Type", "ONLINE", flag(document.online));
        copy.replaceSection("Extra lines", footerKeys(document.footer));
        copy.replaceSection("Receipt lines", gridKeys(document.lines));
        copy.replaceSection("Ending", {{"Cash", document.payment},
                                       {"Cashier", document.cashier},
                                       {"CopyCount", document.copies}});
    });
}

InvoiceDocument loadInvoiceFile(const std::string& path, int layoutVersion,
                                DocumentSettings& settings, DateTime today) {
    InvoiceDocument document = loadWith(
        path, InvoiceDocument(layoutVersion, today), [&](const FileValues& ini, InvoiceDocument& d) {
            readReceipt(ini, d.receipt, settings);
            for (const auto& [key, field] : kInvoiceTexts) {
                d.invoice.*field = readText(ini, "Ending", key);
            }
            for (const auto& [key, field, count] : kInvoiceIndexes) {
                d.invoice.*field = static_cast<int>(readIndex(ini, "Ending", key, 0, count));
            }
            d.invoice.paymentDate = DateTime{today.year, today.month, today.day};
            if (const auto date = parseSavedDate(ini.readString("Ending", "PaidDateEd"))) {
                d.invoice.paymentDate = *date;
            }
            for (const auto& [key, field] : kInvoiceFlags) {
                d.invoice.*field = ini.readBool("Ending", key, false);
            }
        });
    document.receipt.fileName = path;
    return document;
}

void saveInvoiceFile(const InvoiceDocument& document, const DocumentSettings& settings,
                     const std::string& path) {
    const InvoiceFields& fields = document.invoice;
    SectionKeys keys;
    for (const auto& [key, field] : kInvoiceTexts)
        keys.emplace_back(key, fields.*field);
    for (const auto& [key, field, count] : kInvoiceIndexes)
        keys.emplace_back(key, std::to_string(fields.*field));
    keys.emplace_back("PaidDateEd",
                      formatDateTime(localeSettings().shortDateFormat, fields.paymentDate));
    for (const auto& [key, field] : kInvoiceFlags)
        keys.emplace_back(key, flag(fields.*field));
    saveWith(path,
             [&](WorkingCopy& copy) { writeReceipt(copy, document.receipt, settings, keys); });
}

std::string captionFor(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

}  // namespace tarq::documents
