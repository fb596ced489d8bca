/*
 * Reads the printer's transmission log into the page's LogSG grid, saves and loads such logs as
 * INI sections, and replays a log against the printer. The grid holds one line per entry, with
 * five fields separated by "|". gridRows writes that text and gridEntries reads the grid's rows
 * back into LogEntry values, so the five fields keep the same order everywhere. Saving and loading
 * a file share the kKeys table, so the key names match in both directions.
 */
#include "service/windows/operations/transmission_log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "comm/control_chars.h"
#include "platform/ini_file.h"
#include "service/engine/engine_text.h"
#include "service/engine/kr270.h"
#include "service/windows/operations/page_calls.h"
#include "service/windows/operations/page_text.h"

using tarq::comm::engineCharsToText;
using tarq::comm::textToEngineChars;

namespace tarq::windows::operations {
namespace {

// A file's count is not trusted beyond what a printer's log can hold.
constexpr long kMaxEntries = 10000;

// Pairs an INI key stem with the LogEntry field it stores; the entry's index is appended to the
// stem.
struct Key {
    const char* name;
    std::string LogEntry::*field;
};
// Example: the second entry's port is stored under "Port1" and its data under "Log1".
constexpr Key kKeys[] = {{"Date", &LogEntry::date},
                         {"Port", &LogEntry::port},
                         {"Size", &LogEntry::size},
                         {"Direction", &LogEntry::direction},
                         {"Log", &LogEntry::data}};

}  // namespace

LogEntry logEntryFrom(std::string_view content) {
    LogEntry e;
    std::string* heads[] = {&e.date, &e.port, &e.size, &e.direction};
    std::size_t at = 0;
    // Each head field ends at the next "/" or CR. Once none is left, at moves to the end and the
    // remaining fields stay empty. Example: "d/1/5/0/x/y/" gives date "d", port "1", size "5",
    // direction "0" and data "x/y".
    for (std::string* field : heads) {
        const auto end = content.find_first_of("/\r", at);
        *field = std::string(content.substr(at, end == std::string_view::npos ? end : end - at));
        at = end == std::string_view::npos ? content.size() : end + 1;
    }
    std::string_view data = content.substr(at);
    // Only one trailing separator is removed from the data; any "/" or CR inside it stays.
    if (!data.empty() && (data.back() == '/' || data.back() == '\r')) data.remove_suffix(1);
    e.data = std::string(data);
    return e;
}

std::string logSection(const std::string& port) {
    return "Log COM" + port;
}

void saveLog(const std::string& path, const std::string& section,
             const std::vector<LogEntry>& entries) {
    // Count comes first, then Date, Port, Size, Direction and Log for each index, starting from 0.
    IniSection s{section, {{"Count", std::to_string(entries.size())}}};
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (const auto& key : kKeys)
            s.values.emplace_back(key.name + std::to_string(i), entries[i].*key.field);
    IniFile(path).replaceSections({s});
}

std::vector<std::string> logSections(const std::string& path) {
    const IniFile file(path);
    std::vector<std::string> out;
    for (const auto& section : file.sections())
        if (file.valueExists(section, "Count")) out.push_back(section);
    return out;
}

std::vector<LogEntry> loadLog(const std::string& path, const std::string& section) {
    const auto content = IniFile(path).read();
    if (!content) return {};
    // A missing or non-numeric Count reads as 0, and a negative one is clamped to 0. The vector's
    // size therefore stays between 0 and kMaxEntries.
    const long count = std::clamp<long>(
        std::atol(content->find(section, "Count").value_or("0").c_str()), 0, kMaxEntries);
    std::vector<LogEntry> entries(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (const auto& key : kKeys)
            entries[i].*key.field =
                content->find(section, key.name + std::to_string(i)).value_or("");
    return entries;
}

namespace calls {
namespace {

constexpr const char* kGrid = "LogSG";

std::vector<LogEntry> gridEntries(const PageValues& v) {
    std::vector<LogEntry> entries;
    const auto it = v.grids.find(kGrid);
    if (it == v.grids.end()) return entries;
    for (const auto& row : it->second) {
        // Rows whose cells are all empty are skipped, so blank grid lines are neither saved nor
        // replayed.
        if (std::all_of(row.begin(), row.end(), [](const auto& cell) { return cell.empty(); }))
            continue;
        entries.push_back({part(row, 0), part(row, 1), part(row, 2), part(row, 3), part(row, 4)});
    }
    return entries;
}

std::string gridRows(const std::vector<LogEntry>& entries) {
    std::string rows;
    for (const auto& e : entries)
        rows += (rows.empty() ? "" : "\n") + e.date + "|" + e.port + "|" + e.size + "|" +
                e.direction + "|" + e.data;
    return rows;
}

}  // namespace

void transmissionLog(PageContext& c) {
    const bool pc2 = c.v.on("LogPC2CB");
    const auto head =
        replyFields(engine::replyContent(exchange(c, engine::Operation::ReadTransmissionLogInfo,
                                                  {{c.v.get("LogPortED")}, {}, {}}, pc2),
                                         0));
    // The count is the first field of the info reply. A non-number reads as 0, so no blocks are
    // asked for, and the count is kept within kMaxEntries.
    const int count =
        std::clamp(std::atoi(part(head, 0).c_str()), 0, static_cast<int>(kMaxEntries));
    std::vector<LogEntry> entries;
    for (int i = 0; i < count; ++i) {
        LogEntry e = logEntryFrom(
            engine::replyContent(exchange(c, engine::Operation::ReadTransmissionLogBlock,
                                          {{std::to_string(i)}, {}, {}}, pc2),
                                 0));
        // The grid holds printable text. Replay turns it back into bytes with textToEngineChars.
        e.data = engineCharsToText(e.data);
        entries.push_back(std::move(e));
        // When pump returns false the loop stops, and the entries read so far are still shown.
        if (!c.pump()) break;
    }
    c.set(kGrid, gridRows(entries));
    // The grid is set before the error is reported, so an empty log also clears the old rows.
    if (entries.empty()) c.error(engine::sys("Log jest pusty"));
}

void clearTransmissionLog(PageContext& c) {
    c.kr.Run(engine::Operation::ClearTransmissionLog, {{c.v.get("LogPortED")}, {}, {}},
             c.v.on("LogPC2CB"));
}

void saveTransmissionLog(PageContext& c) {
    const auto entries = gridEntries(c.v);
    if (entries.empty()) {
        c.error(engine::sys("Log jest pusty"));
        return;
    }
    std::string path = c.chooseFile(true, "log");
    if (path.empty()) return;
    // A chosen name without an extension gets ".log".
    if (!std::filesystem::path(path).has_extension()) path += ".log";
    saveLog(path, logSection(c.v.get("LogPortED")), entries);
}

void openTransmissionLog(PageContext& c) {
    const std::string path = c.chooseFile(false, "log");
    if (path.empty()) return;
    const auto sections = logSections(path);
    if (sections.empty()) {
        c.error(engine::sys("Pusty plik"));
        return;
    }
    const int chosen = c.chooseItem(engine::sys("Wybierz log"), sections);
    // A negative or out-of-range choice loads nothing and leaves the grid as it was.
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= sections.size()) return;
    c.set(kGrid, gridRows(loadLog(path, sections[static_cast<std::size_t>(chosen)])));
}

void replayTransmissionLog(PageContext& c) {
    const bool pc2 = c.v.on("LogPC2CB");
    for (const auto& e : gridEntries(c.v)) {
        if (!c.pump()) return;
        const std::string data = textToEngineChars(e.data);
        // Entries the computer sent are sent again, and the first failed send ends the replay.
        if (e.sentByComputer()) {
            if (!c.kr.SendCommand(data, 0, pc2)) return;
            continue;
        }
        const int size = std::atoi(e.size.c_str());
        // Entries the printer sent are awaited as replies of the logged size. A size that is not a
        // positive number falls back to the data's byte length.
        c.kr.ReadReply("", size > 0 ? size : static_cast<int>(data.size()), pc2);
    }
}

}  // namespace calls
}  // namespace tarq::windows::operations
