// The operation-list file and the two small sequence files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "comm/control_chars.h"
#include "service/sequences/opr_file.h"
#include "service/sequences/sequence_files.h"

using tarq::comm::engineCharsToText;

namespace tarq::sequences {
namespace {

namespace fs = std::filesystem;

// Writes a 32-bit number as four bytes, lowest first, in the form the decoder reads lengths and
// counts; negative values keep their two's-complement bits, so -1 gives four 0xFF bytes.
std::string number(std::int32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return out;
}
// A length-prefixed string: its size as four bytes, then its bytes, which is how each key line of
// an operation is stored.
std::string str(const std::string& s) {
    return number(static_cast<std::int32_t>(s.size())) + s;
}

// Each sample carries one filled control and one all-empty control, so equality checks cover both
// the control list and blank entries; PageNumber 7 has to survive the round trip.
TSequence sample(const std::string& name, const std::string& bytes, int interval) {
    TSequence s;
    s.Name = name;
    s.Interval = interval;
    s.Sequence = bytes;
    s.PageNumber = 7;
    s.Controls = {
        {"RateCO", "object RateCO: QComboBox\r\nend\r\n", "ItemIndex = 2\r\nStyle = 0\r\n"},
        {"", "", ""}};
    return s;
}

// Every byte value, CR and LF and the bytes above 'z' among them, in one sequence.
std::string allBytes() {
    std::string s;
    for (int b = 0; b < 256; ++b)
        s += static_cast<char>(b);
    // A real CRLF and an escape-framed command at the end give the printable form known markers to
    // check.
    return s + "\r\n\x1bP0#e\x1b\\";
}

// Each process uses its own temp directory, named by its pid, and the whole directory is removed
// after each test.
class OprFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tarq-opr-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

// An empty list writes a zero-byte file. Reading that file clears a list that already held an
// entry and reports success, while a missing file throws instead of returning false.
TEST_F(OprFile, EmptyListWritesAnEmptyFileThatReadsBackEmpty) {
    TSequences list;
    ASSERT_TRUE(WriteOperationsFile(path("empty.opr"), list));
    EXPECT_EQ(fs::file_size(path("empty.opr")), 0u);
    TSequences read;
    read.Add(sample("old", "x", 1));
    EXPECT_TRUE(ReadOperationsFile(path("empty.opr"), read));
    EXPECT_TRUE(read.Empty());
    EXPECT_THROW(ReadOperationsFile(path("missing.opr"), read), std::runtime_error);
}

// The name has non-ASCII bytes and the sequence holds every byte value. Saving twice to the same
// path shows that the second save replaces the first (interval 20 wins), and the directory ends up
// holding only the one file.
TEST_F(OprFile, EveryByteAndTheIntervalSurviveASaveOverAnOlderFile) {
    TSequences list;
    list.Add(sample("Paragon \xa3\xf3\xbf", allBytes(), 1500));
    list.Add(sample("", "", 0));
    ASSERT_TRUE(WriteOperationsFile(path("list.opr"), list));
    list.Item(0)->Interval = 20;
    ASSERT_TRUE(WriteOperationsFile(path("list.opr"), list));
    TSequences read;
    ASSERT_TRUE(ReadOperationsFile(path("list.opr"), read));
    EXPECT_EQ(read, list);
    // The printable form keeps the sequence on its one line.
    const auto bytes = EncodeOperations(list);
    const auto printable = engineCharsToText(allBytes());
    EXPECT_EQ(printable.find_first_of("\r\n"), std::string::npos);
    EXPECT_TRUE(printable.ends_with("<CR><LF><ESC>P0#e<ESC>\\"));
    EXPECT_NE(bytes.find("Sequence = " + printable + "\r\n"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);  // no copy left beside it
}

// Each key line is a length-prefixed string ending in CRLF, and the trailing number(0) is an empty
// control count. Item past the last entry gives nullptr.
TEST(OprDecode, KeysAreFoundWithoutRegardToCase) {
    const std::string bytes = str("sequencename = Raport\r\n") + str("INTERVAL = 250\r\n") +
                              str("sequence = <ESC>P#t<ESC>\\\r\n") + str("pagenumber = 4\r\n") +
                              number(0);
    TSequences list;
    ASSERT_TRUE(DecodeOperations(bytes, list));
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Item(0)->Name, "Raport");
    EXPECT_EQ(list.Item(0)->Interval, 250);
    EXPECT_EQ(list.Item(0)->Sequence, "\x1bP#t\x1b\\");
    EXPECT_EQ(list.Item(0)->PageNumber, 4);
    EXPECT_EQ(list.Item(1), nullptr);
}

// Every cut inside the second operation makes decoding fail, yet the first, complete operation is
// still kept in the list unchanged.
TEST(OprDecode, AFileCutAnywhereInAnOperationKeepsTheWholeOnesBeforeIt) {
    TSequences list;
    list.Add(sample("first", "\x1bP#t\x1b\\", 10));
    list.Add(sample("second", allBytes(), 20));
    const auto whole = EncodeOperations(list);
    // The size of the first operation alone marks where the second one begins.
    const auto firstSize = EncodeOperations([&] {
                               TSequences one;
                               one.Add(*list.Item(0));
                               return one;
                           }())
                               .size();
    // Cutting exactly at firstSize would leave a whole one-operation file, so the cuts start one
    // byte later.
    for (std::size_t cut = firstSize + 1; cut < whole.size(); ++cut) {
        TSequences read;
        ASSERT_FALSE(DecodeOperations(std::string_view(whole).substr(0, cut), read)) << cut;
        ASSERT_EQ(read.Count(), 1u) << cut;
        EXPECT_EQ(*read.Item(0), *list.Item(0));
    }
}

// A bad length, control count or number fails at once and leaves the list empty, even when the
// head lines before it were valid; for example, 0x7fffffff promises about 2 GiB while only three
// bytes follow.
TEST(OprDecode, ImpossibleLengthsCountsAndNumbersFailAtOnce) {
    const std::string head =
        str("SequenceName = A\r\n") + str("Interval = 0\r\n") + str("Sequence = B\r\n");
    const std::string page = str("PageNumber = 1\r\n");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"huge length", number(0x7fffffff) + "abc"},
        {"negative length", number(-1) + "abc"},
        {"length past the end", head + number(100) + "PageNumber = 1"},
        {"millions of controls", head + page + number(50'000'000) + str("x") + str("") + str("")},
        {"negative count", head + page + number(-5)},
        {"count past the end", head + page + number(2) + str("a") + str("b") + str("c")},
        {"page number not a number", head + str("PageNumber = x\r\n") + number(0)},
        {"page number missing", head + str("Page = 1\r\n") + number(0)},
        {"interval not a number", str("SequenceName = A\r\n") + str("Interval = soon\r\n") +
                                      str("Sequence = B\r\n") + page + number(0)},
    };
    for (const auto& c : cases) {
        TSequences list;
        EXPECT_FALSE(DecodeOperations(c.bytes, list)) << c.what;
        EXPECT_TRUE(list.Empty()) << c.what;
    }
}

// A .seq file holds the sequence bytes with nothing added, so its size equals the input. For each
// operation the script writes a "// name" line, the printable command after "PC -> ", then a fixed
// "// Kontrola" line and "PC <- CheckPrinter", each line ending in CRLF.
TEST_F(OprFile, SequenceFileIsTheRawBytesAndTheScriptHasFourLinesPerOperation) {
    WriteSequenceFile(path("one.seq"), allBytes());
    EXPECT_EQ(ReadSequenceFile(path("one.seq")), allBytes());
    EXPECT_EQ(fs::file_size(path("one.seq")), allBytes().size());
    TSequences list;
    list.Add(sample("Zegar", "\x1bP24;3;7;12;30;0$c\r\x1b\\", 0));
    list.Add(sample("Test", "#t", 0));
    WriteTestScript(path("s.tdf"), list);
    std::ifstream in(path("s.tdf"), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(text,
              "// Zegar\r\nPC -> <ESC>P24;3;7;12;30;0$c<CR><ESC>\\\r\n// Kontrola\r\n"
              "PC <- CheckPrinter\r\n// Test\r\nPC -> #t\r\n// Kontrola\r\nPC <- CheckPrinter\r\n");
}

}  // namespace
}  // namespace tarq::sequences
