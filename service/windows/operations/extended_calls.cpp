// The page calls of the receipt extras and the extended device pages: each passes the page's
// values to a catalogue operation and reads the answers, some on the second link.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "comm/control_chars.h"
#include "comm/frame_codec.h"
#include "comm/status_bits.h"
#include "platform/codepage.h"
#include "service/engine/engine_text.h"
#include "service/engine/kr270.h"
#include "service/windows/operations/page_calls.h"
#include "service/windows/operations/page_text.h"

using tarq::comm::EConvertError;
using tarq::comm::bytesToHex;
using tarq::comm::engineCharsToText;
using tarq::comm::hexToBytes;

namespace tarq::windows::operations::calls {
namespace {

using engine::Operation;
using engine::sys;

// Lines are joined with "\n" between them and no trailing newline; an empty vector gives "". The
// separator depends on the text so far, so a leading empty line is dropped from the joined result.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

// Returns Run's success. When pc2 is true the command goes over the second link.
bool send(PageContext& c, Operation op, const engine::CommandArgs& args = {}, bool pc2 = false) {
    return c.kr.Run(op, args, pc2);
}

// T converts a page field to the printer's character form, and A below converts an amount field.
// Both read through the engine.
std::string T(PageContext& c, const std::string& name) {
    return c.kr.ConvertForPrinter(c.v.get(name));
}

std::string A(PageContext& c, const std::string& name) {
    return c.kr.AmountForPrinter(c.v.get(name));
}

// The content between "P" and the terminator of an answer.
std::string content(const std::string& reply) {
    return engine::replyContent(reply, 0);
}

}  // namespace

// Ports are reset first so bytes left from earlier traffic do not prefix the answer. The reply is
// read up to "\\", at most 1024 characters, on the same link the command went out on. A failed
// send gives an empty reply.
std::string exchange(PageContext& c, Operation op, const engine::CommandArgs& args, bool pc2) {
    c.kr.ResetPorts();
    if (!send(c, op, args, pc2)) return {};
    return c.kr.ReadReply("\\", 1024, pc2);
}

void extraLines(PageContext& c) {
    // In the order of the page's kinds.
    static constexpr Operation kinds[] = {Operation::ExtraLineAmount4,
                                          Operation::ExtraLineAmount8,
                                          Operation::ExtraLineEmpty,
                                          Operation::ExtraLineNumbered,
                                          Operation::ExtraLineNumberedTwoTexts,
                                          Operation::ExtraLineNumberedAmount,
                                          Operation::ExtraLineFree};
    // An index outside the table, such as -1 from an empty combo, falls back to the free line.
    const int index = c.v.number("ExtraLinesKindCO");
    send(c, index >= 0 && index < std::ssize(kinds) ? kinds[index] : Operation::ExtraLineFree,
         {{c.v.get("ExtraLinesNumberED")},
          {c.v.get("ExtraLinesText1ED"), c.v.get("ExtraLinesText2ED")},
          {c.v.get("ExtraLinesAmountED")}});
}

void discountMethod(PageContext& c) {
    send(c, Operation::DiscountMethod, {{std::to_string(c.v.number("DiscountMethodRG"))}, {}, {}});
}

// Kind 0 sends a day count. Kind 1 and any higher kind send the date pieces in page order (first
// piece first, not reversed as on the command pages), choosing the on-date or lock-date operation.
void inspectionDate(PageContext& c) {
    const std::vector<std::string> texts = {c.v.get("InspectionText1ED"),
                                            c.v.get("InspectionText2ED")};
    const auto d = splitAny(c.v.get("InspectionDateED"), "-.");
    switch (c.v.number("InspectionKindRG")) {
        case 0:
            send(c, Operation::InspectionAfterDays, {{}, texts, {c.v.get("InspectionDaysED")}});
            break;
        case 1:
            send(c, Operation::InspectionOnDate, {{}, texts, {part(d, 0), part(d, 1), part(d, 2)}});
            break;
        default:
            send(c, Operation::InspectionLockDate,
                 {{}, texts, {part(d, 0), part(d, 1), part(d, 2)}});
            break;
    }
}

void authorizationCode(PageContext& c) {
    send(c, Operation::AuthorizationCode, {{}, {c.v.get("AuthCodeED")}, {}});
}

void transactionDiscount(PageContext& c) {
    send(c, Operation::TransactionDiscount,
         {{std::to_string(c.v.number("TrsDiscKindCO"))},
          {c.v.get("TrsDiscDescED")},
          {c.v.get("TrsDiscValueED")}});
}

void rateDiscount(PageContext& c) {
    // Kind;rate (or item) index, value, name and description: the layout of the drivers' "$L".
    send(c, Operation::RateDiscount,
         {{std::to_string(c.v.number("RateDiscKindCO")),
           std::to_string(c.v.number("RateDiscRateCO"))},
          {c.v.get("RateDiscNameED"), c.v.get("RateDiscDescED")},
          {c.v.get("RateDiscValueED")}});
}

void subtotalDiscount(PageContext& c) {
    send(c, Operation::SubtotalDiscount,
         {{std::to_string(c.v.number("SubDiscKindCO"))},
          {c.v.get("SubDiscNameED")},
          {c.v.get("SubDiscValueED")}});
}

// Begin, lines and end are each gated by their own box, so a report can be sent in separate steps.
// The first cell of each grid row is the line number, and the remaining cells are arguments. For
// example, a row "5","abc","" sends line "5" with the one argument "abc".
void nonFiscalReport(PageContext& c) {
    const std::string type = c.v.get("NonFiscalReportTypeCB");
    const std::string header = c.v.get("NonFiscalReportHeaderIndexCB");
    const bool alone = c.v.on("NonFiscalReportAloneCB");
    if (c.v.on("NonFiscalReportBeginCB"))
        send(c, Operation::NonFiscalReportBegin, {{type, header}, {}, {}});
    if (c.v.on("NonFiscalReportLinesCB"))
        for (const auto& row : c.v.rows("NonFiscalReportLineArgumentsSG")) {
            std::vector<std::string> arguments;
            for (std::size_t i = 1; i < row.size(); ++i) {
                // A cell holding 0xA8 marks an argument without a value; an empty cell, none.
                if (row[i] == "\xA8")
                    arguments.emplace_back();
                else if (!row[i].empty())
                    arguments.push_back(row[i]);
            }
            send(c, Operation::NonFiscalReportLine, {{row[0]}, arguments, {}});
        }
    if (c.v.on("NonFiscalReportEndCB"))
        send(c, Operation::NonFiscalReportEnd,
             {{type, alone ? "1" : "0"},
              {c.v.get("NonFiscalReportSysNoED"), c.v.get("NonFiscalReportLine1ED"),
               c.v.get("NonFiscalReportLine2ED"), c.v.get("NonFiscalReportLine3ED")},
              {}});
}

// All grid cells are flattened row after row into the texts. Amounts are split on ';' and empty
// pieces dropped, so "1,00;;2,00" gives two amounts.
void prescriptionValuation(PageContext& c) {
    engine::CommandArgs args{{c.v.get("PhPrescNumbersED")}, {}, {}};
    for (const auto& row : c.v.rows("PhPrescSG"))
        args.texts.insert(args.texts.end(), row.begin(), row.end());
    for (const auto& amount : splitAny(c.v.get("PhPrescAmountsED"), ";"))
        if (!amount.empty()) args.amounts.push_back(amount);
    send(c, Operation::PrescriptionDetails, args);
}

// The second column of each row becomes one amount. Rows without it send "0", which keeps the
// count equal to the number of rows.
void printerParameters(PageContext& c) {
    engine::CommandArgs args;
    for (const auto& row : c.v.rows("PrinterParamsSG"))
        args.amounts.push_back(row.size() > 1 ? row[1] : std::string("0"));
    send(c, Operation::SetPrinterParameters, args);
}

// Values are paired with the grid's first column by position. The grid is rebuilt as "name|value"
// lines, and rows beyond the answer's fields get an empty value.
void readPrinterParameters(PageContext& c) {
    c.kr.ResetPorts();
    if (!send(c, Operation::ReadPrinterParameters)) return;
    const auto values = replyFields(content(c.kr.ReadReply(c.kr.Terminator(), 1024)));
    std::string rows;
    const auto names = c.v.rows("PrinterParamsSG");
    for (std::size_t i = 0; i < names.size(); ++i)
        rows += (i ? "\n" : "") + names[i][0] + "|" + (i < values.size() ? values[i] : "");
    c.set("PrinterParamsSG", rows);
}

// The reply is shown through engineCharsToText rather than as raw characters. It comes over the
// second link when the box is ticked.
void tunnelling(PageContext& c) {
    const bool pc2 = c.v.on("TunnelPC2CB");
    const auto data = c.v.get("TunnelDataED");
    const auto reply = exchange(
        c, Operation::Tunnel,
        {{c.v.get("TunnelFuncED"), c.v.get("TunnelChannelED")}, {data}, {c.v.get("TunnelParamED")}},
        pc2);
    c.set("TunnelReplyME", engineCharsToText(reply));
}

// Replies of nine characters or fewer count as no data. The kind is the text between 'P' and the
// next 'l', and the fields run up to ESC '\'. For kind 0, the first two fields are mapped to state
// and type names (for example, state "1" shows "Paragon został otwarty"), and labels start at
// field 2. Other kinds label from field 0, and missing fields print blank.
std::vector<std::string> lastReceiptLines(const std::string& reply) {
    if (reply.size() <= 9) return {sys("Brak danych")};
    const auto p = reply.find('P');
    const auto l = reply.find('l', p == std::string::npos ? 0 : p);
    if (p == std::string::npos || l == std::string::npos) return {sys("Brak danych")};
    const std::string kindText = reply.substr(p + 1, l - p - 1);
    const auto end = reply.find("\x1b\\", l);
    auto fields = replyFields(
        reply.substr(l + 1, end == std::string::npos ? std::string::npos : end - l - 1));
    // The two check characters end the last field.
    if (!fields.empty() && fields.back().size() >= 2)
        fields.back().resize(fields.back().size() - 2);
    // A trailing empty field, left when the check characters were the whole field, is not given a
    // label.
    if (!fields.empty() && fields.back().empty()) fields.pop_back();
    std::vector<std::string> labels;
    std::vector<std::string> lines;
    std::size_t first = 0;
    if (kindText == "0") {
        static const char* const states[] = {"Paragon jest pusty", "Paragon został otwarty",
                                             "Paragon został zamknięty",
                                             "Paragon został anulowany"};
        static const char* const types[] = {"Paragon normalny", "Rozliczenie opakowań"};
        const int state = std::atoi(part(fields, 0).c_str());
        const int type = std::atoi(part(fields, 1).c_str());
        lines.push_back(sys(state >= 0 && state < 4 && !part(fields, 0).empty()
                                ? states[state]
                                : "Nieprawidłowy stan paragonu"));
        lines.push_back(sys(type >= 0 && type < 2 && !part(fields, 1).empty()
                                ? types[type]
                                : "Nieprawidłowy typ paragonu"));
        first = 2;
        labels = {"Nr paragonu",
                  "Data i czas paragonu",
                  "Nr wydruku",
                  "Nr systemowy transakcji",
                  "Nr kasy",
                  "Kasjer",
                  "Ilość pozycji",
                  "Ilość kaucji",
                  "Ilość form płatności",
                  "Razem",
                  "Typ Rabatu",
                  "Nazwa Rabatu",
                  "Razem po Rabacie",
                  "Metoda rozliczania rabatów",
                  "Kaucje wydane",
                  "Karta",
                  "Czek",
                  "Bon",
                  "Kredyt",
                  "Konto klienta",
                  "Przelew",
                  "Nazwa Karty",
                  "Nazwa Czeku",
                  "Nazwa Bonu",
                  "Nazwa Innej f.p.",
                  "Nazwa Kredytu",
                  "Nazwa Konta kl.",
                  "Nazwa Przelewu",
                  "Kurs Euro",
                  "Reszta Euro"};
    } else if (kindText == "1") {
        labels = {"Numer pozycji",
                  "Nazwa",
                  "Kod towaru",
                  "Ilość",
                  "PTU",
                  "Cena",
                  "Brutto",
                  "Rodzaj rabatu",
                  "Opis rabatu",
                  "Rabat",
                  "Nazwa rabatu",
                  "Sumaryczny rabat procentowy",
                  "Wartość po sumarycznych rabatach"};
    } else if (kindText == "2") {
        labels = {"Kod opakowania zwrotnego", "Wartość Brutto"};
    } else if (kindText == "3") {
        labels = {"Kod formy płatności", "Wartość"};
    } else {
        return {sys("Brak danych")};
    }
    for (std::size_t i = 0; i < labels.size(); ++i)
        lines.push_back(sys(labels[i]) + ": " + part(fields, first + i));
    return lines;
}

void lastReceiptData(PageContext& c) {
    const std::string numberText = c.v.get("LastReceiptQuestionNoEd");
    // The fallback of -1 makes an unreadable field fail the range check. "%1.3d" pads to three
    // digits, so 7 is sent as "007"; the query goes over the second link.
    const int number = c.v.number("LastReceiptQuestionNoEd", -1);
    if (number < 0 || number > 255) {
        c.error(sys("Numer rekordu musi być liczbą od 0 do 255") + " (" + numberText + ")");
        return;
    }
    char no[8];
    std::snprintf(no, sizeof no, "%1.3d", number);
    const auto reply =
        exchange(c, Operation::LastReceiptData,
                 {{std::to_string(c.v.number("LastReceiptKindCO")), no}, {}, {}}, true);
    c.set("LastReceiptME", joined(lastReceiptLines(reply)));
}

namespace {
// Checkbox i stands for bit i of the modem-line masks in both modemLines and readModemLines.
const char* const kModemLines[] = {"ModemDtrCB", "ModemRtsCB", "ModemCtsCB",
                                   "ModemDsrCB", "ModemDcdCB", "ModemRiCB"};
}

// Ticked lines go into the set mask and the rest into the reset mask, so every bit lands in
// exactly one of them. For example, DTR and CTS ticked gives set 5 and reset 58.
void modemLines(PageContext& c) {
    int set = 0, reset = 0;
    for (int i = 0; i < 6; ++i)
        (c.v.on(kModemLines[i]) ? set : reset) |= 1 << i;
    send(c, Operation::SetModemLines,
         {{c.v.get("ModemPortED")}, {}, {std::to_string(set), std::to_string(reset)}});
}

// Bit i of the answer's first field ticks or clears checkbox i. An unreadable field gives 0 and
// clears all six boxes.
void readModemLines(PageContext& c) {
    c.kr.ResetPorts();
    if (!send(c, Operation::ReadModemLines, {{c.v.get("ModemPortED")}, {}, {}})) return;
    const auto f = replyFields(content(c.kr.ReadReply(c.kr.Terminator(), 256)));
    const int mask = std::atoi(part(f, 0).c_str());
    for (int i = 0; i < 6; ++i)
        c.set(kModemLines[i], (mask >> i) & 1 ? "1" : "0");
}

// The payload is the bytes 0, 1, and so on up to size-1, with size clamped to 1..255. It is sent
// as hex, the waiting count is queried, and that many are read. The time spans all three calls.
// Only the first break in the rising sequence is reported, followed by the received/sent sizes and
// the milliseconds.
void tunnellingTest(PageContext& c) {
    const bool pc2 = c.v.on("TunnelTestPC2CB");
    const int channel = c.v.number("TunnelTestChannelED", 1);
    const int size = std::clamp(c.v.number("TunnelTestSizeED", 16), 1, 255);
    std::string sent;
    for (int i = 0; i < size; ++i)
        sent += static_cast<char>(i);
    const std::string hex = bytesToHex(sent);
    const auto start = std::chrono::steady_clock::now();
    c.kr.TunnelSend(channel, hex, pc2);
    const int waiting = std::atoi(c.kr.TunnelQuery(channel, 0, pc2).c_str());
    const std::string back = c.kr.TunnelRead(channel, waiting, pc2);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    for (std::size_t i = 1; i < back.size(); ++i)
        if (static_cast<unsigned char>(back[i]) != static_cast<unsigned char>(back[i - 1]) + 1) {
            c.append("TunnelTestME",
                     "incorrect byte!!  last:" +
                         std::to_string(static_cast<unsigned char>(back[i - 1])) +
                         " now:" + std::to_string(static_cast<unsigned char>(back[i])));
            break;
        }
    c.append("TunnelTestME", std::to_string(back.size()) + " / " + std::to_string(sent.size()) +
                                 " B, " + std::to_string(ms) + " ms");
}

namespace {
// The events of a "9^e" answer, separated as the page lists them.
std::string eventList(const std::string& reply) {
    std::string text;
    for (const auto& f : replyFields(content(reply)))
        text += (text.empty() ? "" : "\n ------------------------ \n") + f;
    return text;
}
}  // namespace

void sendEventFlags(PageContext& c) {
    send(c, Operation::SetEventFlags, {{c.v.get("EventsFlagsED")}, {}, {}}, true);
}

void events(PageContext& c) {
    c.set("EventsME", eventList(exchange(c, Operation::ReadEvents, {}, true)));
}

// Returns false only when the command could not be sent, which lets the caller stop polling. An
// empty answer appends nothing to the memo.
bool newEvents(PageContext& c) {
    c.kr.ResetPorts();
    if (!send(c, Operation::ReadEvents, {}, true)) return false;
    // Each tick waits a short while only: a silent printer must not hold the panel.
    const auto list = eventList(c.kr.ReadWithTimeout("\\", 1024, 500, true));
    if (!list.empty()) c.append("EventsME", list);
    return true;
}

// An answer without fields is reported as a wrong function. Otherwise the first three fields are
// labelled, and missing ones show blank.
void pc2Control(PageContext& c) {
    const auto f = replyFields(content(exchange(c, Operation::SecondLinkControl,
                                                {{c.v.get("PC2FuncED"), c.v.get("PC2OptionsED")},
                                                 {c.v.get("PC2DataED")},
                                                 {c.v.get("PC2ValueED")}},
                                                true)));
    if (f.empty()) {
        c.set("PC2ReplyME", sys("Błędna funkcja"));
        return;
    }
    c.set("PC2ReplyME",
          "Status: " + part(f, 0) + "\nOpcje: " + part(f, 1) + "\nDane: " + part(f, 2));
}

// The five labelled fields come from the second-link answer; any field the answer lacks is shown
// empty.
void applicationStatus(PageContext& c) {
    const auto f = replyFields(
        content(exchange(c, Operation::ApplicationStatus,
                         {{c.v.get("AppFuncED"), c.v.get("AppTypeED"), c.v.get("AppOptionsED")},
                          {c.v.get("AppDataED")},
                          {c.v.get("AppAmountED")}},
                         true)));
    c.set("AppReplyME", "Funkcja: " + part(f, 0) + "\nTyp transakcji: " + part(f, 1) +
                            "\nOpcje transakcji: " + part(f, 2) + "\nKwota transakcji: " +
                            part(f, 3) + "\nDane transakcji: " + part(f, 4));
}

namespace {
// Bytes of a picture per "^f" block: twice as many hexadecimal digits stay well inside a frame.
constexpr std::size_t kGraphicBlock = 256;
// A header picture is a few kilobytes; a file far larger is not one (and is not read whole).
constexpr std::size_t kGraphicLimit = 1 << 20;
}  // namespace

// One byte more than the limit is read, so an oversized file is detected without reading it whole.
// A missing or empty file is reported as not found. Blocks are counted with rounding up: 600 bytes
// gives 3 blocks of 256, 256 and 88. Each block sends its index, the block count, its size and the
// total size.
void graphicHeader(PageContext& c) {
    std::ifstream file(systemToUtf8(c.v.get("GraphicFileED")), std::ios::binary);
    std::string picture(kGraphicLimit + 1, '\0');
    file.read(picture.data(), static_cast<std::streamsize>(picture.size()));
    picture.resize(static_cast<std::size_t>(file.gcount()));
    if (!file.is_open() || picture.empty()) {
        c.error(sys("Nie odnaleziono pliku"));
        return;
    }
    if (picture.size() > kGraphicLimit) {
        c.error(sys("Błąd podczas przesyłania pliku"));
        return;
    }
    const std::size_t blocks = (picture.size() + kGraphicBlock - 1) / kGraphicBlock;
    for (std::size_t i = 0; i < blocks; ++i) {
        const std::string data = picture.substr(i * kGraphicBlock, kGraphicBlock);
        c.kr.ResetPorts();
        if (!send(c, Operation::GraphicHeaderBlock,
                  {{},
                   {data},
                   {std::to_string(i), std::to_string(blocks), std::to_string(data.size()),
                    std::to_string(picture.size())}}))
            return;
        // Each block is confirmed by the status byte: the command-done bit.
        c.kr.SendCommand(std::string(1, wire::ENQ), 0);
        // A single status byte is awaited within the reply timeout. No byte is a transfer error,
        // and a byte without the done bit is a printer error.
        const std::string status = c.kr.ReadWithTimeout("", 1, c.kr.ReplyTimeout);
        if (status.empty()) {
            c.error(sys("Błąd podczas przesyłania pliku"));
            return;
        }
        if (!wire::enqCommandOk(static_cast<unsigned char>(status[0]))) {
            c.error(sys("Drukarka zgłosiła błąd"));
            return;
        }
        // When pump returns false the transfer stops after the current block, without a message.
        if (!c.pump()) return;
    }
}

void deleteGraphicHeader(PageContext& c) {
    send(c, Operation::DeleteGraphicHeader);
}

void chooseGraphicFile(PageContext& c) {
    // The chosen path is stored in the system encoding; graphicHeader converts it back before
    // opening.
    const std::string path = c.chooseFile(false, "bmp");
    if (!path.empty()) c.set("GraphicFileED", utf8ToSystem(path));
}

void barcode(PageContext& c) {
    // The page's kinds are the printout line numbers.
    send(c, Operation::PrintBarcode,
         {{c.v.number("BarcodeKindCO") == 0 ? "253" : "254"}, {c.v.get("BarcodeED")}, {}});
}

void networkSettings(PageContext& c) {
    // Radio 1 asks for the service settings with no arguments. The other fields are used only for
    // the normal settings below.
    if (c.v.number("NetKindRG") == 1) {
        send(c, Operation::NetworkServiceSettings);
        return;
    }
    const auto n = [&](const char* name) { return std::to_string(c.v.number(name)); };
    // Names and addresses hold at most 15 characters.
    const auto text = [&](const char* name) { return c.v.get(name).substr(0, 15); };
    send(c, Operation::NetworkSettings,
         {{n("NetPortED"), n("NetDhcpED")},
          {text("NetNameED"), text("NetIpED"), text("NetMaskED"), text("NetGatewayED"),
           text("NetDnsED")},
          {n("NetTcpPortED"), n("NetDhcpED")}});
}

void printoutData(PageContext& c) {
    // The data goes whole (a file's data is not cut short).
    const auto n = [&](const char* name) { return std::to_string(c.v.number(name)); };
    send(c, Operation::PrintoutData,
         {{n("PrintoutKindED")},
          {c.v.get("PrintoutDataED")},
          {n("PrintoutBlockED"), n("PrintoutCountED"), n("PrintoutSizeED")}});
}

// A cancelled choice leaves the fields unchanged. Trailing CR and LF are stripped and the size
// field gets the remaining length, so a file "abc\r\n" gives "abc" and size 3.
void openPrintoutData(PageContext& c) {
    const std::string path = c.chooseFile(false, "txt");
    if (path.empty()) return;
    std::ifstream file(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(file)), {});
    if (!file.is_open()) {
        c.error(sys("Nie odnaleziono pliku"));
        return;
    }
    // The data travels as one text field: the file's line ends do not.
    while (!data.empty() && (data.back() == '\n' || data.back() == '\r'))
        data.pop_back();
    c.set("PrintoutDataED", data);
    c.set("PrintoutSizeED", std::to_string(data.size()));
}

