/*
 * Keeps a JSON-lines journal of each document's state, keyed by printer and id; every append adds
 * a line, and the newest line for a key wins. Memory holds one Slot per key with the file offset
 * and length of its line, and find re-reads that line with pread, while unfinished_ indexes the
 * documents whose latest state is begun. Appends are made durable either at once or by a
 * background thread that flushes up to a byte count, which waitFlushed awaits. When enough lines
 * pile up, CompactLocked rewrites the file with the unfinished documents and the newest outcomes
 * and renames it into place. One mutex guards all of it.
 */
#include "tools/tarqfpd/document_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/xdg.h"
#include "tools/tarqfpd/private_files.h"

namespace tarq::tarqfpd {

using Json = nlohmann::json;

namespace {

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string Errno() {
    return std::strerror(errno);
}

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error("cannot write the journal: " + Errno());
        done += static_cast<std::size_t>(n);
    }
}

Json ToJson(const std::string& printer, const std::string& id, const JournalEntry& e) {
    Json row{{"printer", printer}, {"id", id}, {"state", e.state}, {"time", e.time}};
    if (!e.outcome.empty()) row["outcome"] = e.outcome;
    if (!e.digest.empty()) row["digest"] = e.digest;
    if (e.receiptsBefore >= 0) row["receiptsBefore"] = e.receiptsBefore;
    if (e.closes) row["closes"] = true;
    if (e.openBefore) row["openBefore"] = true;
    if (!e.note.empty()) row["note"] = e.note;
    if (!e.results.is_null()) row["results"] = e.results;
    return row;
}

JournalEntry FromJson(const Json& row) {
    JournalEntry e;
    e.state = row.at("state").get<std::string>();
    e.outcome = row.value("outcome", "");
    e.digest = row.value("digest", "");
    e.receiptsBefore = row.value("receiptsBefore", -1);
    e.closes = row.value("closes", false);
    e.openBefore = row.value("openBefore", false);
    e.note = row.value("note", "");
    e.results = row.value("results", Json());
    e.time = row.value("time", std::int64_t{0});
    // Lines of the journal's first form recorded only the closing step.
    if (e.state == "closing") {
        e.state = "begun";
        e.closes = true;
    }
    return e;
}

}  // namespace

// The newline separator keeps pairs apart: ("a","bc") and ("ab","c") give different keys.
std::string DocumentJournal::Key(const std::string& printer, const std::string& id) {
    return printer + '\n' + id;
}

DocumentJournal::DocumentJournal(std::string path, JournalLimits limits,
                                 std::function<void(const std::string&)> warn)
    : path_(std::move(path)), limits_(limits), warn_(std::move(warn)) {
    MakeParentFolders(path_);
    Load();
    OpenForAppend();
    // Locked because CompactLocked expects the mutex; a loaded file with more than 64 lines beyond
    // one per document is rewritten at once.
    std::lock_guard lock(mutex_);
    keptLines_ = slots_.size();
    if (lines_ > slots_.size() + 64) CompactLocked();
}

DocumentJournal::~DocumentJournal() {
    {
        std::lock_guard lock(mutex_);
        // stopping_ alone does not end SyncLoop: it flushes what was already requested first, so
        // join waits for that flush.
        stopping_ = true;
    }
    wake_.notify_all();
    if (syncThread_.joinable()) syncThread_.join();
    if (fd_ >= 0) ::close(fd_);
}

bool DocumentJournal::FlushFile(const Flush& flush, int fd) {
    return flush ? flush(fd) : ::fdatasync(fd) == 0;
}

void DocumentJournal::setFlush(Flush flush) {
    std::lock_guard lock(mutex_);
    flush_ = std::move(flush);
}

