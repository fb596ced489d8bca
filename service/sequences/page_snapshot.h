#pragma once
// The snapshot of an operations panel page that each recorded operation carries, so that the
// operation can be edited later on the page it came from. The windows implement ISequencePage
// over their widgets; this side only turns widget state into the stored texts and back
// (docs/sequence_files.md describes the texts).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "service/sequences/sequence.h"

namespace tarq::sequences {

enum class ControlKind { Other, ComboBox, RadioGroup, StringGrid };

// What a page reads from and puts back on one widget.
struct ControlState {
    std::string name;
    std::string className;  // the toolkit's class name, kept for a person reading the file
    ControlKind kind = ControlKind::Other;
    // Persistent properties in the page's own order (not used for string grids).
    std::vector<std::pair<std::string, std::string>> values;
    int itemIndex = -1, style = 0;  // combo box
    int colCount = 0, rowCount = 0;
    std::vector<std::string> cells;  // string grid, column by column: cells[c * rowCount + r]
    bool operator==(const ControlState&) const = default;
};

class ISequencePage {
public:
    virtual ~ISequencePage() = default;
    virtual int Tag() const = 0;
    // The controls placed directly on the page, in the page's order.
    virtual std::vector<ControlState> Controls() const = 0;
    // The kind of the direct child of that name (exact case); nullopt when there is none.
    virtual std::optional<ControlKind> FindControl(const std::string& name) const = 0;
    // Puts the state back on the control of that name: values, then a combo box's index and
    // style followed by its change handler, a radio group's click handler, a grid's size and
    // cells.
    virtual void Restore(const ControlState& state) = 0;
};

TSequenceControl SnapshotControl(const ControlState& state);
// The state stored for a control of `kind`; throws EConvertError when a number it needs is
// missing or is not one.
ControlState StoredState(const TSequenceControl& control, ControlKind kind);

// An operation as recording and insertion build it: with a page, its tag and a snapshot of its
// controls; without one, page number 0 and no controls.
TSequence MakeSequence(const std::string& name, const ISequencePage* page,
                       const std::string& sequence, int interval);
// Puts an operation's snapshot back on its page, skipping controls the page no longer has.
void RestorePage(ISequencePage& page, const TSequence& operation);

}  // namespace tarq::sequences
