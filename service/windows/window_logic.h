#pragma once
// The main window's and the dialogs' rules that need no display: the port list, the about box's
// version line, the daily report date, the document type choice and the settings dialog's steps.
#include <functional>
#include <string>
#include <vector>

namespace tarq::engine {
class TKR270;
}

namespace tarq::windows {

// "Brak", then every COMn and LPTn (n 1..99) that `present` accepts, sorted without regard to
// case ("COM10" before "COM2"); hub names follow the sorted ports.
std::vector<std::string> buildPortList(const std::function<bool(const std::string&)>& present,
                                       const std::vector<std::string>& hubNames = {});
// Whether the port map or the machine knows the port: its device path exists.
bool portPresent(const std::string& name);
// The list line equal to `name` without regard to case; empty when none is.
std::string matchPort(const std::vector<std::string>& list, const std::string& name);

// The about box's version text from the main window's caption ("... Wersja 8.3.1.10x").
std::string versionTextFromCaption(const std::string& caption);

// Year (2 digits), month and day of the printer clock text "yyyy-mm-dd hh:nn"; empty parts when
// the text is shorter.
struct ReportDate {
    std::string year, month, day;
};
ReportDate reportDateFromClock(const std::string& clock);

// 1..3 is taken as the document type; anything else asks `ask` (0 to 3).
int chooseDocumentType(int value, const std::function<int()>& ask);

// What the settings dialog edits; texts UTF-8.
struct OptionsValues {
    std::string port = "Brak", pc2Port = "Brak", commandPrefix;
    int errorType = 0, discount = 0, deposit = 0, protocol = 0, charset = 0;
    bool measurePrintTime = false;
    std::string cashName = "Kasa 1", cashierName = "Józef Kowalski";
    bool useOptional = false;
};

// The settings dialog's steps against the engine, without widgets.
class OptionsModel {
public:
    explicit OptionsModel(std::vector<std::string> ports) : ports_(std::move(ports)) {}
    const std::vector<std::string>& ports() const { return ports_; }

    // Protocol and character set from the engine; the port box to the engine's link name when
    // listed, else it keeps its text.
    void showStep(OptionsValues& v, const engine::TKR270& kr) const;
    // Everything into the engine, then the printer link selected under the port box's name.
    void okStep(OptionsValues& v, engine::TKR270& kr) const;
    // A PC2 name typed or chosen: applied only when listed. Returns whether "Właściwości"
    // (PC2) is enabled afterwards.
    bool pc2Changed(const std::string& text, engine::TKR270& kr) const;

private:
    std::vector<std::string> ports_;
};

}  // namespace tarq::windows