void DocumentJournal::SyncLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Lines asked for while stopping are still flushed before the thread ends.
        wake_.wait(lock, [this] { return stopping_ || requested_ > attempted_; });
        if (requested_ <= attempted_) return;
        // One flush covers every line written so far, whichever printer's document it was.
        const std::uint64_t target = written_, generation = generation_;
        // Marked as attempted before the flush, so the wait predicate does not fire again for the
        // same lines.
        attempted_ = target;
        const int fd = ::dup(fd_);  // a rewrite may close fd_ meanwhile
        const Flush flush = flush_;
        // The flush runs unlocked so appends and waiters can proceed; lines written meanwhile
        // raise written_ and are taken by the next round.
        lock.unlock();
        bool ok = fd >= 0;
        if (ok) ok = FlushFile(flush, fd);
        const std::string reason = ok ? "" : Errno();
        if (fd >= 0) ::close(fd);
        lock.lock();
        if (ok) {
            flushed_ = std::max(flushed_, target);
        } else if (generation == generation_) {
            // (A rewrite since flushed the lines in its new file.) Later successes do not make
            // these lines durable: the kernel may have dropped them with the error.
            failures_.push_back({flushed_, target, reason});
            if (failures_.size() > 64) failures_.erase(failures_.begin());
        }
        flushedChanged_.notify_all();
    }
}

// A ticket is the byte count written_ reached after its line. With a failure covering (100, 250],
// ticket 180 throws even if a later flush passes it, while ticket 300 waits for flushed_ to reach
// 300.
void DocumentJournal::waitFlushed(std::uint64_t ticket) {
    std::unique_lock lock(mutex_);
    const auto failure = [&]() -> const FlushFailure* {
        for (const FlushFailure& f : failures_)
            if (f.after < ticket && ticket <= f.upTo) return &f;
        return nullptr;
    };
    flushedChanged_.wait(lock, [&] {
        // Also wakes when the journal is stopping with nothing left to try; that ends in the
        // closed-journal error unless the flush got there.
        return flushed_ >= ticket || failure() || (stopping_ && attempted_ >= requested_);
    });
    if (const FlushFailure* f = failure())
        throw std::runtime_error("cannot flush the journal: " + f->reason);
    if (flushed_ < ticket) throw std::runtime_error("the journal was closed before its flush");
}

void DocumentJournal::Load() {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file counts as an empty journal; the open for appending then creates it.
        if (errno == ENOENT) return;
        throw std::runtime_error("cannot read the journal " + path_ + ": " + Errno());
    }
    // Read in blocks; only the small record of each line stays in memory.
    std::string pending;
    std::uint64_t pendingAt = 0, at = 0;
    char buffer[1 << 16];
    // Empty lines, including the one before each leading line end, are not counted. Lines that are
    // not JSON objects, or that lack printer, id or state, are counted in lines_ and so push
    // toward a rewrite, but they get no slot.
    const auto take = [&](std::string_view line, std::uint64_t offset) {
        if (line.empty()) return;
        ++lines_;
        const Json row = Json::parse(line, nullptr, false);
        if (row.is_discarded() || !row.is_object()) return;
        try {
            const JournalEntry e = FromJson(row);
            // seq follows file order, so a later line for the same key replaces the earlier one in
            // Place.
            Place(Slot{row.at("printer"), row.at("id"), e.state, e.outcome, e.digest, e.time,
                       nextSeq_++, offset, static_cast<std::uint32_t>(line.size())});
        } catch (const Json::exception&) {
        }
    };
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            throw std::runtime_error("cannot read the journal " + path_ + ": " + Errno());
        }
        if (n == 0) break;
        for (ssize_t i = 0; i < n; ++i, ++at) {
            if (buffer[i] == '\n') {
                take(pending, pendingAt);
                pending.clear();
                pendingAt = at + 1;
            } else {
                pending += buffer[i];
            }
        }
    }
    // The last line normally has no newline after it, because each line is written with its
    // newline in front.
    take(pending, pendingAt);
    ::close(fd);
}

void DocumentJournal::OpenForAppend() {
    // O_APPEND puts each write at the file's end; O_RDWR lets ReadLine pread from the same
    // descriptor.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) throw std::runtime_error("cannot open the journal " + path_ + ": " + Errno());
    struct stat st {};
    ::fstat(fd_, &st);
    end_ = static_cast<std::uint64_t>(st.st_size);
}

