/*
 * Tests the status-reply parsers on replies framed between ESC P and ESC backslash.
 * ParseFullStatus splits a "#X" full status into its head fields, record date, slash-separated
 * fields and unique number, and reports Ok, NotFramed or Malformed. FamilyRateCount derives how
 * many tax rates a reply carries from its slash count and mode digit, and ParseClockReply accepts
 * only a framed "#C" reply with six numbers.
 */
#include "driverlib/protocol/status_reply.h"

#include <gtest/gtest.h>

namespace tarq {
namespace {

// Each reply opens with this byte plus "P" and closes with this byte plus a backslash.
const std::string kEsc = "\x1b";

// A family "#X" reply with six rates: 1 date "/" + 6 rates + count + 6 totals + J + cash = 16.
std::string SixRateReply(const std::string& mode = "1") {
    // The date 9;3;7 becomes 2009-03-07. Sixteen slashes mark off 15 fields after the date, and
    // the text after the last slash is the unique number.
    return kEsc + "P" + mode + "#X0;1;0;1;5;0;9;3;7/22/7/0/101/101/100/42/" +
           "100.5/20/0/0/0/0/3.5/124/ABC12345678" + kEsc + "\\";
}

TEST(FullStatus, ParsesHeadDateFieldsAndUniqueNumber) {
    FullStatusReply reply;
    ASSERT_EQ(ParseFullStatus(SixRateReply(), reply), ReplyParse::Ok);
    EXPECT_EQ(reply.modeDigit, "1");
    EXPECT_EQ(reply.nativeError, 0);
    EXPECT_TRUE(reply.fiscal);
    EXPECT_FALSE(reply.receiptOpen);
    EXPECT_TRUE(reply.lastReceiptOk);
    EXPECT_EQ(reply.counter, 5);
    EXPECT_EQ(reply.lastRecordDate, (DateTime{2009, 3, 7}));
    EXPECT_EQ(reply.slashCount, 16);
    EXPECT_EQ(reply.fields.size(), 15u);
    EXPECT_EQ(reply.uniqueNumber, "ABC12345678");
    EXPECT_EQ(FamilyRateCount(reply), 6);
}

// Under the default mode digit, 16 slashes give 6 rates, 17 give 7 and 12 give 4. Mode digit "2"
// gives 7 whatever the slash count, and a reply with only 2 slashes gives 0.
TEST(FullStatus, RateCountRule) {
    FullStatusReply reply;
    reply.slashCount = 17;
    EXPECT_EQ(FamilyRateCount(reply), 7);
    reply.slashCount = 12;
    EXPECT_EQ(FamilyRateCount(reply), 4);
    reply.modeDigit = "2";
    EXPECT_EQ(FamilyRateCount(reply), 7);
    reply = {};
    reply.slashCount = 2;
    EXPECT_EQ(FamilyRateCount(reply), 0);
}

// Two-digit years 49 and below read as 20xx, and 50 and above as 19xx. An impossible date
// (February 30) or non-numeric parts leave the 1900-01-01 default, while the reply as a whole
// still parses Ok.
TEST(FullStatus, RecordDateCenturyAndInvalidDates) {
    const struct {
        const char* date;
        DateTime expected;
    } cases[] = {{"49;12;31/", {2049, 12, 31}},
                 {"50;1;1/", {1950, 1, 1}},
                 {"9;2;30/", {1900, 1, 1}},
                 {"x;;/", {1900, 1, 1}}};
    for (const auto& c : cases) {
        FullStatusReply reply;
        ASSERT_EQ(ParseFullStatus(kEsc + "P1#X0;0;0;0;0;0;" + c.date + "X" + kEsc + "\\", reply),
                  ReplyParse::Ok)
            << c.date;
        EXPECT_EQ(reply.lastRecordDate, c.expected) << c.date;
    }
}

// Text without the opening frame is NotFramed. Framed input that is cut short, or has a
// non-numeric head field, is Malformed, including cuts that end before the closing ESC backslash.
TEST(FullStatus, GarbageNeverParses) {
    FullStatusReply reply;
    EXPECT_EQ(ParseFullStatus("garbage", reply), ReplyParse::NotFramed);
    EXPECT_EQ(ParseFullStatus("", reply), ReplyParse::NotFramed);
    const std::string full = SixRateReply();
    for (const std::string& bad : {kEsc + "P", kEsc + "P1#X", kEsc + "P1#X0;1;0;1",
                                   kEsc + "P1#Xa;1;0;1;5;0;9;3;7/x" + kEsc + "\\",
                                   kEsc + "P1#X0;1;0;1;5;0;9;3;7/22/7", full.substr(0, 20)}) {
        EXPECT_EQ(ParseFullStatus(bad, reply), ReplyParse::Malformed) << bad;
    }
}

// Only a framed "#C" reply with exactly six integers yields the vector. An unframed reply, five
// numbers, a non-numeric part or a different command yields nothing.
TEST(ClockReply, SixNumbersOrNothing) {
    EXPECT_EQ(ParseClockReply(kEsc + "P1#C9;3;7;14;5;30" + kEsc + "\\"),
              (std::vector<int>{9, 3, 7, 14, 5, 30}));
    for (const std::string& bad : {std::string("#C1;2;3;4;5;6"), kEsc + "P1#C9;3;7;14;5",
                                   kEsc + "P1#C9;3;x;14;5;30" + kEsc, kEsc + "P1#X"}) {
        EXPECT_FALSE(ParseClockReply(bad)) << bad;
    }
}

}  // namespace
}  // namespace tarq
