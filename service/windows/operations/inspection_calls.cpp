// The page calls of the inspection pages: they ask the printer and show its answers on the page.
#include <chrono>
#include <cstdio>
#include <thread>

#include "comm/control_chars.h"
#include "comm/frame_codec.h"
#include "comm/status_bits.h"
#include "service/engine/engine_text.h"
#include "service/engine/error_texts.h"
#include "service/engine/kr270.h"
#include "service/windows/operations/page_calls.h"
#include "service/windows/operations/page_text.h"

using tarq::comm::textToEngineChars;

namespace tarq::windows::operations::calls {
namespace {

using engine::sys;
using Clock = std::chrono::steady_clock;

// Uses the steady clock, so changes to the wall clock do not affect the result. The count is
// truncated to whole milliseconds and cast to int.
int msSince(Clock::time_point start) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

void showTime(PageContext& c, int ms) {
    c.set("TimePanel", "Czas wykonania: " + std::to_string(ms) + " ms");
}

// Joins the lines with newlines and adds no trailing newline. For example, {"a","b"} gives "a\nb".
// An empty vector gives "". Leading empty lines add nothing, because the separator is only added
// once text is non-empty.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

// For example, 10 gives "0x0A". The 8-byte buffer holds the four characters and the terminator.
std::string hexByte(unsigned char b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

// Fiscal-memory record blocks: title, then each field's label.
struct RecordLayout {
    // Record type number, matched against FiscalMemoryRecord::kind.
    int kind;
    const char* title;
    // labels[i] names the record's field 6 + i, which follows the six common fields.
    std::vector<const char*> labels;
};

// The daily-report labels, used as they are for kinds 1 and 4 and extended for kind 3.
const std::vector<const char*> kDailyLabels = {"   Ilość paragonów: ",
                                               "   Ilość anulowanych paragonów: ",
                                               "   Ilość zmian bazy danych: ",
                                               "   Wartość anulowanych paragonów: ",
                                               "   Wartość sprzedaży w stawce A: ",
                                               "   Wartość sprzedaży w stawce B: ",
                                               "   Wartość sprzedaży w stawce C: ",
                                               "   Wartość sprzedaży w stawce D: ",
                                               "   Wartość sprzedaży w stawce E: ",
                                               "   Wartość sprzedaży w stawce F: ",
                                               "   Wartość sprzedaży w stawce G: "};

const std::vector<RecordLayout>& recordLayouts() {
    // Built once, on the first call, as a function-local static. Kind 3 copies the daily labels
    // and appends two more, giving 13 labels.
    static const std::vector<RecordLayout> layouts = [] {
        auto pharmacy = kDailyLabels;
        pharmacy.push_back("   Ilość wycen: ");
        pharmacy.push_back("   Suma opłat: ");
        return std::vector<RecordLayout>{
            {1, ". Rekord raportu dobowego:", kDailyLabels},
            {4, ". Rekord raportu dobowego:", kDailyLabels},
            {2,
             ". Rekord raportu dobowego(wersja macedońska):",
             {"   Numer raportu: ", "   Łączna wartość paragonów brutto: ",
              "   Łączna wartość podatku: ", "   Ilość wydruków: ",
              "   Numer ostatniego paragonu: ", "   Ilość paragonów zwrotu: ",
              "   Łączna wartość paragonów zwrotów: ",
              "   Łączna wartość paragonów zwrotów macedońskich: ",
              "   Ilość paragonów zwrotu macedońskich: "}},
            {3, ". Rekord raportu dobowego:", pharmacy},
            {5,
             ". Rekord zmian stawek VAT:",
             {"   Stawka A: ", "   Stawka B: ", "   Stawka C: ", "   Stawka D: ", "   Stawka E: ",
              "   Stawka F: ", "   Stawka G: "}},
            {6,
             ". Rekord zerowania pamięci RAM:",
             {"   Przyczyna zerowania: ", "   Numer zerowania: "}},
            {7, ". Rekord rozpoczęcia sprzedaży po zerowaniu pamięci RAM:", {}},
            {8, ". Rekord sygnalizujący, że nie ma więcej rekordów do odczytania.", {}},
        };
    }();
    return layouts;
}

// Linear search that returns the first match. It returns nullptr for kinds not in the table, which
// fiscalMemoryBlock turns into an unknown-record heading.
const RecordLayout* recordLayout(int kind) {
    for (const auto& l : recordLayouts())
        if (l.kind == kind) return &l;
    return nullptr;
}

}  // namespace

// Produces one record's text lines in order: the heading with its running number, a date line when
// all six common fields are present, and then one line per label of the record's layout.
std::vector<std::string> fiscalMemoryBlock(int number, const engine::FiscalMemoryRecord& r,
                                           bool polish) {
    std::vector<std::string> lines;
    const RecordLayout* layout = recordLayout(r.kind);
    // The six common fields: the record's running number, then year, month, day, hour and
    // minute. The printer's number leads the block; the count read so far stands in without it.
    const auto field = [&](std::size_t i) { return i < r.fields.size() ? r.fields[i] : ""; };
    // Field 0 is used unless it is empty or the record is the end marker (kind 8). For example,
    // field 0 "17" gives "17. Rekord raportu dobowego:". An empty field 0 with number 3 gives "3.
    // ...".
    const std::string running = field(0).empty() || r.kind == 8 ? std::to_string(number) : field(0);
    lines.push_back(running + (layout ? sys(layout->title) : sys(". Nieznany rekord")));
    // Formats the fields in the order year-month-day hour:minute, separated by '-', a space and
    // ':'.
    if (r.fields.size() >= 6 && r.kind != 8)
        lines.push_back(sys("   Data i czas: ") + field(1) + "-" + field(2) + "-" + field(3) + " " +
                        field(4) + ":" + field(5));
    // For an unknown kind, only the heading and date lines are returned.
    if (!layout) return lines;
    for (std::size_t i = 0; i < layout->labels.size(); ++i) {
        const std::string label = layout->labels[i];
        // For kinds 1 and 4, the rate-G label is the last label, so skipping it only drops the
        // final line. Field positions of the other labels are not shifted.
        if (!polish && (r.kind == 1 || r.kind == 4) && label.find("stawce G") != std::string::npos)
            continue;
        const std::size_t at = 6 + i;
        // A field the record lacks still produces its label, with an empty value.
        lines.push_back(sys(label) + (at < r.fields.size() ? r.fields[at] : std::string()));
    }
    return lines;
}

// Tries every code from 1 to 255 and keeps only those with non-empty text. Each kept code becomes
// a "code|text" row, and rows are separated by newlines.
void errorList(PageContext& c) {
    std::string rows;
    for (int code = 1; code < 256; ++code) {
        const auto text = engine::printerErrorText(code);
        if (text.empty()) continue;
        rows += (rows.empty() ? "" : "\n") + std::to_string(code) + "|" + text;
    }
    c.set("ErrorsSG", rows);
}

// The protocol combo box index chooses which ReadCashInfo switches are set, or which other read is
// made instead.
void cashInformation(PageContext& c) {
    const int item = c.v.number("FstRqProtocolCO");
    const auto start = Clock::now();
    std::vector<std::string> lines;
    engine::CashInfoSwitches sw;
    switch (item) {
        // Indices 0 and 1 behave the same and set only the u switch.
        case 0:
        case 1:
            sw.u = true;
            lines = c.kr.ReadCashInfo(sw);
            break;
        case 2:
            // Index 2 sends the default switches unchanged.
            lines = c.kr.ReadCashInfo(sw);
            break;
        case 3:
            sw.secondVariant = true;
            lines = c.kr.ReadCashInfo(sw);
            break;
        case 4:
            sw.secondCurrency = true;
            lines = c.kr.ReadCashInfo(sw);
            break;
        case 5:
            lines = c.kr.ReadFiscalMemoryInfo();
            break;
        case 6:
            sw.firstVariant = true;
            lines = c.kr.ReadCashInfo(sw);
            break;
        case 7:
            sw.euro = true;
            lines = c.kr.ReadCashInfo(sw);
            break;
        // Any other index, including a negative one, reads the last document.
        default:
            lines = c.kr.ReadLastDocument();
            break;
    }
    c.set("FstRqME", joined(lines));
    // The time is measured locally around the whole call. readClock instead takes the time that
    // the engine reports.
    showTime(c, msSince(start));
}

// ReadClock writes its own execution time through the pointer, and that value is what is shown.
void readClock(PageContext& c) {
    int ms = 0;
    c.set("ClockLb", c.kr.ReadClock(&ms));
    showTime(c, ms);
}

// Tests run in the order of this table, not by number. The number is both the suffix of the page's
// checkbox name and the value passed to RunPrinterTest.
void printerTests(PageContext& c) {
    // Box number → result line head, in the page's order.
    struct Test {
        int number;
        const char* head;
        bool fiscal;
    };
    static const Test tests[] = {
        {1, "ROM fiskalnego - ", true},
        {20, "RAM fiskalnego (szybki) - ", true},
        {6, "RAM fiskalnego (wolny) - ", true},
        {5, "Zegar czasu rzeczywistego - ", true},
        {7, "Pamięć fiskalna - ", true},
        {4, "Mechanizm drukujący - ", true},
        {2, "Akumulator - ", true},
        {3, "Wyświetlacz klienta - ", true},
        {10, "ROM aplikacyjnego - ", false},
        {9, "RAM aplikacyjnego - ", false},
        {11, "Wyświetlacz LCD - ", false},
        {12, "Klawiatura - ", false},
        {37, "Czujnik zwijania - ", false},
        {13, "Głośniczek - ", false},
        {14, "Diody świecące - ", false},
        {15, "Szuflada - ", false},
        {18, "Zworki - ", false},
        {19, "Sygnały modemowe - ", false},
        {31, "RS232 - COM2 - ", false},
        {16, "Pokrywa - ", false},
        {17, "Stacyjka - ", false},
        {50, "RS232 - COM3 - ", false},
        {51, "RS232 - COM4 - ", false},
        {41, "EEPROM - ", false},
        {35, "RS232 - COM1 - ", false},
        {38, "Podświetlenie wyświetlacza obsługi - ", false},
        {39, "Podświetlenie wyświetlacza klienta - ", false},
    };
    // Index 0 of the module combo box selects the fiscal tests. Any other index selects the
    // application tests.
    const bool fiscal = c.v.number("TestsModuleCO") == 0;
    for (const auto& t : tests) {
        if (t.fiscal != fiscal) continue;
        // For example, fiscal test 20 reads "FiscTest20CB" and application test 37 reads
        // "ApplTest37CB".
        const std::string box =
            std::string(fiscal ? "FiscTest" : "ApplTest") + std::to_string(t.number) + "CB";
        if (!c.v.on(box)) continue;
        c.append("TestInfoRE", sys(t.head) + c.kr.RunPrinterTest(t.number));
        // When pump returns false, the remaining tests are skipped, and the results already
        // appended stay.
        if (!c.pump()) return;
    }
}

void checkGoodsSale(PageContext& c) {
    const auto answer = c.kr.CheckGoodsSale(c.v.get("DBRepRSNameED"), c.v.get("DBRepRSRateED"));
    if (answer.empty()) {
        c.set("DBRepRSResultLB", "Brak odpowiedzi");
        return;
    }
    // A field 0 of exactly "1" shows as blocked ("Tak"); anything else shows "Nie". Field 1 is
    // shown as the rate.
    const auto fields = replyFields(answer);
    c.set("DBRepRSResultLB",
          "Towar zablokowany: " + std::string(part(fields, 0) == "1" ? "Tak" : "Nie") +
              ", stawka PTU = " + part(fields, 1));
}

void readExchangeRate(PageContext& c) {
    c.set("ExchangeRateLB", c.kr.ReadExchangeRate(c.v.get("ExchangeCurrencyED")));
}

void readVersion(PageContext& c) {
    int ms = 0;
    // The flag is true only when the protocol combo box is at index 1.
    const auto text = c.kr.ReadVersion(c.v.number("VersionProtocolCO") == 1, &ms);
    // The answer is split on '/'. For example, "A/B/C" fills the printer type with A, the fiscal
    // module version with B and the application module version with C.
    const auto parts = splitAny(text, "/");
    c.set("PrinterTypeLB", part(parts, 0));
    c.set("FiscModuleVerLB", part(parts, 1));
    c.set("ApplModuleVerLB", part(parts, 2));
    showTime(c, ms);
}

// Optionally sends ENQ and then DLE, each controlled by its own checkbox. The reply byte is shown
// in hex with its round-trip time, and each bit goes into its own box.
void status(PageContext& c) {
    struct Query {
        const char *check, *label, *prefix;
        unsigned char code;
        int bits;
    };
    static const Query queries[] = {
        {"StatusEnqCB", "StatusEnqLB", "EnqBit", wire::ENQ, wire::kEnqFlagCount},
        {"StatusDleCB", "StatusDleLB", "DleBit", wire::DLE, wire::kDleFlagCount}};
    bool first = true;
    for (const auto& q : queries) {
        // The 100 ms pause comes only before the second query, and it happens whether or not that
        // query is checked.
        if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        first = false;
        // An unchecked query resets its label to "..." and empties every one of its bit boxes.
        if (!c.v.on(q.check)) {
            c.set(q.label, "...");
            for (int bit = 0; bit < q.bits; ++bit)
                c.set(std::string(q.prefix) + std::to_string(bit) + "CB", "");
            continue;
        }
        const auto start = Clock::now();
        const unsigned char b = c.kr.SendControlByte(q.code);
        // For example, reply 0x05 after 12 ms shows "0x05  12 ms".
        c.set(q.label, hexByte(b) + "  " + std::to_string(msSince(start)) + " ms");
        // Bit i set gives "1". For example, 0x05 fills box 0 and box 2 with "1" and the rest with
        // "0", for q.bits boxes.
        for (int bit = 0; bit < q.bits; ++bit)
            c.set(std::string(q.prefix) + std::to_string(bit) + "CB", (b >> bit) & 1 ? "1" : "0");
    }
}

void lastError(PageContext& c) {
    const int code = c.kr.ReadErrorNumber();
    c.set("ErrorCodeLB", std::to_string(code));
    c.set("ErrorDescriptionLB", c.kr.ErrorText(code));
}

void receiveSequence(PageContext& c) {
    const bool byDelimiter = c.v.number("ReadEndRG") == 1;
    std::string delimiter = c.v.get("ReadDelimiterEd");
    // "\\" stands for the byte "\".
    if (delimiter == "\\\\") delimiter = "\\";
    // Reading by delimiter keeps only the first character. An empty field stays empty, because
    // substr(0, 1) of "" is "".
    if (byDelimiter && delimiter.size() != 1) delimiter = delimiter.substr(0, 1);
    // 256 is passed to number as its fallback value.
    const int count = c.v.number("ReadByteCountEd", 256);
    // In delimiter mode the limit is fixed at 1024 bytes and the count field is ignored. In count
    // mode the delimiter passed is empty.
    c.kr.ReadReply(byDelimiter ? delimiter : std::string(), byDelimiter ? 1024 : count);
}

// Sends only the memo lines that isCommandLine accepts, each converted by textToEngineChars. A
// false pump stops before the next line.
void sendTextFile(PageContext& c) {
    for (const auto& line : memoLines(c.v.get("TextFileME"))) {
        if (!isCommandLine(line)) continue;
        c.kr.SendSequence(textToEngineChars(line));
        if (!c.pump()) return;
    }
}

// Start combo box index 0 means the read starts by date. The date text is split on '-', ' ' and
// ':'. The memo is cleared before the first record.
void readFiscalMemory(PageContext& c) {
    engine::FiscalMemoryStart start;
    start.byDate = c.v.number("FMReadBegCO") == 0;
    start.extendedPackets = c.v.on("FMRead2009CB");
    start.dateTime = splitAny(c.v.get("FMReadBegDateED"), "- :");
    start.recordNumber = c.v.get("FMReadBegNumberED");
    c.set("FMRecordsME", "");
    c.kr.BeginFiscalMemoryRead(start);
    // number counts the records shown, starting at 1, and serves as fiscalMemoryBlock's fallback
    // running number. If the read is already done after BeginFiscalMemoryRead, no record is read.
    for (int number = 1; !c.kr.FiscalMemoryReadDone; ++number) {
        const auto record = c.kr.ReadFiscalMemoryRecord(c.v.on("FMReadNewMKCB"));
        // Polish layout rules apply unless the engine reports a Macedonian printer.
        for (const auto& line : fiscalMemoryBlock(number, record, !c.kr.Macedonian()))
            c.append("FMRecordsME", line);
        // A false pump breaks out of the loop, and the end line is still appended below.
        if (!c.pump()) break;
    }
    c.append("FMRecordsME", "--- Koniec odczytu ---");
}

// Shows the authorization state as text when its leading number is 0 to 11, together with the
// second value and the item list.
void authorizationState(PageContext& c) {
    static const char* const states[] = {"Transakcja niezainicjowana (stan spoczynku)",
                                         "Transakcja zainicjowana",
                                         "Transakcja przesłana do terminala",
                                         "Karta odczytana",
                                         "Zaakceptowano kwotę",
                                         "Wprowadzono PIN",
                                         "Próba połączenia z Centrum Rozliczeniowym",
                                         "Dane przesłane do centrum rozliczeniowego",
                                         "Autoryzacja głosowa",
                                         "Weryfikacja podpisu",
                                         "Błąd",
                                         "Transakcja zakończona"};
    const auto s = c.kr.ReadAuthorizationState();
    int state = -1;
    // std::stoi reads a leading number, so "3x" gives 3. Non-numeric or overflowing text throws,
    // and state stays -1.
    try {
        state = std::stoi(s.first);
    } catch (const std::exception&) {
    }
    // For example, "4" shows the fifth state text. "12" or non-numeric text is shown as received.
    c.set("AuthStateLB", state >= 0 && state < 12 ? sys(states[state]) : s.first);
    c.set("AuthState2LB", s.second);
    c.set("AuthStateME", joined(s.items));
}

void currentReceiptValue(PageContext& c) {
    c.set("CurrReceiptLB", c.kr.ReadCurrentReceiptValue());
}

}  // namespace tarq::windows::operations::calls