std::string DocumentJournal::ReadLine(const Slot& slot) const {
    std::string line(slot.length, '\0');
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::pread(fd_, line.data() + done, line.size() - done,
                                  static_cast<off_t>(slot.offset + done));
        if (n < 0 && errno == EINTR) continue;
        // A read of 0 means the file ends before the slot's line does, and it is reported as a
        // read error.
        if (n <= 0) throw std::runtime_error("cannot read the journal " + path_ + ": " + Errno());
        done += static_cast<std::size_t>(n);
    }
    return line;
}

std::optional<JournalEntry> DocumentJournal::find(const std::string& printer,
                                                  const std::string& id) const {
    std::lock_guard lock(mutex_);
    const auto it = slots_.find(Key(printer, id));
    if (it == slots_.end()) return std::nullopt;
    // Only the newest line of a key is indexed, so this is the document's latest entry.
    return FromJson(Json::parse(ReadLine(it->second)));
}

void DocumentJournal::Place(Slot slot) {
    Slot& place = slots_[Key(slot.printer, slot.id)];
    // A fresh slot has an empty state. When a begun document is begun again, say at seq 3 and then
    // seq 7, the seq-3 entry is removed and seq 7 is added, so unfinished_ holds each document
    // once.
    if (place.state == "begun") unfinished_[place.printer].erase(place.seq);
    if (slot.state == "begun") unfinished_[slot.printer][slot.seq] = slot.id;
    place = std::move(slot);
}

std::vector<std::string> DocumentJournal::unfinished(const std::string& printer) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> ids;
    const auto it = unfinished_.find(printer);
    if (it == unfinished_.end()) return ids;
    // The inner map is ordered by seq, so the ids come oldest first by their latest line.
    for (const auto& [seq, id] : it->second)
        ids.push_back(id);
    return ids;
}

void DocumentJournal::append(const std::string& printer, const std::string& id, JournalEntry entry,
                             bool durable) {
    std::lock_guard lock(mutex_);
    AppendLocked(printer, id, std::move(entry), durable);
}

std::uint64_t DocumentJournal::appendFlushingLater(const std::string& printer,
                                                   const std::string& id, JournalEntry entry) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = AppendLocked(printer, id, std::move(entry), false);
        requested_ = std::max(requested_, ticket);
        // The sync thread starts on the first deferred append and lives until the destructor joins
        // it.
        if (!syncThread_.joinable()) syncThread_ = std::thread(&DocumentJournal::SyncLoop, this);
    }
    wake_.notify_one();
    return ticket;
}

std::uint64_t DocumentJournal::AppendLocked(const std::string& printer, const std::string& id,
                                            JournalEntry entry, bool durable) {
    // The stored time is always the current time; any time already in entry is overwritten.
    entry.time = Now();
    // The replace handler writes invalid UTF-8 as replacement characters instead of throwing.
    const std::string text =
        ToJson(printer, id, entry).dump(-1, ' ', false, Json::error_handler_t::replace);
    // A line starts with a line end so one torn by a crash never swallows the next entry.
    const std::string line = "\n" + text;

    WriteAll(fd_, line);
    written_ += line.size();
    // One flush also covers every earlier line, so flushed_ jumps to written_ and deferred waiters
    // up to this point wake.
    if (durable) {
        if (!FlushFile(flush_, fd_))
            throw std::runtime_error("cannot flush the journal: " + Errno());
        flushed_ = std::max(flushed_, written_);
        flushedChanged_.notify_all();
    }
    // written_ counts the bytes this object has written, not the file's size, so tickets stay
    // comparable across rewrites.
    const std::uint64_t ticket = written_;
    Place(Slot{printer, id, entry.state, entry.outcome, entry.digest, entry.time, nextSeq_++,
               end_ + 1, static_cast<std::uint32_t>(text.size())});
    end_ += line.size();
    ++lines_;
    // Rewritten once as many lines were added as it kept: a rewrite costs a line each time.
    if (lines_ - keptLines_ >= std::max<std::uint64_t>(keptLines_, 1024)) CompactLocked();
    return ticket;
}

