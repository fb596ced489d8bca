/*
 * Reads and writes the raw sequence file and builds the test script export. Both writers go
 * through replaceFileAtomically, so a failed write leaves the earlier file in place.
 */
#include "service/sequences/sequence_files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "comm/control_chars.h"
#include "platform/atomic_file.h"

using tarq::comm::engineCharsToText;

namespace tarq::sequences {

void WriteSequenceFile(const std::string& path, const std::string& sequence) {
    replaceFileAtomically(path, sequence);
}

std::string ReadSequenceFile(const std::string& path) {
    // Opened in binary mode so CR LF and other control bytes come back exactly as stored.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open \"" + path + "\": " + std::strerror(errno));
    // Reads to end of file; a short read shows up only through bad(), checked next.
    std::string bytes{std::istreambuf_iterator<char>(file), {}};
    if (file.bad()) throw std::runtime_error("cannot read \"" + path + "\"");
    return bytes;
}

std::string TestScript(const TSequences& list) {
    // An empty list gives an empty script.
    std::string out;
    for (const auto& s : list) {
        out += "// " + s.Name + "\r\n";
        // The sent bytes go through engineCharsToText, so control bytes appear in printable form
        // on this line.
        out += "PC -> " + engineCharsToText(s.Sequence) + "\r\n";
        out += "// Kontrola\r\n";
        out += "PC <- CheckPrinter\r\n";
    }
    return out;
}

void WriteTestScript(const std::string& path, const TSequences& list) {
    replaceFileAtomically(path, TestScript(list));
}

}  // namespace tarq::sequences
