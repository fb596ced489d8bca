// The text form records take across the C interface.
#include <gtest/gtest.h>

#include "driverlib/control/record_text.h"

namespace tarq {
namespace {

// Values holding ';', '\', '=', nothing at all, or non-ASCII letters survive recordToText followed
// by recordFromText, field for field, with the repeated Name key kept in order.
TEST(RecordText, TextsWithSeparatorsComeBackAsTheyWentIn) {
    Record names{"TarqFPTaxRateNames", {}};
    for (const char* name : {"A;B", "back\\slash", "x=y", "", "Żywność;", "\\;"})
        names.fields.emplace_back("Name", Variant(std::string(name)));
    const std::string text = recordToText(names);
    // The first 17 characters show the writing rule: a ';' inside a value becomes
    // backslash-semicolon, while a plain ';' separates fields.
    EXPECT_EQ(text.substr(0, 17), "Name=A\\;B;Name=ba");
    const Record back = recordFromText(text);
    ASSERT_EQ(back.fields.size(), names.fields.size());
    for (std::size_t i = 0; i < names.fields.size(); ++i) {
        EXPECT_EQ(back.fields[i].first, "Name");
        EXPECT_EQ(back.fields[i].second.toString(), names.fields[i].second.toString()) << i;
    }
}

// Reading is lenient. Empty text gives no fields, and empty or '='-less segments are dropped. A
// value keeps every '=' after the first, and a backslash that escapes nothing stays.
TEST(RecordText, ReadsWhatCallersWriteByHand) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> fields;
    };
    const Case cases[] = {
        {"", {}},
        {"TotalsUsed=3;TotalA=12.5", {{"TotalsUsed", "3"}, {"TotalA", "12.5"}}},
        {"junk;Rate=23;;", {{"Rate", "23"}}},  // a field without '=' is skipped
        {"Name=a=b", {{"Name", "a=b"}}},
        {"Name=ends\\", {{"Name", "ends\\"}}},  // a lone trailing backslash stays
    };
    for (const Case& c : cases) {
        const Record r = recordFromText(c.text);
        ASSERT_EQ(r.fields.size(), c.fields.size()) << c.text;
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ(r.fields[i].first, c.fields[i].first) << c.text;
            EXPECT_EQ(r.fields[i].second.toString(), c.fields[i].second) << c.text;
        }
    }
}

}  // namespace
}  // namespace tarq