void serialNumber(PageContext& c) {
    send(c, Operation::SetSerialNumber, {{}, {c.v.get("SerialNoED")}, {}});
}

void contrast(PageContext& c) {
    // Kind 0 sends the contrast as a text. Any other kind sends contrast and both backlight values
    // as amounts.
    if (c.v.number("ContrastKindRG") == 0)
        send(c, Operation::SetContrast, {{}, {c.v.get("ContrastED")}, {}});
    else
        send(c, Operation::SetContrastAndBacklight,
             {{}, {}, {c.v.get("ContrastED"), c.v.get("Backlight1ED"), c.v.get("Backlight2ED")}});
}

namespace {
// The tunnel channel that consoleOutput, consoleStart and consoleSend all use for the console.
constexpr int kConsoleChannel = 99;

// Shows what the console wrote back on its channel since the last look.
void consoleOutput(PageContext& c) {
    // A waiting count of zero or less, including an unreadable answer, reads nothing.
    const int waiting = std::atoi(c.kr.TunnelQuery(kConsoleChannel, 0).c_str());
    if (waiting <= 0) return;
    const std::string hex = c.kr.TunnelRead(kConsoleChannel, waiting);
    try {
        c.append("ConsoleME", hexToBytes(hex));
    } catch (const EConvertError&) {
        c.append("ConsoleME", hex);  // not hexadecimal: shown as it came
    }
}
}  // namespace

