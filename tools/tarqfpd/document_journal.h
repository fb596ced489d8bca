#pragma once
// The append-only journal of client document ids and their outcomes, one JSON line per entry.
// Every entry reaches the disk (fsync) before append() returns, so a "closing" entry is safe
// before the printer is told to close the document. The latest entry of an id wins.
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tarq::tarqfpd {

struct JournalEntry {
    std::string state;        // "closing" or "done"
    std::string outcome;      // for "done": "printed", "not printed", "completed", "failed"
    int receiptsBefore = -1;  // receipt count before the close, for "closing"
    nlohmann::json results;   // the results answered, for "done"
};

class DocumentJournal {
public:
    // Reads what the file holds (a torn last line from a crash is skipped) and opens it for
    // appending. Throws std::runtime_error when it cannot be opened.
    explicit DocumentJournal(std::string path);
    ~DocumentJournal();
    DocumentJournal(const DocumentJournal&) = delete;
    DocumentJournal& operator=(const DocumentJournal&) = delete;

    std::optional<JournalEntry> find(const std::string& printer, const std::string& id) const;
    // Throws std::runtime_error when the entry cannot be made durable.
    void append(const std::string& printer, const std::string& id, const JournalEntry& entry);

private:
    static std::string Key(const std::string& printer, const std::string& id);

    std::string path_;
    int fd_ = -1;
    mutable std::mutex mutex_;
    std::map<std::string, JournalEntry> entries_;
};

// $XDG_DATA_HOME/tarq/tarqfpd-journal.jsonl
std::string DefaultJournalPath();

}  // namespace tarq::tarqfpd
