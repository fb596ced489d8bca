#pragma once
// One configured printer: its control and the documents run on it. Called from the printer's
// own queue thread only, one list at a time.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "driverlib/control/fiscal_printer.h"
#include "tools/tarqfp/json_values.h"
#include "tools/tarqfpd/document_journal.h"
#include "tools/tarqfpd/service_config.h"
#include "tools/tarqfpd/service_log.h"

namespace tarq::tarqfpd {

using tarqfp::Json;

struct Reply {
    int status = 200;
    Json body;
};

// Told of the steps of a closing: "closing" just before the close is sent, "asking" before the
// printer is asked about a close whose reply was lost. Tests place faults there.
using StageObserver = std::function<void(const std::string& printer, std::string_view stage)>;

class PrinterSession {
public:
    PrinterSession(PrinterConfig config, DocumentJournal& journal, ServiceLog& log,
                   StageObserver observer = {});

    const PrinterConfig& Config() const { return config_; }

    // A list of requests; with a document id it is printed at most once.
    Reply RunDocument(const Json& requests, const std::string& id);
    Reply Status();

private:
    enum class Outcome { Printed, NotPrinted };

    bool EnsureOpen();
    std::optional<int> ReceiptCountNow();
    // Whether the close sent after `receiptsBefore` receipts took effect, from what the printer
    // reports now; nothing when it cannot tell.
    std::optional<Outcome> AskCommitted(int receiptsBefore);
    Reply Answer(const std::string& id, const JournalEntry& entry, bool replayed);
    Reply Unknown(const std::string& id);
    void Observe(std::string_view stage);

    PrinterConfig config_;
    DocumentJournal& journal_;
    ServiceLog& log_;
    StageObserver observer_;
    Ref<TTarqFiscalPrinter> control_;
};

}  // namespace tarq::tarqfpd
