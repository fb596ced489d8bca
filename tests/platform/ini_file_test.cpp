/*
 * Tests IniFile, which reads and rewrites profile files whose section and key names match in any
 * case. Reads must tolerate messy files the way the profile functions do, and they return the
 * caller's default for anything missing or unparsable. Writes rewrite the file with CRLF line
 * ends, keep every line they do not touch, create the file only on the first write, and refuse
 * names or values that would add lines, leaving the file as it was. Each test works in a temporary
 * folder from the fixture.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/temp_file_fixture.h"
#include "platform/codepage.h"
#include "platform/locale_settings.h"

namespace tarq {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public test::TempFileTest {
  protected:
    void SetUp() override { MakeFolderFor("test.ini"); }
};

// Keys before any section, comments, junk, odd spacing, quotes, duplicates and LF-only line ends.
const char* const kMessyFile =
    "orphan=1\n"
    "; comment=1\r\n"
    "[Receipt]\r\n"
    "  Cashier  =  Jan Kowalski  \r\n"
    "this line is junk\n"
    "[broken\n"
    "Footer=\"  quoted  \"\r\n"
    "cashier=second\r\n"
    "Empty=\r\n"
    "\r\n"
    "[receipt]\r\n"
    "Late=1\r\n"
    "[Other]\r\n"
    "Cashier=other\r\n";

TEST_F(IniFileTest, ReadsLikeTheProfileFunctions) {
    writeRaw(kMessyFile);
    const IniFile ini(path_);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // "[broken" has no closing bracket, so it opens no section, and Footer, cashier and Empty
    // still belong to Receipt. The later "cashier" duplicate loses to the first match.
    const Case cases[] = {
        {"RECEIPT", "CASHIER", "Jan Kowalski"},  // trimmed, any case, the first match
        {"Receipt", "Footer", "  quoted  "},     // quotes around the whole value go
        {"Receipt", "Empty", ""},
        {"Receipt", "Late", "default"},  // a repeated section does not answer
        {"Receipt", "this line is junk", "default"},
        {"Receipt", "orphan", "default"},  // keys before any section belong to none
        {"", "orphan", "default"},
        {"Receipt", "comment", "default"},
        {"Other", "Cashier", "other"},
        {"Missing", "Cashier", "default"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.readString(c.section, c.key, "default"), c.expected)
            << c.section << "/" << c.key;
    }
    // Each section is listed once under its first spelling, so the repeated [receipt] adds
    // nothing. The key list likewise skips the duplicate cashier.
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Receipt", "Other"}));
    EXPECT_EQ(ini.keys("receipt"), (std::vector<std::string>{"Cashier", "Footer", "Empty"}));
    EXPECT_TRUE(ini.valueExists("receipt", "empty"));
    EXPECT_FALSE(ini.valueExists("Other", "Footer"));
    EXPECT_EQ(IniFile((dir_ / "none.ini").string()).readString("A", "B", "d"), "d");
    // Reading from a path that is a folder behaves like a missing file: it gives the default
    // instead of throwing.
    EXPECT_EQ(IniFile(dir_.string()).readString("A", "B", "d"), "d");  // a folder, not a file
}

TEST_F(IniFileTest, NumbersAndBooleans) {
    writeRaw(
        "[N]\r\nplain=42\r\nsigned= -7 \r\nplus=+3\r\nlead=12abc\r\nword=yes\r\nhuge="
        "99999999999999999999999\r\ntwo=2\r\nzero=0\r\nfrac=1.5\r\ncomma=2,25\r\nnan=nan\r\n");
    const IniFile ini(path_);
    struct Case {
        const char* key;
        long integer;
        bool boolean;
    };
    // readInteger takes an optional sign and the leading digits of the trimmed value, so "12abc"
    // gives 12, while words and overflowing digits give the default. readBool is false for zero
    // and true for other integers, and gives the default where no integer parses.
    const Case cases[] = {
        {"plain", 42, true}, {"signed", -7, true}, {"plus", 3, true},
        {"lead", 12, true},  {"word", -1, true},   {"huge", -1, true},
        {"two", 2, true},    {"zero", 0, false},   {"missing", -1, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.readInteger("n", c.key, -1), c.integer) << c.key;
        EXPECT_EQ(ini.readBool("n", c.key, true), c.boolean) << c.key;
    }
    EXPECT_DOUBLE_EQ(ini.readFloat("N", "frac", 0), 1.5);
    // readFloat uses the current locale's decimal separator. "2,25" therefore fails under the dot
    // and succeeds once the override sets a comma, and "nan" is refused either way.
    EXPECT_DOUBLE_EQ(ini.readFloat("N", "comma", -1), -1);
    EXPECT_DOUBLE_EQ(ini.readFloat("N", "nan", -1), -1);
    overrideLocaleSettings(LocaleSettings{',', '.', "dd.MM.yyyy"});
    EXPECT_DOUBLE_EQ(ini.readFloat("N", "comma", -1), 2.25);
    // The override is process-wide, so clearing it here keeps later tests on the real locale.
    overrideLocaleSettings(std::nullopt);
}

TEST_F(IniFileTest, WritesKeepEveryOtherLineInPlace) {
    writeRaw(
        "; settings\n"
        "[Configuration]\n"
        "Port = COM1\n"
        "junk line\n"
        "\n"
        "[Other]\n"
        "A=1\n");
    IniFile ini(path_);
    ini.writeString("CONFIGURATION", "port", "COM2");
    ini.writeInteger("configuration", "Speed", 9600);
    ini.writeBool("Other", "Flag", false);
    ini.writeString("New", "Name", utf8ToSystem("Łódź \"x\""));
    // The updated key keeps its spelling and the text before "=", including the space, and only
    // the value after it changes. A new key goes after the section's last non-blank line, so Speed
    // lands after the junk line and before the blank line. A new section follows a blank
    // separator. Inner quotes and code-page bytes are written exactly as given.
    EXPECT_EQ(readRaw(),
              "; settings\r\n"
              "[Configuration]\r\n"
              "Port =COM2\r\n"
              "junk line\r\n"
              "Speed=9600\r\n"
              "\r\n"
              "[Other]\r\n"
              "A=1\r\n"
              "Flag=0\r\n"
              "\r\n"
              "[New]\r\n"
              "Name=\xA3\xF3"
              "d\x9F \"x\"\r\n");
    // Quotes are stripped only when they surround the whole value, so these inner ones come back
    // as written.
    EXPECT_EQ(systemToUtf8(ini.readString("new", "name")), "Łódź \"x\"");
    EXPECT_FALSE(ini.readBool("Other", "Flag", true));
}

TEST_F(IniFileTest, FileIsCreatedOnFirstWriteOnly) {
    IniFile ini(path_);
    // Erasing or deleting in a file that does not exist changes nothing and must not create the
    // file.
    ini.eraseSection("Receipt");
    ini.deleteKey("Receipt", "Key");
    EXPECT_FALSE(fs::exists(path_));
    ini.writeBool("Receipt", "Online", true);
    EXPECT_EQ(readRaw(), "[Receipt]\r\nOnline=1\r\n");
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey) {
    writeRaw(
        "[Keep]\r\nA=1\r\n"
        "[Gone]\r\nB=2\r\n; its comment\r\n"
        "[Keep2]\r\nC=3\r\nc=4\r\nD=5\r\n"
        "[GONE]\r\nE=6\r\n");
    IniFile ini(path_);
    // eraseSection drops every section whose name matches in any case, together with its comment
    // lines. deleteKey drops each matching key, here both "C" and "c".
    ini.eraseSection("gone");
    ini.deleteKey("keep2", "C");
    EXPECT_EQ(readRaw(), "[Keep]\r\nA=1\r\n[Keep2]\r\nD=5\r\n");
    EXPECT_FALSE(ini.sectionExists("Gone"));
    // The writer of documents erases a section and writes it anew.
    ini.writeString("Keep", "A", "9");
    ini.eraseSection("Keep");
    ini.writeString("Keep", "Z", "1");
    // A section that is erased and then written again is appended at the end after a blank line,
    // not put back where it was.
    EXPECT_EQ(readRaw(), "[Keep2]\r\nD=5\r\n\r\n[Keep]\r\nZ=1\r\n");
}

TEST_F(IniFileTest, RefusedWritesLeaveTheFileAsItWas) {
    const std::string original = "[S]\r\nK=1\r\n";
    writeRaw(original);
    IniFile ini(path_);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each refused write would let a name or value change the file's structure. The cases are a
    // line break, a bracket closing the section, "=" in a key, an empty or blank key, and a key
    // that starts like a comment or a section header.
    const Case refused[] = {
        {"S", "K", "1\r\n[Evil]\r\nX=1"},
        {"S", "K", "a\nb"},
        {"S\n", "K", "1"},
        {"S]", "K", "1"},
        {"S", "K=2", "1"},
        {"S", "", "1"},
        {"S", " ", "1"},
        {"S", ";K", "1"},
        {"S", "[K]", "1"},
    };
    for (const auto& c : refused) {
        EXPECT_THROW(ini.writeString(c.section, c.key, c.value), std::invalid_argument)
            << c.key << "=" << c.value;
    }
    EXPECT_EQ(readRaw(), original);

    IniFile folder(dir_.string());
    // With a folder in the file's place, the write throws runtime_error and the folder is left
    // standing.
    EXPECT_THROW(folder.writeString("S", "K", "1"), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(dir_));
    IniFile nowhere((dir_ / "missing" / "x.ini").string());
    EXPECT_THROW(nowhere.writeString("S", "K", "1"), std::runtime_error);
    // The failed writes left nothing behind: the folder holds only the test file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tarq
