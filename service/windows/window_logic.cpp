/*
 * Holds the rules behind the port lists, the about box's version text, the daily report date and
 * the document type choice, with no widgets involved. OptionsModel keeps the listed port names and
 * moves values between OptionsValues and the engine in two steps. showStep runs when the dialog
 * opens. okStep runs on OK and finishes by selecting the printer link. pc2Changed applies a PC2
 * name as soon as it is chosen or typed.
 */
#include "service/windows/window_logic.h"

#include <algorithm>
#include <filesystem>

#include "platform/codepage.h"
#include "platform/text.h"
#include "serial/port_names.h"
#include "service/engine/kr270.h"

using tarq::serial::parsePortName;
using tarq::serial::resolvePortPath;

namespace tarq::windows {

std::vector<std::string> buildPortList(const std::function<bool(const std::string&)>& present,
                                       const std::vector<std::string>& hubNames) {
    std::vector<std::string> ports;
    // COM1 to COM99 are probed first, then LPT1 to LPT99. Only the names that `present` accepts
    // are kept.
    for (const char* prefix : {"COM", "LPT"})
        for (int n = 1; n <= 99; ++n) {
            const std::string name = prefix + std::to_string(n);
            if (present(name)) ports.push_back(name);
        }
    ports.push_back("Brak");
    // Comparing upper-cased names sorts by character and not by number, so "COM10" comes before
    // "COM2" and "Brak" before any COM name.
    std::sort(ports.begin(), ports.end(), [](const std::string& a, const std::string& b) {
        return upperName(a) < upperName(b);
    });
    // Hub names are appended after the sort, so they keep their given order at the end of the
    // list.
    ports.insert(ports.end(), hubNames.begin(), hubNames.end());
    return ports;
}

bool portPresent(const std::string& name) {
    // A name that does not parse as a port is never present. The error_code overload turns a
    // failing check into false instead of an exception.
    const auto parsed = parsePortName(name);
    if (!parsed) return false;
    std::error_code ignored;
    return std::filesystem::exists(resolvePortPath(*parsed), ignored);
}

std::string matchPort(const std::vector<std::string>& list, const std::string& name) {
    for (const auto& line : list)
        if (sameName(line, name)) return line;
    return {};
}

std::string versionTextFromCaption(const std::string& caption) {
    std::string text = caption;
    const auto at = text.find(" Wersja ");
    // Everything before " Wersja " is dropped, keeping "Wersja ...". A caption without it is used
    // whole.
    if (at != std::string::npos) text.erase(0, at + 1);
    const auto dot = text.find('.');
    if (dot == std::string::npos) return text;
    const auto space = text.find(' ', dot);
    // The text is cut at the first space after the first dot, but only when something follows that
    // space. "Wersja 8.3 beta" becomes "Wersja 8.3", while a space that is the last character is
    // kept.
    if (space != std::string::npos && space + 1 < text.size()) text.erase(space);
    return text;
}

ReportDate reportDateFromClock(const std::string& clock) {
    // A start past the end gives an empty part, and a start on the last character gives a single
    // character. So a text three characters long yields a one-character year.
    auto cut = [&](std::size_t from, std::size_t count) {
        return from < clock.size() ? clock.substr(from, count) : std::string();
    };
    return {cut(2, 2), cut(5, 2), cut(8, 2)};
}

int chooseDocumentType(int value, const std::function<int()>& ask) {
    if (value >= 1 && value <= 3) return value;
    const int chosen = ask();
    // An answer outside 1 to 3, including a cancel, becomes 0.
    return chosen >= 1 && chosen <= 3 ? chosen : 0;
}

void OptionsModel::showStep(OptionsValues& v, const engine::TKR270& kr) const {
    v.protocol = kr.ProtocolVersion;
    v.charset = kr.CharacterSet;
    // The port box takes the engine's link name only when it is in the list. Otherwise the box
    // keeps its text.
    if (const auto line = matchPort(ports_, kr.PortName()); !line.empty()) v.port = line;
}

void OptionsModel::okStep(OptionsValues& v, engine::TKR270& kr) const {
    kr.CharacterSet = v.charset;
    kr.ProtocolVersion = v.protocol;
    kr.CommandPrefix = utf8ToSystem(v.commandPrefix);
    kr.SetErrorMode(v.errorType);
    kr.MeasurePrintTime = v.measurePrintTime;
    kr.DiscountCalculation = v.discount;
    kr.DepositCalculation = v.deposit;
    // With the optional fields turned off, both names are cleared in the engine instead of being
    // left as they were.
    kr.CashName = v.useOptional ? utf8ToSystem(v.cashName) : std::string();
    kr.CashierName = v.useOptional ? utf8ToSystem(v.cashierName) : std::string();
    // Before selecting, both boxes are reset to the engine's current link names when those are
    // listed.
    if (const auto line = matchPort(ports_, kr.PortName()); !line.empty()) v.port = line;
    if (const auto line = matchPort(ports_, kr.PortName(true)); !line.empty()) v.pc2Port = line;
    // A port in force that could not be opened has been reported: it is not tried again.
    if (sameName(v.port, kr.PortName()) && !kr.PortOpen()) return;
    kr.SelectPort(v.port);
}

bool OptionsModel::pc2Changed(const std::string& text, engine::TKR270& kr) const {
    // A name that is not in the list is ignored, and false is returned.
    if (matchPort(ports_, text).empty()) return false;
    const std::string name = upperName(text);
    kr.SelectPort(name, true);
    // Only names starting with "COM" enable the properties button. For example, "com3" is selected
    // as "COM3" and gives true.
    return name.rfind("COM", 0) == 0;
}

}  // namespace tarq::windows