bool DocumentJournal::compact() {
    std::lock_guard lock(mutex_);
    return CompactLocked();
}

bool DocumentJournal::CompactLocked() {
    // What stays: every unfinished document, and the newest outcomes within the kept time and
    // count, in the order they were written.
    const std::int64_t oldest = Now() - limits_.keep.count();
    std::vector<Slot*> kept;
    std::size_t outcomes = 0;
    std::vector<Slot*> all;
    for (auto& [key, slot] : slots_)
        all.push_back(&slot);
    // Newest first, so the count limit keeps the most recent outcomes.
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->seq > b->seq; });
    for (Slot* slot : all) {
        // Only done documents are dropped; every other state stays, so every unfinished_ entry
        // keeps its slot and seq. With keepCount 2, fresh done seqs 9, 7 and 5, and a begun seq 6,
        // seq 5 goes and 6, 7 and 9 are written in that order.
        if (slot->state == "done" && (slot->time < oldest || outcomes >= limits_.keepCount))
            continue;
        outcomes += slot->state == "done";
        kept.push_back(slot);
    }
    std::reverse(kept.begin(), kept.end());

    const std::string temporary = path_ + ".new";
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::map<std::string, Slot> rewritten;
    std::uint64_t at = 0;
    try {
        if (out < 0) throw std::runtime_error("cannot make " + temporary + ": " + Errno());
        std::string block;
        for (const Slot* slot : kept) {
            Slot moved = *slot;
            const std::string text = ReadLine(*slot);
            // Each offset points past the newline this line is written with, counted from the
            // file's start across the blocks already written and the pending one.
            moved.offset = at + block.size() + 1;
            block += '\n';
            block += text;
            rewritten[Key(slot->printer, slot->id)] = std::move(moved);
            if (block.size() > (1 << 16)) {
                WriteAll(out, block);
                at += block.size();
                block.clear();
            }
        }
        WriteAll(out, block);
        at += block.size();
        if (::fsync(out) != 0)
            throw std::runtime_error("cannot flush " + temporary + ": " + Errno());
        // The temporary file is synced before the rename, so the journal that replaces the old one
        // is whole on disk.
        if (::rename(temporary.c_str(), path_.c_str()) != 0)
            throw std::runtime_error("cannot replace " + path_ + ": " + Errno());
    } catch (const std::exception& e) {
        if (out >= 0) ::close(out);
        ::unlink(temporary.c_str());
        if (warn_) warn_("the journal was not rewritten: " + std::string(e.what()));
        keptLines_ = lines_;  // try again after a while, not on every line
        return false;
    }
    ::close(out);
    SyncParentFolder(path_);
    ::close(fd_);
    fd_ = -1;
    slots_ = std::move(rewritten);
    lines_ = keptLines_ = slots_.size();
    OpenForAppend();
    end_ = at;
    // Every line written so far is in the new file, flushed before it was renamed into place.
    ++generation_;
    flushed_ = written_;
    flushedChanged_.notify_all();
    return true;
}

std::vector<DocumentJournal::Recent> DocumentJournal::recent(std::size_t count) const {
    std::lock_guard lock(mutex_);
    std::vector<const Slot*> all;
    for (const auto& [key, slot] : slots_)
        all.push_back(&slot);
    count = std::min(count, all.size());
    std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count), all.end(),
                      [](auto* a, auto* b) { return a->seq > b->seq; });
    std::vector<Recent> list;
    for (std::size_t i = 0; i < count; ++i)
        list.push_back({all[i]->printer, all[i]->id, all[i]->state, all[i]->outcome, all[i]->time});
    return list;
}

std::size_t DocumentJournal::size() const {
    std::lock_guard lock(mutex_);
    return slots_.size();
}

std::uint64_t DocumentJournal::fileBytes() const {
    std::lock_guard lock(mutex_);
    return end_;
}

std::string DefaultJournalPath() {
    return xdgFolder(XdgFolder::Data) + "/tarq/tarqfpd-journal.jsonl";
}

}  // namespace tarq::tarqfpd
