#pragma once
// What the virtual printer remembers, one part per feature so that a model adding a feature
// (a PLU database, loyalty, an electronic copy) adds its own part instead of growing another's.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/currency.h"
#include "tools/fpsim/brenor_state.h"
#include "tools/fpsim/receipt.h"

namespace tarq::fpsim {

struct TaxRate {
    enum class Kind { Unused, Exempt, Percent };
    Kind kind = Kind::Unused;
    Currency percent;

    // As the full status reports it: the percentage, 100 for exempt, 101 for unused.
    std::string statusText() const;
    // As the paper roll shows it: "23%", "zw.", or empty for unused.
    std::string rollText() const;
};

// What the host programs before selling: the header and the tax rates.
struct Programming {
    std::string header;  // printer code page, lines ended by CR
    std::vector<TaxRate> rates;
    std::string graphicHeader;  // the picture printed above the header; empty: none
    std::string graphicBlocks;  // the blocks of a picture on its way
};

// The receipt in progress and the outcome of the last one.
struct ReceiptState {
    std::optional<Receipt> open;
    bool isReturn = false;  // the open receipt is a return
    bool lastOk = true;
    int number = 0;  // running number printed on each receipt
};

// Sale registers and the cash drawer.
struct Totals {
    std::vector<Currency> daily;  // per rate, cleared by the daily report
    int dailyReceipts = 0;
    std::vector<Currency> dailyReturns;  // per rate, on models with return receipts
    std::vector<Currency> shift;         // per rate, cleared by the shift report
    int shiftReceipts = 0;
    Currency cash;

    explicit Totals(std::size_t rateCount = 0)
        : daily(rateCount), dailyReturns(rateCount), shift(rateCount) {}
    bool salesZero() const;
};

struct FiscalRecord {
    DateTime date;
    std::vector<Currency> totals;  // per rate
    int receipts = 0;
};

// Fiscal mode and the records the daily reports write.
struct FiscalMemory {
    bool fiscalised = false;
    std::string uniqueNumber;
    std::vector<FiscalRecord> records;
    std::size_t serviceReadCursor = 0;  // next record the service program's reading gets

    const DateTime* lastRecordDate() const {
        return records.empty() ? nullptr : &records.back().date;
    }
};

// How the last command ended and what the operator display shows.
struct CommandStatus {
    int errorMode = 0;
    int lastError = 0;    // native error of the last command
    std::string display;  // operator display, printer code page
};

// Who is logged in at the cash desk, on models with cashier log-in.
struct CashierLogin {
    std::string cashier;  // printer code page
    std::string cashDesk;
};

// What an open receipt holds besides its lines on models with payment forms and deposits.
struct Transaction {
    Currency cash;             // payments sent ahead of the close: in cash
    Currency otherForms;       // and in the other forms
    bool paymentSent = false;  // no more items once a payment form is in
    Currency depositsTaken;    // deposits the customer pays for
    Currency depositsReturned;
};

// Receipts cancelled since the last daily report, which the report's record keeps.
struct Cancellations {
    int receipts = 0;
    Currency total;
};

// The non-fiscal printout being printed, by its printout number.
struct NonFiscalPrintout {
    std::optional<int> open;
};

// Fiscal memory as the models that read it back keep it: every record in the order written.
struct MemoryRecord {
    enum class Kind { DailyReport, TaxRateChange };
    Kind kind = Kind::DailyReport;
    DateTime written;
    std::size_t daily = 0;        // the daily report's index in FiscalMemory::records
    Cancellations cancellations;  // daily report
    std::vector<TaxRate> rates;   // tax-rate change
};

struct FiscalMemoryLog {
    std::vector<MemoryRecord> records;
    std::size_t cursor = 0;  // the record the next reading returns
};

// The pharmacy printer's receipt kind and the medicines valued since the list was last cleared.
struct Pharmacy {
    bool receipt = false;             // the open receipt is a pharmacy receipt
    std::vector<std::string> valued;  // printer code page
};

// Exchange rates programmed for the currencies the printer takes, by name (printer code page),
// and the cash taken in them, counted in their own units.
struct ExchangeRates {
    std::map<std::string, Currency> rates;
    Currency cash;
};

// The electronic copy: a folder of text files standing for the memory card, read back by packets.
struct ElectronicCopy {
    std::filesystem::path folder;   // empty: no card
    std::filesystem::path reading;  // file being read; empty when no read is going on
    std::uintmax_t offset = 0;      // next byte of it to send
    int packet = 0;                 // index of the next packet
};

// An invoice in progress on the paper roll (invoices do not touch the receipt registers here).
struct InvoiceState {
    bool open = false;
    int lines = 0;
};

struct PluRecord {
    std::string name, name2, name3, tax;  // printer code page
    Currency price;
};

// The article database of the models that keep one, and the cursor of a read in progress.
struct PluDatabase {
    std::map<long long, PluRecord> records;
    long long next = 0;   // next index a read returns from
    long long last = -1;  // last index of the range being read
};

// Euro cash paid in and out, kept apart from the drawer's own currency.
struct EuroDrawer {
    Currency cash;
};

// The commands the printer took on its port, newest last, as its transmission log keeps them
// for the service program.
struct PortLog {
    static constexpr std::size_t kKept = 32;
    struct Entry {
        DateTime at;
        std::string data;
    };
    std::vector<Entry> entries;
};

// The service printer's devices: what the device on each tunnelled channel has written back
// for the host, the modem lines of each port (bit 0 DTR to bit 5 RI) and the printer's working
// parameters as last programmed.
struct ServiceDevices {
    std::map<long long, std::string> waiting;
    std::map<long long, int> modemLines;
    std::vector<std::string> parameters;
};

struct PrinterState {
    explicit PrinterState(std::size_t rateCount = 0) : totals(rateCount) {
        programming.rates.resize(rateCount);
    }

    Programming programming;
    ReceiptState receipt;
    Totals totals;
    FiscalMemory fiscal;
    CommandStatus status;
    CashierLogin login;
    Transaction transaction;
    Cancellations cancellations;
    NonFiscalPrintout nonFiscal;
    FiscalMemoryLog memoryLog;
    Pharmacy pharmacy;
    ExchangeRates exchange;
    LastReceiptMemory lastReceipt;
    AuxPorts aux;
    OptionMemory options;
    NotificationSettings notifications;
    ElectronicCopy ecopy;
    InvoiceState invoice;
    PluDatabase plu;
    EuroDrawer euro;
    PortLog portLog;
    ServiceDevices devices;
};

}  // namespace tarq::fpsim
