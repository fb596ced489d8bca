#include "tools/tarqfpd/printer_session.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "comm/config_string.h"
#include "tools/json_face/script_runner.h"

using tarq::comm::configValue;
using tarq::comm::kHubPortName;

namespace tarq::tarqfpd {
namespace {

// Members that commit a document to the fiscal memory; looked up in the control's member table
// once, and requests are matched by the dispatch id their member name resolves to there. The
// receipt's closes also end a plain receipt.
constexpr std::array<std::string_view, 4> kReceiptClosingMembers = {
    "CloseReceipt", "CloseReceiptEx", "CloseReceiptEx2", "CloseReceiptExIR"};
constexpr std::array<std::string_view, 4> kOtherClosingMembers = {
    "InvoiceClose", "LOYCloseReceipt", "PRPCloseReceipt", "PharmacyCloseReceipt"};

// Members that build a plain receipt before its close; none of them moves the receipt count.
constexpr std::array<std::string_view, 6> kReceiptBuildingMembers = {
    "OpenReceipt",   "OpenReceiptEx",  "ReceiptItem",
    "ReceiptItemEx", "ReceiptItemEx2", "SetReceiptDiscount"};

// Whether other programs may print on the printer's line too (a channel of the hub daemon):
// then no count the service remembers can stand for the printer's.
bool SharedLine(const PrinterConfig& config) {
    return configValue(config.config, "PortName").value_or(config.port) == kHubPortName;
}

// The control's text for its last error; the codes it has no text of its own for are named here.
std::string LastErrorText(TTarqFiscalPrinter& control) {
    switch (control.GetLastError()) {
        case ofpePortNotOpen:
            return "The port is not open";
        case ofpeInvalidCRC:
            return "A reply from the printer failed its checksum";
        case ofpeUnknownRecordType:
            return "The printer sent a record of a kind not known";
        default:
            return control.GetLastErrorMessage();
    }
}

}  // namespace

PrinterSession::PrinterSession(PrinterConfig config, DocumentJournal& journal, ServiceLog& log,
                               StageObserver observer)
    : config_(std::move(config)),
      journal_(journal),
      log_(log),
      observer_(std::move(observer)),
      control_(TTarqFiscalPrinter::Create()) {
    const InterfaceInfo& table = control_->interfaceInfo();
    const auto lookUp = [&table](std::string_view member) {
        const auto id = table.dispIdOf(member);
        if (!id) throw std::logic_error("the control has no member " + std::string(member));
        return *id;
    };
    for (const auto member : kReceiptClosingMembers) {
        closing_.insert(lookUp(member));
        plainReceipt_.insert(lookUp(member));
    }
    for (const auto member : kOtherClosingMembers)
        closing_.insert(lookUp(member));
    for (const auto member : kReceiptBuildingMembers)
        plainReceipt_.insert(lookUp(member));
    gauges_.unresolved = static_cast<long>(journal_.unfinished(config_.name).size());
}

std::string PrinterSession::Digest(const Json& requests) {
    // FNV-1a over the list as written without spaces: the same requests give the same digest
    // whatever the spacing of the body they came in.
    std::uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : requests.dump(-1, ' ', false, Json::error_handler_t::replace)) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool PrinterSession::IsClosing(const Json& request) const {
    if (!request.is_object() || request.contains("obj")) return false;
    for (const char* key : {"call", "get"}) {
        const auto name = request.find(key);
        if (name == request.end() || !name->is_string()) continue;
        const auto id = control_->interfaceInfo().dispIdOf(name->get_ref<const std::string&>());
        if (id && closing_.count(*id)) return true;
    }
    return false;
}

PrinterSession::Shape PrinterSession::ShapeOf(const Json& requests) const {
    Shape shape;
    shape.plainReceipt = !requests.empty();
    std::size_t i = 0;
    for (const Json& request : requests) {
        const bool closing = IsClosing(request);
        shape.closing.push_back(closing);
        // A plain receipt: its one close comes last, and every request calls a member that
        // builds or closes a receipt.
        if (closing != (++i == requests.size()) || !request.is_object() ||
            request.contains("obj")) {
            shape.plainReceipt = false;
            continue;
        }
        const auto call = request.find("call");
        const auto id =
            call != request.end() && call->is_string()
                ? control_->interfaceInfo().dispIdOf(call->get_ref<const std::string&>())
                : std::nullopt;
        if (!id || !plainReceipt_.count(*id)) shape.plainReceipt = false;
    }
    return shape;
}

void PrinterSession::Observe(std::string_view stage) {
    if (observer_) observer_(config_.name, stage);
}

bool PrinterSession::EnsureOpen() {
    if (control_->GetActive()) return true;
    receiptsNow_.reset();
    control_->SetPrinterDriver(config_.driver);
    if (!config_.port.empty()) control_->SetPortName(config_.port);
    if (!config_.config.empty()) control_->SetPortConfigString(config_.config);
    const bool open = control_->Open();
    if (!open) gauges_.up = 0;
    return open;
}

std::string PrinterSession::OpenError() {
    if (!control_->GetActive() || control_->GetLastError() == ofpePortNotOpen)
        return "Port " + config_.port + " of printer " + config_.name +
               " cannot be opened: is the printer connected, and the port free?";
    return "The printer does not answer: " + LastErrorText(*control_);
}

Reply PrinterSession::Answer(const std::string& id, const JournalEntry& entry, bool replayed) {
    Json body{{"document", id},
              {"outcome", entry.outcome},
              {"replayed", replayed},
              {"results", entry.results.is_null() ? Json::array() : entry.results}};
    if (!entry.note.empty()) body["error"] = entry.note;
    return {200, body};
}

Reply PrinterSession::NotPrinted(const std::string& id, const std::string& why) {
    log_.Write(config_.name + " document " + Json(id).dump() + ": not printed, " + why);
    ++gauges_.notPrinted;
    JournalEntry entry;
    entry.state = "done";
    entry.outcome = "not printed";
    entry.note = why;
    return Answer(id, entry, false);
}

Reply PrinterSession::Unknown(const std::string& id) {
    log_.Write(config_.name + " document " + Json(id).dump() +
               ": outcome unknown, the printer cannot tell yet");
    gauges_.unresolved = static_cast<long>(journal_.unfinished(config_.name).size());
    return {503,
            Json{{"error",
                  "The printer did not say whether the document was printed; retry with the "
                  "same document id. Nothing else is printed on it until it tells."},
                 {"document", id}},
            5};
}

void PrinterSession::Record(const std::string& id, const JournalEntry& done) {
    journal_.append(config_.name, id, done, false);
    if (done.outcome == "printed") ++gauges_.printed;
    if (done.outcome == "not printed") ++gauges_.notPrinted;
}

std::optional<JournalEntry> PrinterSession::SettleEntry(const JournalEntry& begun) {
    if (!EnsureOpen() || !control_->RefreshPrinterInfo()) return std::nullopt;
    gauges_.up = 1;
    const int count = control_->GetReceiptCount();
    const bool open = control_->GetReceiptIsOpen();
    JournalEntry done = begun;
    done.state = "done";
    done.results = Json::array();
    if (!begun.closes) {
        // Nothing of it commits a document: it may simply run again.
        done.outcome = "not printed";
        done.note = "The list was interrupted; it may be sent again.";
        return done;
    }
    if (count == begun.receiptsBefore + 1) {
        done.outcome = "printed";
        return done;
    }
    if (count == begun.receiptsBefore) {
        done.outcome = "not printed";
        done.note = "The printer did not count the receipt.";
        if (open && !begun.openBefore) {
            // The receipt this document opened can never be finished by its client, who is told
            // "not printed" and may send it again.
            if (!control_->AbortReceipt()) return std::nullopt;
            done.note =
                "The printer did not count the receipt; the service cancelled the "
                "receipt it had left open.";
        }
        gauges_.receiptOpen = control_->GetReceiptIsOpen();
        return done;
    }
    // Counted more than once since: something outside the service printed on this printer.
    done.outcome = "unknown";
    done.note = "The printer counted " + std::to_string(count - begun.receiptsBefore) +
                " receipts since this document began; check the paper roll.";
    return done;
}

bool PrinterSession::Settle() {
    for (const std::string& id : journal_.unfinished(config_.name)) {
        receiptsNow_.reset();
        const auto begun = journal_.find(config_.name, id);
        if (!begun) continue;
        Observe("settling");
        const auto done = SettleEntry(*begun);
        if (!done) {
            gauges_.unresolved = static_cast<long>(journal_.unfinished(config_.name).size());
            return false;
        }
        Record(id, *done);
        log_.Write(config_.name + " document " + Json(id).dump() + ": settled as \"" +
                   done->outcome + "\"" + (done->note.empty() ? "" : ", " + done->note));
    }
    gauges_.unresolved = 0;
    return true;
}

Reply PrinterSession::RunDocument(const Json& requests, const std::string& id) {
    const std::string digest = id.empty() ? "" : Digest(requests);
    if (!id.empty()) {
        if (auto known = journal_.find(config_.name, id)) {
            if (!known->digest.empty() && known->digest != digest)
                return {409, Json{{"error", "Document " + Json(id).dump() +
                                                " was sent before with other requests; a new "
                                                "document needs a new id."},
                                  {"document", id}}};
            if (known->Final()) {
                log_.Write(config_.name + " document " + Json(id).dump() + ": retry answered \"" +
                           known->outcome + "\" from the journal");
                return Answer(id, *known, true);
            }
        }
    }
    // Whatever is unfinished on this printer is settled before anything else goes to it.
    if (!Settle()) {
        const auto waiting = journal_.unfinished(config_.name);
        if (!id.empty() && !waiting.empty() && waiting.front() == id) return Unknown(id);
        return {503,
                Json{{"error", "Printer " + config_.name + " first has to tell whether document " +
                                   (waiting.empty() ? std::string("?") : waiting.front()) +
                                   " was printed, and does not answer; retry later."}},
                5};
    }
    if (!id.empty()) {
        if (auto known = journal_.find(config_.name, id); known && known->Final())
            return Answer(id, *known, true);
    }

    json_face::ScriptRunner runner(control_);
    Json results = Json::array();
    if (id.empty()) {
        receiptsNow_.reset();  // what a bare list does to the count is not known
        EnsureOpen();          // a printer that is not there answers each request with its error
        int failures = 0;
        for (const Json& request : requests) {
            results.push_back(runner.RunRequest(request));
            failures += !json_face::Succeeded(results.back());
        }
        log_.Write(config_.name + " list of " + std::to_string(results.size()) + " requests, " +
                   std::to_string(failures) + " failed");
        return {200, results};
    }

    if (!EnsureOpen()) return NotPrinted(id, OpenError());
    // Known until this document ends cleanly again (a reopened port forgot it).
    const std::optional<int> receiptsNow = std::exchange(receiptsNow_, std::nullopt);
    JournalEntry begun;
    begun.state = "begun";
    begun.digest = digest;
    if (receiptsNow) {
        // The last document was a plain receipt that printed without a fault, and the port has
        // stayed open since, held by the service alone (not a hub channel): the count is the one
        // it left.
        begun.receiptsBefore = *receiptsNow;
    } else {
        if (!control_->RefreshPrinterInfo())
            return NotPrinted(
                id, "The printer did not report its receipt count: " + LastErrorText(*control_));
        gauges_.up = 1;
        begun.receiptsBefore = control_->GetReceiptCount();
        begun.openBefore = control_->GetReceiptIsOpen();
    }
    const Shape shape = ShapeOf(requests);
    begun.closes =
        std::find(shape.closing.begin(), shape.closing.end(), true) != shape.closing.end();
    // The "begun" line is in the file (a crash of the service finds it) before the first command;
    // its flush to the disk runs beside the document and must be done before the close, which
    // makes the receipt fiscal. Only an OS crash or power loss before that flush can leave an
    // open receipt the journal does not know of, which the operator cancels.
    const std::uint64_t ticket = journal_.appendFlushingLater(config_.name, id, begun);
    bool flushed = false;

    std::optional<Outcome> outcome;
    std::string note;
    int failures = 0;
    std::size_t at = 0;
    for (const Json& request : requests) {
        const bool closing = !outcome && shape.closing[at++];
        if (closing && !flushed) {
            try {
                journal_.waitFlushed(ticket);
                flushed = true;
            } catch (const std::exception& e) {
                // Without the journal on the disk the close is not sent: the receipt left open
                // is cancelled and the document is not printed.
                const auto settled = SettleEntry(begun);
                if (!settled) return Unknown(id);
                outcome =
                    settled->outcome == "not printed" ? Outcome::NotPrinted : Outcome::Unknown;
                note = std::string("The close was not sent: ") + e.what() + ". " + settled->note;
                ++failures;
                break;
            }
        }
        if (closing) Observe("closing");
        results.push_back(runner.RunRequest(request));
        if (json_face::Succeeded(results.back())) {
            if (closing) outcome = Outcome::Printed;
            continue;
        }
        ++failures;
        if (!closing) continue;
        Observe("asking");
        const auto settled = SettleEntry(begun);
        if (!settled) return Unknown(id);
        outcome = settled->outcome == "printed"       ? Outcome::Printed
                  : settled->outcome == "not printed" ? Outcome::NotPrinted
                                                      : Outcome::Unknown;
        note = settled->note;
    }

    JournalEntry done = begun;
    done.state = "done";
    done.results = results;
    done.note = note;
    done.outcome = failures ? "failed" : "completed";
    if (begun.closes) {
        done.outcome = !outcome                          ? "not printed"
                       : *outcome == Outcome::Printed    ? "printed"
                       : *outcome == Outcome::NotPrinted ? "not printed"
                                                         : "unknown";
        if (!outcome) done.note = "The document's closing call did not run.";
    }
    if (done.outcome == "not printed" && done.note.empty())
        done.note = "The printer refused the document; see the results.";
    Record(id, done);
    if (done.outcome == "printed" && !failures && !begun.openBefore && shape.plainReceipt &&
        !SharedLine(config_))
        receiptsNow_ = begun.receiptsBefore + 1;
    gauges_.receiptOpen = control_->GetReceiptIsOpen();
    if (done.outcome == "printed")
        gauges_.paperOut = false;
    else if (failures)
        ReadPaper();
    log_.Write(config_.name + " document " + Json(id).dump() + ": " +
               std::to_string(results.size()) + " requests, " + std::to_string(failures) +
               " failed, " + done.outcome);
    return Answer(id, done, false);
}

bool PrinterSession::ReadPaper() {
    bool online = false, paperOut = false, error = false;
    if (!control_->ReadDLEStatus(online, paperOut, error)) return false;
    gauges_.paperOut = paperOut;
    return paperOut;
}

Reply PrinterSession::Status() {
    if (!EnsureOpen() || !control_->RefreshPrinterInfo()) {
        gauges_.up = 0;
        return {503, Json{{"error", OpenError()}, {"printer", config_.name}}};
    }
    gauges_.up = 1;
    gauges_.receiptOpen = control_->GetReceiptIsOpen();
    using json_face::ToJson;
    Json body{{"printer", config_.name},
              {"driver", config_.driver},
              {"PrnStatus", ToJson(control_->GetPrnStatus())},
              {"ReceiptIsOpen", ToJson(control_->GetReceiptIsOpen())},
              {"ReceiptCount", ToJson(control_->GetReceiptCount())},
              {"LastReceiptOK", ToJson(control_->GetLastReceiptOK())},
              {"PrinterIsFiscal", ToJson(control_->GetPrinterIsFiscal())},
              {"PrnStatusMessage", ToJson(control_->GetPrnStatusMessage())}};
    body["PaperOut"] = ReadPaper();
    body["unresolved"] = journal_.unfinished(config_.name);
    return {200, body};
}

}  // namespace tarq::tarqfpd
