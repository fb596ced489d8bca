/*
 * Checks conversion between raw bytes and readable text made of angle-bracket names such as <ESC>
 * and <#$XX> hex escapes. Two tables are covered: one for communication bytes, and an engine table
 * that names fewer bytes. It also checks the hex helpers and the EConvertError messages they raise
 * on bad input.
 */
#include "comm/control_chars.h"

#include <gtest/gtest.h>

namespace tarq::comm {
namespace {

TEST(ControlChars, BytesToText) {
    struct Case {
        std::string bytes, text;
    };
    // Bytes below 0x20 get names, and '{', 0x7F and bytes above 0x7F become <#$XX> with two
    // upper-case digits. The other printable characters in these cases pass through.
    const Case cases[] = {
        {"\x1bP1#e\x1b\\", "<ESC>P1#e<ESC>\\"},
        {std::string("\0\x09\x0c\x1f", 4), "<NUL><WCK><FF><US>"},
        {" AZaz", " AZaz"},
        {"{\x7f\xb9\xff", "<#$7B><#$7F><#$B9><#$FF>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(controlCharsToText(c.bytes), c.text) << c.text;
}

TEST(ControlChars, TextToBytes) {
    struct Case {
        std::string text, bytes;
    };
    // A decoded byte is read again together with the text that follows, so "<#$3C>#$41>" first
    // yields '<' and then reads "<#$41>" as 'A'. An unclosed name such as "<LF" stays literal
    // text, and a hex escape keeps only the low 8 bits of its value.
    const Case cases[] = {
        {"<#$41><CR>", "A\r"},
        {"<ESC>P1#e<ESC>\\", "\x1bP1#e\x1b\\"},
        {"x<#$G1>y<#$42>", "xyB"},      // an invalid escape disappears, later ones are read
        {"a<#$4", "a"},                 // no closing '>'
        {"<#$b9><#$1FF>", "\xb9\xff"},  // lower case digits; low 8 bits
        {"<#$3C>#$41>", "A"},           // an escape may produce the start of another
        {"<#<#$24>41>", "A"},           // ... or the end of one begun before it
        {"<LF<CR>>", "<LF\r>"},
        {"<WCK><NUL>", std::string("\t\0", 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textToControlChars(c.text), c.bytes) << c.text;
}

TEST(ControlChars, HexNumbers) {
    // A leading minus is allowed, and the empty string reads as 0.
    EXPECT_EQ(hexToInt64("-1F"), -31);
    EXPECT_EQ(hexToInt64("7fffffffffffffff"), INT64_MAX);
    EXPECT_EQ(hexToInt64(""), 0);
    EXPECT_EQ(hexDigitValue('c'), 12);
    const std::string bytes("\x00\x7f\x80\xff\rA", 6);
    EXPECT_EQ(bytesToHex(bytes), "007F80FF0D41");
    EXPECT_EQ(hexToBytes("007f80FF0D41"), bytes);

    struct Failure {
        std::function<void()> call;
        const char* message;
    };
    // A bad character is shown by its decimal code, and the hex string in a message leaves out one
    // leading minus. An odd number of digits rejects the whole string.
    const Failure failures[] = {
        {[] { hexDigitValue('g'); }, "Invalid hex char (#103)"},
        {[] { hexToInt64("-1G"); }, "Invalid hex string (1G)"},
        {[] { hexToInt64("--1"); }, "Invalid hex string (-1)"},
        {[] { hexToBytes("ABC"); }, "Invalid hex string (ABC)"},
        {[] { hexToBytes("0G"); }, "Invalid hex char (#71)"},
    };
    for (const Failure& f : failures) {
        try {
            f.call();
            ADD_FAILURE() << "no error for " << f.message;
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), f.message);
        }
    }
}

}  // namespace
}  // namespace tarq::comm

namespace tarq::comm {
namespace {

TEST(EngineChars, NamesItsTwentyTwoBytesAndEscapesTheRest) {
    // 0x00, which the first table names <NUL>, is escaped here, as is 0x0B; ESC is named in both
    // tables.
    EXPECT_EQ(engineCharsToText("\x1bP#t\x1b\\"), "<ESC>P#t<ESC>\\");
    EXPECT_EQ(engineCharsToText(std::string("\x00\x0b\x09\x7b\xA5", 5)),
              "<#$00><#$0B><WCK><#$7B><#$A5>");
}

TEST(EngineChars, ReadsBackNamesAndEscapes) {
    // Unlike the first table, this one keeps a malformed escape apart from its '<', and a name
    // that is not in this table stays as text.
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"<ESC>P1#e<ESC>\\", "\x1bP1#e\x1b\\"},
        {"<#$0b><#$A5>", "\x0b\xA5"},
        {"<#$zz>x", "#$zz>x"},  // malformed: loses its '<' only
        {"<#$41", "#$41"},
        {"a<b>", "a<b>"},
        {"<VT>", "<VT>"},  // not in this table
    };
    for (const auto& c : cases)
        EXPECT_EQ(textToEngineChars(c.text), c.bytes) << c.text;
}

}  // namespace
}  // namespace tarq::comm
