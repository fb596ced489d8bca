#include "tools/tarqfpd/printer_session.h"

#include <array>
#include <stdexcept>

#include "tools/tarqfp/script_runner.h"

namespace tarq::tarqfpd {
namespace {

// Members that commit a document to the fiscal memory.
constexpr std::array<std::string_view, 8> kClosingMembers = {
    "CloseReceipt", "CloseReceiptEx",  "CloseReceiptEx2", "CloseReceiptExIR",
    "InvoiceClose", "LOYCloseReceipt", "PRPCloseReceipt", "PharmacyCloseReceipt"};

bool IsClosing(const Json& request) {
    if (!request.is_object() || request.contains("obj")) return false;
    const auto call = request.find("call");
    if (call == request.end() || !call->is_string()) return false;
    const auto& name = call->get_ref<const std::string&>();
    for (const auto member : kClosingMembers)
        if (name == member) return true;
    return false;
}

bool Succeeded(const Json& result) {
    return result.value("hresult", -1) == 0 && result.value("result", Json()) != Json(false);
}

}  // namespace

PrinterSession::PrinterSession(PrinterConfig config, DocumentJournal& journal, ServiceLog& log,
                               StageObserver observer)
    : config_(std::move(config)),
      journal_(journal),
      log_(log),
      observer_(std::move(observer)),
      control_(TTarqFiscalPrinter::Create()) {}

void PrinterSession::Observe(std::string_view stage) {
    if (observer_) observer_(config_.name, stage);
}

bool PrinterSession::EnsureOpen() {
    if (control_->GetActive()) return true;
    control_->SetPrinterDriver(config_.driver);
    if (!config_.port.empty()) control_->SetPortName(config_.port);
    if (!config_.config.empty()) control_->SetPortConfigString(config_.config);
    return control_->Open();
}

std::optional<int> PrinterSession::ReceiptCountNow() {
    if (!EnsureOpen() || !control_->RefreshPrinterInfo()) return std::nullopt;
    return control_->GetReceiptCount();
}

std::optional<PrinterSession::Outcome> PrinterSession::AskCommitted(int receiptsBefore) {
    const auto count = ReceiptCountNow();
    if (!count) return std::nullopt;
    if (*count == receiptsBefore + 1) return Outcome::Printed;
    if (*count != receiptsBefore) return std::nullopt;  // counted elsewhere meanwhile: cannot tell
    // Not committed. A receipt left open would block the next one and can never be finished by
    // this client, which is told "not printed".
    if (control_->GetReceiptIsOpen() && !control_->AbortReceipt()) return std::nullopt;
    return Outcome::NotPrinted;
}

Reply PrinterSession::Answer(const std::string& id, const JournalEntry& entry, bool replayed) {
    return {200, Json{{"document", id},
                      {"outcome", entry.outcome},
                      {"replayed", replayed},
                      {"results", entry.results.is_null() ? Json::array() : entry.results}}};
}

Reply PrinterSession::Unknown(const std::string& id) {
    log_.Write(config_.name + " document " + Json(id).dump() +
               ": outcome unknown, the printer cannot tell yet");
    return {503, Json{{"error",
                       "The printer did not say whether the document was printed; retry with the "
                       "same document id."},
                      {"document", id}}};
}

Reply PrinterSession::RunDocument(const Json& requests, const std::string& id) {
    if (!id.empty()) {
        if (auto known = journal_.find(config_.name, id)) {
            if (known->state == "done") {
                log_.Write(config_.name + " document " + Json(id).dump() + ": retry answered \"" +
                           known->outcome + "\" from the journal");
                return Answer(id, *known, true);
            }
            // Closed, but the outcome never came back: the printer tells.
            const auto outcome = AskCommitted(known->receiptsBefore);
            if (!outcome) return Unknown(id);
            JournalEntry done{"done", *outcome == Outcome::Printed ? "printed" : "not printed", -1,
                              Json::array()};
            journal_.append(config_.name, id, done);
            log_.Write(config_.name + " document " + Json(id).dump() + ": \"" + done.outcome +
                       "\" after the printer was asked");
            return Answer(id, done, true);
        }
    }

    EnsureOpen();  // a printer that is not there answers each request with its error
    tarqfp::ScriptRunner runner(control_);
    Json results = Json::array();
    std::optional<Outcome> outcome;
    int failures = 0;
    for (const Json& request : requests) {
        if (id.empty() || outcome || !IsClosing(request)) {
            results.push_back(runner.RunRequest(request));
            failures += !Succeeded(results.back());
            continue;
        }
        const auto before = ReceiptCountNow();
        if (!before) {
            // Without the count the outcome of a lost reply could not be told: do not close.
            results.push_back(Json{{"hresult", 0x80004005},
                                   {"error",
                                    "The printer did not report its receipt count; the "
                                    "document was not closed."},
                                   {"source", "tarqfpd"}});
            ++failures;
            outcome = Outcome::NotPrinted;
            if (control_->GetReceiptIsOpen()) control_->AbortReceipt();
            continue;
        }
        journal_.append(config_.name, id, JournalEntry{"closing", "", *before, Json()});
        Observe("closing");
        results.push_back(runner.RunRequest(request));
        if (Succeeded(results.back())) {
            outcome = Outcome::Printed;
            continue;
        }
        ++failures;
        Observe("asking");
        outcome = AskCommitted(*before);
        if (!outcome) return Unknown(id);
    }

    std::string outcomeText = failures ? "failed" : "completed";
    if (outcome) outcomeText = *outcome == Outcome::Printed ? "printed" : "not printed";
    log_.Write(config_.name + " document " + (id.empty() ? "(no id)" : Json(id).dump()) + ": " +
               std::to_string(results.size()) + " requests, " + std::to_string(failures) +
               " failed, " + outcomeText);
    if (id.empty()) return {200, results};
    JournalEntry done{"done", outcomeText, -1, results};
    journal_.append(config_.name, id, done);
    return Answer(id, done, false);
}

Reply PrinterSession::Status() {
    tarqfp::ScriptRunner runner(control_);
    const bool open = EnsureOpen();
    const Json refresh = runner.RunRequest(Json{{"call", "RefreshPrinterInfo"}});
    if (!open || !Succeeded(refresh))
        return {503,
                Json{{"error", "The printer does not answer: " + control_->GetLastErrorMessage()},
                     {"printer", config_.name}}};
    Json body{{"printer", config_.name}, {"driver", config_.driver}};
    for (const char* member : {"PrnStatus", "ReceiptIsOpen", "ReceiptCount", "LastReceiptOK",
                               "PrinterIsFiscal", "PrnStatusMessage"})
        body[member] = runner.RunRequest(Json{{"get", member}}).value("value", Json());
    return {200, body};
}

}  // namespace tarq::tarqfpd
