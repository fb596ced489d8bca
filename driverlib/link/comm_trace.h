#pragma once
// The transmission trace: lines appended to one file per process run, "FP Report <start>.txt",
// in a folder the driver chooses. The file is opened and closed for every line.
#include <stdexcept>
#include <string>

namespace tarq {

// A trace line that could not be written (folder missing, not writable, disk full).
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TCommTrace {
public:
    // "FP Report yyyy-mm-dd hh`nn`ss.txt", from the local time when the library was loaded.
    static const std::string& FileName();
    // The folder of the running program.
    static std::string ProgramFolder();
    // "[hh:nn:ss:zzz] " for now.
    static std::string TimeStamp();
    // Result lines start with this.
    static constexpr const char* kIndent = "               ";

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    const std::string& Folder() const { return folder_; }
    void SetFolder(std::string folder) { folder_ = std::move(folder); }

    // Appends `line` and a line end to the trace file in the folder; EInOutError on failure.
    void TraceLine(const std::string& line) const;

private:
    bool enabled_ = false;
    std::string folder_ = ProgramFolder();
};

}  // namespace tarq
