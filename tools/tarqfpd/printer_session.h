#pragma once
// One configured printer: its control and the documents run on it. Called by one thread at a
// time: the printer's queue runs one list at a time.
//
// A document with an id is printed at most once. Before anything of it reaches the printer the
// journal records it as begun, with the printer's receipt count, and that line is on the disk
// before the document's close is sent (a failed flush: the close is not sent); once its outcome
// is known, as done. A document whose outcome stayed unknown (the close's reply was lost and the
// printer could not be asked, or the service stopped) keeps its printer: nothing else goes to
// that printer until the printer's state has settled it, so the receipt count it is judged by
// cannot be moved by another sale.
#include <atomic>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "driverlib/control/fiscal_printer.h"
#include "tools/json_face/json_values.h"
#include "tools/tarqfpd/document_journal.h"
#include "tools/tarqfpd/service_config.h"
#include "tools/tarqfpd/service_log.h"

namespace tarq::tarqfpd {

using json_face::Json;

struct Reply {
    int status = 200;
    Json body;
    int retryAfter = 0;  // seconds, for a 503 that will pass
};

// Told of the steps of a document: "closing" just before the close is sent, "asking" before the
// printer is asked about a close whose reply was lost, "settling" before an unfinished document
// is settled. Tests place faults there.
using StageObserver = std::function<void(const std::string& printer, std::string_view stage)>;

// What the service last saw of a printer, for the metrics and the status page; read from any
// thread.
struct PrinterGauges {
    std::atomic<int> up{-1};  // -1: not asked yet
    std::atomic<bool> paperOut{false};
    std::atomic<bool> receiptOpen{false};
    std::atomic<long> printed{0};
    std::atomic<long> notPrinted{0};
    std::atomic<long> unresolved{0};
};

class PrinterSession {
public:
    PrinterSession(PrinterConfig config, DocumentJournal& journal, ServiceLog& log,
                   StageObserver observer = {});

    const PrinterConfig& Config() const { return config_; }
    const PrinterGauges& Gauges() const { return gauges_; }

    // A list of requests; with a document id it is printed at most once.
    Reply RunDocument(const Json& requests, const std::string& id);
    Reply Status();
    // Settles the printer's unfinished documents from its state; false while one stays open.
    bool Settle();

    // The digest a document's requests are recognised by when retried.
    static std::string Digest(const Json& requests);
    // Whether the request calls one of the control's members that commit a document.
    bool IsClosing(const Json& request) const;

private:
    enum class Outcome { Printed, NotPrinted, Unknown };
    // A document's requests, looked up once: which of them commit a document, and whether the
    // list is one receipt built of calls that move the receipt count only by its close, which
    // comes last.
    struct Shape {
        std::vector<bool> closing;
        bool plainReceipt = false;
    };
    Shape ShapeOf(const Json& requests) const;

    bool EnsureOpen();
    // Whether the printer reports being out of paper (false when it cannot tell).
    bool ReadPaper();
    std::string OpenError();
    // Settles one begun document from what the printer reports now; nothing when it cannot be
    // asked. Cancels a receipt the document left open.
    std::optional<JournalEntry> SettleEntry(const JournalEntry& begun);
    Reply Answer(const std::string& id, const JournalEntry& entry, bool replayed);
    Reply NotPrinted(const std::string& id, const std::string& why);
    Reply Unknown(const std::string& id);
    void Record(const std::string& id, const JournalEntry& done);
    void Observe(std::string_view stage);

    PrinterConfig config_;
    DocumentJournal& journal_;
    ServiceLog& log_;
    StageObserver observer_;
    Ref<TTarqFiscalPrinter> control_;
    std::set<DispId> closing_;
    std::set<DispId> plainReceipt_;
    // The receipt count, known without asking the printer after a plain receipt printed cleanly.
    std::optional<int> receiptsNow_;
    PrinterGauges gauges_;
};

}  // namespace tarq::tarqfpd