void consoleStart(PageContext& c) {
    if (send(c, Operation::ConsoleStart)) consoleOutput(c);
}

void consoleStop(PageContext& c) {
    send(c, Operation::ConsoleStop);
}

void consoleSend(PageContext& c) {
    // A carriage return ends the command. The text field is cleared only after the tunnel send
    // succeeded, so a failed command stays for another try.
    const std::string text = c.v.get("ConsoleTextED") + "\r";
    if (!c.kr.TunnelSend(kConsoleChannel, bytesToHex(text))) return;
    c.set("ConsoleTextED", "");
    consoleOutput(c);
}

void dleTest(PageContext& c) {
    // The count is clamped to 0..100000. Each round sends DLE then ENQ, and a false pump ends the
    // loop early. The label then reports the time spent so far.
    const int count = std::clamp(c.v.number("DleTestCountED", 1), 0, 100000);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        c.kr.SendControlByte(wire::DLE);
        c.kr.SendControlByte(wire::ENQ);
        if (!c.pump()) break;
    }
    c.set("DleTestLB", "Czas wykonania: " +
                           std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now() - start)
                                              .count()) +
                           " ms");
}

void electronicCopy(PageContext& c) {
    // Builds day, month and four-digit year with zero padding from the day-month-year field. For
    // example, pieces 1, 2 and 3 give "01020003".
    const auto date = [&](const char* name) {
        const auto d = splitAny(c.v.get(name), "-.");
        char text[16];
        std::snprintf(text, sizeof text, "%2.2d%2.2d%4.4d", std::atoi(part(d, 0).c_str()),
                      std::atoi(part(d, 1).c_str()), std::atoi(part(d, 2).c_str()));
        return std::string(text);
    };
    c.kr.Run(engine::Operation::ElectronicCopy,
             {{}, {"1", "1"}, {date("ECopyFromED"), date("ECopyToED"), "0", "0"}});
    // The reply is awaited for up to 35000 ms and then shown through engineCharsToText.
    c.set("ECopyME", engineCharsToText(c.kr.ReadWithTimeout("\\", 1024, 35000)));
}

