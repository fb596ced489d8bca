#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tarq {
namespace {

// The system code page is process-wide: each test starts from the default.
class CodePage : public ::testing::Test {
  protected:
    void SetUp() override { setSystemCodePage("CP1250"); }
    void TearDown() override { setSystemCodePage("CP1250"); }
};

TEST_F(CodePage, EveryPolishLetterRoundTrips) {
    struct Letter {
        const char* utf8;
        const char* cp1250;
    };
    const Letter letters[] = {
        {"ą", "\xB9"}, {"ć", "\xE6"}, {"ę", "\xEA"}, {"ł", "\xB3"}, {"ń", "\xF1"}, {"ó", "\xF3"},
        {"ś", "\x9C"}, {"ź", "\x9F"}, {"ż", "\xBF"}, {"Ą", "\xA5"}, {"Ć", "\xC6"}, {"Ę", "\xCA"},
        {"Ł", "\xA3"}, {"Ń", "\xD1"}, {"Ó", "\xD3"}, {"Ś", "\x8C"}, {"Ź", "\x8F"}, {"Ż", "\xAF"},
    };
    for (const auto& letter : letters) {
        SCOPED_TRACE(letter.utf8);
        EXPECT_EQ(utf8ToSystem(letter.utf8), letter.cp1250);
        EXPECT_EQ(systemToUtf8(letter.cp1250), letter.utf8);
    }
    const std::string text = std::string("Zażółć gęślą jaźń\r\n") + '\0' + "end";
    EXPECT_EQ(systemToUtf8(utf8ToSystem(text)), text);
}

TEST_F(CodePage, NothingVanishesSilently) {
    // 0x81, 0x83, 0x88, 0x90 and 0x98 are undefined in Windows-1250: each stands for the control
    // character of its number and comes back as itself, so every byte survives UTF-8.
    EXPECT_EQ(systemToUtf8("a\x98z"), "a\xC2\x98z");
    std::string every;
    for (int b = 1; b < 256; ++b)
        every += static_cast<char>(b);
    EXPECT_EQ(utf8ToSystem(systemToUtf8(every)), every);
    EXPECT_EQ(utf8ToSystem("\xC2\x80"), "?");  // U+0080: 0x80 is the euro sign here
    struct Case {
        std::string utf8;
        std::string system;
    };
    const Case cases[] = {
        {"1 €", "1 \x80"},  // held by the code page
        {"a\xE4\xB8\xAD"
         "b",
         "a?b"},  // a character it cannot hold
        {"a\xFF"
         "b",
         "a?b"},                      // not UTF-8 at all
        {"a\xC5", "a?"},              // cut short at the end
        {"\xF0\x9F\x98\x80!", "?!"},  // outside the basic plane: one mark, not four
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToSystem(c.utf8), c.system) << c.utf8;
    EXPECT_EQ(utf8ToSystem(std::string(5000, 'x') + "ł"), std::string(5000, 'x') + "\xB3");
}

TEST_F(CodePage, OtherCodePagesByName) {
    EXPECT_EQ(fromUtf8("ąŁ", "CP852"), "\xA5\x9D");
    EXPECT_EQ(toUtf8("\xB1\xA3", "ISO-8859-2"), "ąŁ");
    setSystemCodePage("CP1251");
    EXPECT_EQ(systemCodePage(), "CP1251");
    EXPECT_EQ(utf8ToSystem("Ж"), "\xC6");
    EXPECT_THROW(setSystemCodePage("NO-SUCH-PAGE"), std::invalid_argument);
    EXPECT_EQ(systemCodePage(), "CP1251");
    EXPECT_THROW(toUtf8("x", "NO-SUCH-PAGE"), std::invalid_argument);
}

TEST_F(CodePage, ComparesWithoutRegardToCase) {
    EXPECT_TRUE(equalsIgnoreCase("Receipt", "RECEIPT"));
    EXPECT_TRUE(equalsIgnoreCase(utf8ToSystem("Łódź Żółw"), utf8ToSystem("łÓDŹ żÓŁW")));
    EXPECT_FALSE(equalsIgnoreCase(utf8ToSystem("Łódź"), utf8ToSystem("Lodz")));
    EXPECT_FALSE(equalsIgnoreCase("Receipt", "Receipts"));
}

}  // namespace
}  // namespace tarq
