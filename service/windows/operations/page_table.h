#pragma once
// The operations panel's pages as data: one row per tree number with its fields (kind, component
// name, label, example value, where the value goes in the engine call) and its buttons, each
// calling one engine operation with the page's values or a page call that reads them itself.
// One generic page widget (command_page.h) builds every row. Texts are UTF-8 here; the page
// hands values to the engine in the system code page.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "service/engine/command_args.h"

namespace tarq::engine {
class TKR270;
}

namespace tarq::windows::operations {

enum class FieldKind {
    Edit,    // value: the text
    Combo,   // value: items separated by "|"; the first is selected; a "*" before one selects it
    Check,   // value: "1" checked
    Memo,    // value: the text
    Lines,   // lines with their own alignment and weight (the header editor); value: the text
    Grid,    // label: column titles separated by "|"; value: rows by "\n", cells by "|"
    Output,  // a label the page's call fills; value: its first text
};

// Where a field's value goes when a button runs a catalogue operation: numbers before the code,
// texts and amounts after it, each in field order. A combo box gives its index as a number and
// its text otherwise; a check box gives "1" or "0".
enum class Arg { None, Number, Text, Amount };

struct FieldRow {
    FieldKind kind;
    const char* name;
    const char* label;
    const char* value = "";
    Arg arg = Arg::None;
};

// What a page's call gets: the field values (system code page) and ways to show results.
class PageValues {
public:
    std::map<std::string, std::string> values;  // edit/memo text, combo index, check "1"/"0"
    std::map<std::string, std::string> texts;   // combo texts
    std::map<std::string, std::vector<std::vector<std::string>>> grids;  // data rows only
    engine::CommandArgs args;

    std::string get(const std::string& name) const;
    // The value as a decimal integer; `fallback` when it is not one.
    int number(const std::string& name, int fallback = 0) const;
    bool on(const std::string& name) const { return get(name) == "1"; }
    // A grid's rows up to, not including, the first whose first cell is empty.
    std::vector<std::vector<std::string>> rows(const std::string& grid) const;
};

struct PageContext {
    engine::TKR270& kr;
    const PageValues& v;
    // Puts a value (system code page) on a field: text, combo index, "1"/"0", grid rows (""
    // empties).
    std::function<void(const std::string& name, const std::string& value)> set;
    // Appends a line to a memo field.
    std::function<void(const std::string& name, const std::string& line)> append;
    // An error box with the text (system code page).
    std::function<void(const std::string& text)> error;
    // Lets window messages run during a long exchange; false once the technician stopped it.
    std::function<bool()> pump;
    // The file (path in UTF-8) chosen in an open (false) or save (true) dialog for files of that
    // extension; empty when cancelled.
    std::function<std::string(bool save, const char* extension)> chooseFile;
    // The index of the entry chosen in a list dialog of that title (texts in the system code
    // page); -1 when cancelled.
    std::function<int(const std::string& title, const std::vector<std::string>& items)> chooseItem;
    // Inserts an empty row before a grid's current row (+1) or removes the current row (-1);
    // without a current row, at or from the end of the data rows.
    std::function<void(const std::string& grid, int change)> editGrid;
};
using PageCall = void (*)(PageContext&);

struct ButtonRow {
    const char* caption;
    const char* name;
    std::optional<engine::Operation> op;  // Run with the page's arguments
    PageCall call = nullptr;              // or this
    // Neither: the button ends the exchange the page is running (its pump returns false).
    bool stops = false;
};

// A page that runs a call on a timer while one of its check boxes is on (and the page shows
// and is not running anything else). The call returns false, or throws, to end the mode.
struct AutoRun {
    const char* check = nullptr;  // none when null
    bool (*call)(PageContext&) = nullptr;
    int intervalMs = 1000;
};

struct PageRow {
    int number;
    const char* label;
    std::vector<FieldRow> fields;
    std::vector<ButtonRow> buttons;  // the first is the page's button of tag 1
    // Runs the first button's call whenever a field changes (settings pages without a button).
    bool applyOnChange = false;
    // Open and save buttons keep the page in a file of this extension (page_file.h); none when
    // null.
    const char* fileExtension = nullptr;
    AutoRun autoRun{};
    // Enter in one of the page's edits presses this button (-1: none).
    int enterButton = -1;
};

const std::vector<PageRow>& pageTable();
// nullptr when no page has that number.
const PageRow* pageRow(int number);

// The tree: groups (number -1) and entries, depth 0 or 1 below the root groups.
struct TreeRow {
    int depth;
    int number;  // -1 for a group
    const char* label;
};
const std::vector<TreeRow>& treeTable();

}  // namespace tarq::windows::operations
