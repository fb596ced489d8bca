#pragma once
// The journal of client document ids and their outcomes, one JSON line per entry; the latest
// line of an id wins. A document is "begun" before anything of it reaches the printer and "done"
// once its outcome is known.
//
// The "begun" line is written to the file before the document's first command, so a crash of the
// process (kill -9) still finds it in the page cache; its flush to the disk runs on the journal's
// sync thread beside the document, and the service waits for that flush before the document's
// closing call, the one that makes it fiscal. A document therefore still prints at most once; only
// an OS crash or power loss within those few milliseconds can leave a receipt open on the printer
// that the journal does not know of, which the operator then cancels. A "done" line is written
// without a flush of its own: the next flush (or rewrite) makes it durable together with later
// lines, and until then a crash leaves the "begun" line, which the printer settles as any other
// unfinished document.
//
// Memory holds one small record per id (no results: those are read back from the file when a
// retry asks); outcomes older than the kept time, or beyond the kept count, go when the file is
// rewritten, which happens atomically (a new file renamed over the old) once as many lines were
// added as it held.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tarq::tarqfpd {

struct JournalEntry {
    std::string state;        // "begun" or "done"
    std::string outcome;      // for "done": "printed", "not printed", "unknown", "completed",
                              // "failed"
    std::string digest;       // of the document's requests
    int receiptsBefore = -1;  // receipt count before the document began
    bool closes = false;      // the document holds a closing call
    bool openBefore = false;  // a receipt was already open when it began
    std::string note;         // why not printed, or how it was settled
    nlohmann::json results;   // for "done" (find() only)
    std::int64_t time = 0;    // seconds since 1970 when written

    // An outcome a retry answers without running the document again.
    bool Final() const { return state == "done" && outcome != "not printed"; }
};

struct JournalLimits {
    std::chrono::seconds keep{7 * 24 * 3600};  // outcomes older than this go
    std::size_t keepCount = 10000;             // at most this many outcomes
};

class DocumentJournal {
public:
    // Makes the folder, reads what the file holds (a torn line from a crash is skipped) and opens
    // it for appending. Throws std::runtime_error when it cannot be opened. `warn` hears of
    // rewrites that failed (the journal goes on appending to the old file).
    explicit DocumentJournal(std::string path, JournalLimits limits = {},
                             std::function<void(const std::string&)> warn = {});
    ~DocumentJournal();
    DocumentJournal(const DocumentJournal&) = delete;
    DocumentJournal& operator=(const DocumentJournal&) = delete;

    std::optional<JournalEntry> find(const std::string& printer, const std::string& id) const;
    // Ids of the printer whose latest entry is "begun", oldest first.
    std::vector<std::string> unfinished(const std::string& printer) const;
    // Throws std::runtime_error when the line cannot be written (or, when `durable`, flushed).
    void append(const std::string& printer, const std::string& id, JournalEntry entry,
                bool durable);
    // Writes the line now and hands its flush to the sync thread (started on first use, so after
    // the process has detached); the ticket is for waitFlushed(). Throws like append().
    std::uint64_t appendFlushingLater(const std::string& printer, const std::string& id,
                                      JournalEntry entry);
    // Waits until the line of `ticket` is on the disk; throws std::runtime_error with the reason
    // when its flush failed.
    void waitFlushed(std::uint64_t ticket);
    // How the file is flushed (fdatasync unless a test puts a failing one in its place); false
    // with errno set when it failed.
    using Flush = std::function<bool(int fd)>;
    void setFlush(Flush flush);
    // Drops expired outcomes and rewrites the file; false (and `warn`) when it could not.
    bool compact();

    struct Recent {
        std::string printer, id, state, outcome;
        std::int64_t time = 0;
    };
    // The last `count` documents, newest first.
    std::vector<Recent> recent(std::size_t count) const;

    std::size_t size() const;
    std::uint64_t fileBytes() const;

private:
    struct Slot {
        std::string printer, id;
        std::string state, outcome, digest;
        std::int64_t time = 0;
        std::uint64_t seq = 0;
        std::uint64_t offset = 0;  // of the line's text in the file
        std::uint32_t length = 0;
    };
    static std::string Key(const std::string& printer, const std::string& id);
    // Puts a line's record in place of the id's earlier one.
    void Place(Slot slot);
    void Load();
    void OpenForAppend();
    std::string ReadLine(const Slot& slot) const;
    bool CompactLocked();
    // Writes the line and places its record; the ticket is the count of bytes written by then.
    std::uint64_t AppendLocked(const std::string& printer, const std::string& id,
                               JournalEntry entry, bool durable);
    static bool FlushFile(const Flush& flush, int fd);
    void SyncLoop();

    std::string path_;
    JournalLimits limits_;
    std::function<void(const std::string&)> warn_;
    int fd_ = -1;
    std::uint64_t end_ = 0;        // file size
    std::uint64_t lines_ = 0;      // lines in the file
    std::uint64_t keptLines_ = 0;  // lines the last rewrite left
    std::uint64_t nextSeq_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Slot> slots_;
    std::map<std::string, std::map<std::uint64_t, std::string>> unfinished_;  // printer: seq, id

    // Flushing on the sync thread. Tickets count the bytes ever written, across rewrites.
    struct FlushFailure {
        std::uint64_t after = 0, upTo = 0;  // the tickets in (after, upTo] were not flushed
        std::string reason;
    };
    Flush flush_;
    std::uint64_t written_ = 0;
    std::uint64_t flushed_ = 0;     // tickets up to here are on the disk
    std::uint64_t requested_ = 0;   // the sync thread is to flush up to here
    std::uint64_t attempted_ = 0;   // and has tried up to here
    std::uint64_t generation_ = 0;  // rewrites so far: a rewrite flushes everything before it
    std::vector<FlushFailure> failures_;
    std::condition_variable wake_, flushedChanged_;
    bool stopping_ = false;
    std::thread syncThread_;
};

// $XDG_DATA_HOME/tarq/tarqfpd-journal.jsonl
std::string DefaultJournalPath();

}  // namespace tarq::tarqfpd
