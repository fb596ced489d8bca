#include "tools/tarqfpd/document_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/xdg.h"

namespace tarq::tarqfpd {

using Json = nlohmann::json;

std::string DocumentJournal::Key(const std::string& printer, const std::string& id) {
    return printer + '\n' + id;
}

DocumentJournal::DocumentJournal(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) {
        const Json row = Json::parse(line, nullptr, false);
        if (row.is_discarded() || !row.is_object()) continue;
        try {
            JournalEntry entry;
            entry.state = row.at("state").get<std::string>();
            entry.outcome = row.value("outcome", "");
            entry.receiptsBefore = row.value("receiptsBefore", -1);
            entry.results = row.value("results", Json());
            entries_[Key(row.at("printer"), row.at("id"))] = std::move(entry);
        } catch (const Json::exception&) {
            continue;
        }
    }
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0)
        throw std::runtime_error("cannot open the journal " + path_ + ": " + std::strerror(errno));
}

DocumentJournal::~DocumentJournal() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<JournalEntry> DocumentJournal::find(const std::string& printer,
                                                  const std::string& id) const {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(Key(printer, id));
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

void DocumentJournal::append(const std::string& printer, const std::string& id,
                             const JournalEntry& entry) {
    Json row{{"printer", printer}, {"id", id}, {"state", entry.state}};
    if (!entry.outcome.empty()) row["outcome"] = entry.outcome;
    if (entry.receiptsBefore >= 0) row["receiptsBefore"] = entry.receiptsBefore;
    if (!entry.results.is_null()) row["results"] = entry.results;
    // A line starts with a line end so one torn by a crash never swallows the next entry.
    const std::string line = "\n" + row.dump(-1, ' ', false, Json::error_handler_t::replace);

    std::lock_guard lock(mutex_);
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw std::runtime_error("cannot write the journal: " +
                                     std::string(std::strerror(errno)));
        done += static_cast<std::size_t>(n);
    }
    if (::fdatasync(fd_) != 0)
        throw std::runtime_error("cannot flush the journal: " + std::string(std::strerror(errno)));
    entries_[Key(printer, id)] = entry;
}

std::string DefaultJournalPath() {
    return xdgFolder(XdgFolder::Data) + "/tarq/tarqfpd-journal.jsonl";
}

}  // namespace tarq::tarqfpd
