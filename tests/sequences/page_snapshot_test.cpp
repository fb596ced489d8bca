// A page's widgets into an operation's snapshot, through the file, and back onto the page.
#include <gtest/gtest.h>

#include <map>

#include "comm/control_chars.h"
#include "service/sequences/opr_file.h"
#include "service/sequences/page_snapshot.h"

using tarq::comm::EConvertError;

namespace tarq::sequences {
namespace {

// A page of widgets kept as their states; Restore records what was put back.
class FakePage : public ISequencePage {
public:
    // Tag always returns 12, which the first test expects back as the operation's PageNumber.
    int Tag() const override { return 12; }
    std::vector<ControlState> Controls() const override { return controls; }
    // Looks a name up in the same list that Controls returns and gives no kind for an unknown
    // name; restoring relies on this to pass over stored controls the page does not have.
    std::optional<ControlKind> FindControl(const std::string& name) const override {
        for (const auto& c : controls)
            if (c.name == name) return c.kind;
        return std::nullopt;
    }
    // Restore only appends, so afterwards `restored` lists the states in the order they were put
    // back and can be compared whole with `controls`.
    void Restore(const ControlState& state) override { restored.push_back(state); }

    std::vector<ControlState> controls;
    std::vector<ControlState> restored;
};

// Four controls that the snapshot stores in different ways: an edit whose text holds CR LF and a
// byte above 127, a combo box with item index 1 and style 2, a radio group, and a grid with two
// columns and two rows whose four cells are given in order.
FakePage headerPage() {
    FakePage page;
    page.controls = {
        {"HeaderED",
         "QLineEdit",
         ControlKind::Other,
         {{"text", "Sklep\r\nNr 1 \x9c"}, {"enabled", "1"}},
         -1,
         0,
         0,
         0,
         {}},
        {"RateCO", "QComboBox", ControlKind::ComboBox, {{"currentText", "B"}}, 1, 2, 0, 0, {}},
        {"ModeRB", "QButtonGroup", ControlKind::RadioGroup, {{"checkedId", "1"}}, -1, 0, 0, 0, {}},
        {"PaymentsSG",
         "QTableWidget",
         ControlKind::StringGrid,
         {},
         -1,
         0,
         2,
         2,
         {"Forma", "Karta", "Kwota", "12.50"}},
    };
    return page;
}

// Text is an object block with CR LF line ends, and control or high bytes are written as marks
// such as <CR> and <#$9C>; Properties holds only the numbers and cells a kind needs.
TEST(PageSnapshot, TextsFollowTheDocumentedForm) {
    const auto page = headerPage();
    const auto op = MakeSequence("Nagłówek", &page, "\x1bP0$f\x1b\\", 40);
    EXPECT_EQ(op.PageNumber, 12);
    ASSERT_EQ(op.Controls.size(), 4u);
    EXPECT_EQ(op.Controls[0].Text,
              "object HeaderED: QLineEdit\r\n  text = Sklep<CR><LF>Nr 1 <#$9C>\r\n"
              "  enabled = 1\r\nend\r\n");
    // The edit's whole state lives in Text, so its Properties stay empty.
    EXPECT_EQ(op.Controls[0].Properties, "");
    EXPECT_EQ(op.Controls[1].Properties, "ItemIndex = 1\r\nStyle = 2\r\n");
    // A grid's Text carries no properties; its sizes and every cell, listed as Cells [c, r], go
    // into Properties instead.
    EXPECT_EQ(op.Controls[3].Text, "object PaymentsSG: QTableWidget\r\nend\r\n");
    EXPECT_EQ(op.Controls[3].Properties,
              "ColCount = 2\r\nRowCount = 2\r\nCells [0, 0] = Forma\r\nCells [0, 1] = Karta\r\n"
              "Cells [1, 0] = Kwota\r\nCells [1, 1] = 12.50\r\n");
    // A null page gives an operation with no controls rather than a failure.
    EXPECT_TRUE(MakeSequence("x", nullptr, "", 0).Controls.empty());
}

TEST(PageSnapshot, RestoresTheSameStateAfterTheFileSkippingControlsThePageLacks) {
    auto page = headerPage();
    TSequences list;
    list.Add(MakeSequence("Nagłówek", &page, "#t", 0));
    // This control is added only to the list; after the trip through the file RestorePage must
    // pass over it, so `restored` still equals the page's four controls.
    list.Item(0)->Controls.push_back({"GoneED", "object GoneED: QLineEdit\r\nend\r\n", ""});
    TSequences read;
    ASSERT_TRUE(DecodeOperations(EncodeOperations(list), read));
    RestorePage(page, *read.Item(0));
    EXPECT_EQ(page.restored, page.controls);
}

TEST(PageSnapshot, MissingNumbersAndAbsurdGridsRaiseAConversionError) {
    const struct {
        ControlKind kind;
        const char* properties;
    } cases[] = {
        {ControlKind::ComboBox, "Style = 0\r\n"},
        {ControlKind::ComboBox, "ItemIndex = \r\nStyle = 0\r\n"},
        {ControlKind::StringGrid, "ColCount = 2\r\n"},
        {ControlKind::StringGrid, "ColCount = 100000\r\nRowCount = 100000\r\n"},
        {ControlKind::StringGrid, "ColCount = -1\r\nRowCount = 3\r\n"},
    };
    // Each case lacks a number StoredState needs or gives grid sizes it refuses, so each must
    // throw EConvertError instead of returning a partial state; the properties text labels a
    // failing case.
    for (const auto& c : cases)
        EXPECT_THROW(StoredState({"X", "", c.properties}, c.kind), EConvertError) << c.properties;
    // A missing cell line empties the cell.
    const auto grid = StoredState({"G", "", "colcount = 1\r\nROWCOUNT = 2\r\nCells [0, 1] = b\r\n"},
                                  ControlKind::StringGrid);
    // Keys match regardless of case (colcount, ROWCOUNT); with one column and two rows only Cells
    // [0, 1] is given, so the vector comes back as an empty first cell and then "b".
    EXPECT_EQ(grid.cells, (std::vector<std::string>{"", "b"}));
}

}  // namespace
}  // namespace tarq::sequences