void currencyChange(PageContext& c) {
    const bool rate = c.v.number("CurrencyTypeRG") == 1;
    // Without the rate type, the flag is "0" and "0" is sent in place of the rate.
    c.kr.Run(engine::Operation::CurrencyChange,
             {{rate ? "1" : "0"},
              {c.v.get("CurrencyNameED")},
              {c.v.get("CurrencyYearED"), c.v.get("CurrencyMonthED"), c.v.get("CurrencyDayED"),
               c.v.get("CurrencyHourED"), c.v.get("CurrencyMinuteED"),
               rate ? c.v.get("CurrencyRateED") : "0"}});
}

void checkInvoice(PageContext& c) {
    using engine::InvoiceCheck;
    // The empty check opens the sequence; each grid row then goes as a Line step, and the End step
    // closes it.
    c.kr.CheckInvoice({});
    for (const auto& row : c.v.rows("InvCheckSG")) {
        InvoiceCheck line;
        line.step = InvoiceCheck::Step::Line;
        line.number = row[0];
        line.text = c.kr.ConvertForPrinter(row.size() > 1 ? row[1] : "");
        c.kr.CheckInvoice(line);
    }
    InvoiceCheck end;
    end.step = InvoiceCheck::Step::End;
    // The date-time field is split on '-', space and ':' and read in order: year, month, day,
    // hour, minute. Missing pieces become 0.
    const auto d = splitAny(c.v.get("InvCheckDateED"), "- :");
    end.year = std::atoi(part(d, 0).c_str());
    end.month = std::atoi(part(d, 1).c_str());
    end.day = std::atoi(part(d, 2).c_str());
    end.hour = std::atoi(part(d, 3).c_str());
    end.minute = std::atoi(part(d, 4).c_str());
    end.texts = {T(c, "InvCheckText1ED"), T(c, "InvCheckText2ED"), T(c, "InvCheckText3ED")};
    end.amounts = {A(c, "InvCheckAmount1ED"), A(c, "InvCheckAmount2ED")};
    c.kr.CheckInvoice(end);
}

}  // namespace tarq::windows::operations::calls
