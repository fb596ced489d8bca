/*
 * Checks the reply parsers, error texts and port-name rules directly on strings, with no port or
 * printer involved. Contents built with withCode carry a valid check code, so any check problem a
 * parser reports comes from the test on purpose. Content passed without a valid code shows how a
 * parser reports a bad or missing check code. Lines are compared after u() converts them from the
 * system code page to UTF-8, so the expectations can be written as plain literals.
 */
#include <gtest/gtest.h>

#include "comm/frame_codec.h"
#include "platform/codepage.h"
#include "service/engine/error_texts.h"
#include "service/engine/port_names.h"
#include "service/engine/reply_parsers.h"

namespace tarq::engine {
namespace {

std::string u(const std::string& system) {
    return systemToUtf8(system);
}

std::vector<std::string> utf8(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        out.push_back(u(l));
    return out;
}

// Appends the check code for the exact content, giving the form that parsers verify before reading
// fields.
std::string withCode(const std::string& content) {
    return content + wire::checkCode(content);
}

// The kind-2 layout: after the date come seven rates (23/8/5/0/100/101/101), the receipt count 12,
// seven totalizers, cash 99.5 and the unique number. A rate of 100 renders as ZW and 101 as an
// unused rate. Error code 0 renders with a colon and no text, and the date stays unpadded as
// 24-3-7.
TEST(CashInfo, KindTwoWithSevenRatesHasSevenRatesAndNoTotalizerZ) {
    const std::string content =
        withCode("2#X0;1;0;1;5;0;24;3;7/23/8/5/0/100/101/101/12/1/2/3/4/5/6/7/99.5/UNQ");
    const auto info = parseCashInfo(content, {}, printerErrorText);
    EXPECT_FALSE(info.checkProblem);
    const std::vector<std::string> expected = {"Ostatni błąd: 0",
                                               "Tryb fiskalny = 1",
                                               "Tryb transakcyjny = 0",
                                               "Poprawna transakcja = 1",
                                               "Ilość zerowań RAM = 0",
                                               "Data ostatniego zapisu = 24-3-7",
                                               "PTU A = 23%",
                                               "PTU B = 8%",
                                               "PTU C = 5%",
                                               "PTU D = 0%",
                                               "PTU E = ZW",
                                               "PTU F = Stawka nieużywana",
                                               "PTU G = Stawka nieużywana",
                                               "Ilość paragonów = 12",
                                               "Totalizer A = 1",
                                               "Totalizer B = 2",
                                               "Totalizer C = 3",
                                               "Totalizer D = 4",
                                               "Totalizer E = 5",
                                               "Totalizer F = 6",
                                               "Totalizer G = 7",
                                               "Gotówka w kasie = 99.5",
                                               "Numer unikatowy = UNQ"};
    EXPECT_EQ(utf8(info.lines), expected);
}

// The check code here is a literal 00, so checkProblem is set and its message gives the code found
// and the one expected. With secondCurrency, the amount after the CR that follows the unique
// number becomes the last line, after the unique number. Error code 18 is known, so it renders
// with its text and code and sets errorPresent.
TEST(CashInfo, SecondCurrencyAndKnownErrorAndBadCheckCode) {
    const std::string content =
        "2#X18;1;0;1;5;0;24;3;7/23/100/1/10/0/7/UNQ\r3.5/"
        "00";
    CashInfoRequest request;
    request.secondCurrency = true;
    const auto info = parseCashInfo(content, request, printerErrorText);
    EXPECT_TRUE(info.errorPresent);
    EXPECT_EQ(u(info.lines.front()),
              "Ostatni błąd = Nieprawidłowa stawka PTU towaru (Kod błędu: 18)");
    EXPECT_EQ(u(info.lines[info.lines.size() - 2]), "Numer unikatowy = UNQ");
    EXPECT_EQ(u(info.lines.back()), "Gotówka w drugiej walucie = 3.5");
    ASSERT_TRUE(info.checkProblem);
    EXPECT_EQ(u(*info.checkProblem).rfind("Błędna suma kontrolna (jest 00 a powinno być ", 0), 0u);
}

TEST(CashInfo, NonNumericErrorFieldAndUFormRates) {
    CashInfoRequest request;
    request.uRates = true;
    const auto info =
        parseCashInfo("1#Xzz;1;0;1;5;0;24;3;7/99.99/98.99/1/0/0/0/5/U", request, printerErrorText);
    EXPECT_FALSE(info.errorPresent);
    EXPECT_EQ(u(info.lines[0]), "Ostatni błąd: ???");
    EXPECT_EQ(u(info.lines[6]), "PTU A = Stawka nieużywana");
    EXPECT_EQ(u(info.lines[7]), "PTU B = ZW");
}

// Code 0 has no text at all. An unknown code gets a generic text that keeps a double space before
// the parenthesis. 999 and 76 come from the same table as the other codes.
TEST(ErrorTexts, ZeroUnknownAndPharmacyCodes) {
    EXPECT_EQ(printerErrorText(0), "");
    EXPECT_EQ(u(printerErrorText(777)), "Nieznany błąd  (Kod błędu: 777)");
    EXPECT_EQ(u(printerErrorText(999)), "Brak papieru (Kod błędu: 999)");
    EXPECT_EQ(u(printerErrorText(76)), "Błąd pola <nazwa> (Kod błędu: 76)");
}

// Two-digit years below 50 map to 20xx and years from 50 up map to 19xx. A four-digit year is
// taken as it stands and a trailing seconds field is dropped. Text that is not a clock reply gives
// an empty string.
TEST(Replies, ClockYearsAroundFifty) {
    EXPECT_EQ(parseClock("1#C49;1;2;3;4"), "2049-01-02 03:04");
    EXPECT_EQ(parseClock("1#C50;12;31;23;59"), "1950-12-31 23:59");
    EXPECT_EQ(parseClock("1#C2024;3;7;12;30;15"), "2024-03-07 12:30");
    EXPECT_EQ(parseClock("nothing"), "");
}

// 65535 stands for no number, both for an empty reply and for an E reply with no digits. With 2 as
// the second argument, the reply is read inside its surrounding control bytes. parseErrorReport
// takes the code before #Z and the sequence id after it.
TEST(Replies, ErrorNumberAndReport) {
    EXPECT_EQ(parseErrorNumber("", 0), 65535);
    EXPECT_EQ(parseErrorNumber("\x1bP1#E\x1b\\", 0), 65535);
    EXPECT_EQ(parseErrorNumber("\x1bP1#E1022\x1b\\", 0), 1022);
    EXPECT_EQ(parseErrorNumber("\x02\x1bP1#E7\x03", 2), 7);
    const auto report = parseErrorReport("\x1bP2#Z$l\x1b\\", 0);
    EXPECT_EQ(report.code, "2");
    EXPECT_EQ(report.sequenceId, "$l");
    EXPECT_EQ(parseErrorReport("", 1).code, "");
}

// A 0 in the second field of the last-document reply renders as nonzero totalizers. The header
// keeps its trailing CR. A test result with no digit means not tested, 0 means failure and 1 means
// OK. For fiscal records, the field count and the Macedonian flag choose the kind: six fields give
// 1, or 2 when the flag is set, and eleven fields give 4. The 25 reply gives 8, and unparsable
// text gives 0.
TEST(Replies, LastDocumentHeaderTestAndRecords) {
    const auto doc = parseLastDocument(withCode("50#X17/0/"));
    EXPECT_FALSE(doc.checkProblem);
    EXPECT_EQ(u(doc.lines[0]), "Numer ostatniego dokumentu = 17");
    EXPECT_EQ(u(doc.lines[1]), "Stan totalizerów: Niezerowe");
    EXPECT_EQ(parseHeader(withCode("1#USHOP\r")).header, "SHOP\r");
    EXPECT_EQ(parseTestResult("1#T#T"), "Nie testowany");
    EXPECT_EQ(u(parseTestResult("1#T0#T")), "Błąd");
    EXPECT_EQ(parseTestResult("1#T1#T"), "OK");
    struct Case {
        std::string content;
        bool macedonian;
        int kind;
    } cases[] = {
        {withCode("10#X1;24;3;7;0;0/"), false, 1},
        {withCode("10#X1;2;3;4;5;6;7;8;9;10;11/"), false, 4},
        {withCode("10#X1;24;3;7;0;0/"), true, 2},
        {withCode("25#X0;0;0;0;0;0/"), false, 8},
        {"garbage", false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseFiscalMemoryRecord(c.content, c.macedonian).kind, c.kind) << c.content;
}

// Hub names match without regard to case. A known suffix picks its own channel, while an unknown
// suffix or none falls back to channel 1. Under protocol 2 every name maps to channel 3, and UTAX
// is never master. For port kinds, empty and BRAK mean no port, lpt means parallel and tcp: means
// network.
TEST(HubChannels, SpecialNamesFallBackAndTaxiChannel) {
    struct Case {
        const char* name;
        int protocol;
        int id;
        const char* channel;
        const char* link;
        bool master;
    } cases[] = {
        {"TarqCommHub AUX 1", 0, 10, "AUX 1", "AUX 1", true},
        {"TarqCommHub AUX 2", 0, 11, "AUX 2", "AUX 2", true},
        {"tarqcommhub pc2", 0, 12, "PC2", "PC2", true},
        {"TARQCOMMHUB UTAX", 0, 3, "uTax", "uTax", false},
        {"TARQCOMMHUB SCANNER3", 1, 9, "Scanner3", "Scanner3", true},
        {"TARQCOMMHUB EFT", 0, 13, "EFT", "EFT", true},
        {"TarqCommHub", 0, 1, "PRNChannel1", "PRNLink1", true},
        {"TarqCommHub AUX 3", 0, 1, "PRNChannel1", "PRNLink1", true},
        {"TarqCommHub", 2, 3, "RFT-RFP", "Druvex Pl", true},
        {"TARQCOMMHUB UTAX", 2, 3, "RFT-RFP", "Druvex Pl", false},
    };
    for (const auto& c : cases) {
        const auto s = hubChannelFor(c.name, c.protocol);
        EXPECT_EQ(s.channelId, c.id) << c.name;
        EXPECT_EQ(s.channelName, c.channel) << c.name;
        EXPECT_EQ(s.linkName, c.link) << c.name;
        EXPECT_EQ(s.master, c.master) << c.name;
    }
    EXPECT_EQ(portKindOf(""), PortKind::None);
    EXPECT_EQ(portKindOf("BRAK"), PortKind::None);
    EXPECT_EQ(portKindOf("lpt1"), PortKind::Parallel);
    EXPECT_EQ(portKindOf("tcp:10.0.0.5:9100"), PortKind::Network);
}

}  // namespace
}  // namespace tarq::engine
