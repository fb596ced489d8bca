#pragma once
// The printer's transmission log as the panel keeps it: the entries read from the printer, an
// INI file holding one log per section, and the replay of a log against the printer.
#include <string>
#include <string_view>
#include <vector>

namespace tarq::windows::operations {

// One logged transfer as the printer reported it; the data in printable form ("<ESC>P...").
struct LogEntry {
    std::string date, port, size, direction, data;
    // Direction "0": the computer sent it; anything else: the printer did.
    bool sentByComputer() const { return direction == "0"; }
};

// An entry as the printer answers it: date, port, size and direction, each up to "/" or CR, then
// the data to the end (it may hold either), its own last "/" or CR dropped; data as received.
LogEntry logEntryFrom(std::string_view content);

// The section a log of that port is saved under: "Log COM" + port.
std::string logSection(const std::string& port);
// Adds or replaces the log's section in the file, keeping the file's other logs; the file is
// replaced atomically. Throws std::runtime_error when it cannot be written.
void saveLog(const std::string& path, const std::string& section,
             const std::vector<LogEntry>& entries);
// The sections of the file that hold a log (a "Count" key); none when it cannot be read.
std::vector<std::string> logSections(const std::string& path);
// The log of that section; entries past the file's end are empty.
std::vector<LogEntry> loadLog(const std::string& path, const std::string& section);

}  // namespace tarq::windows::operations
