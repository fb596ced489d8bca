/*
 * Adds payment-terminal receipts and reports, loyalty and PRP printouts, euro cash operations and
 * structured information reads on top of its base driver. Most printouts follow one path:
 * RunLayout turns a data object and a table of layout rows into a plan of lines and checks every
 * text. It then sends the open, line and close "$w" commands, each through SendWithRetry, which
 * polls the printer and asks the operator while it is not ready. Receipts and the reconciliation
 * report are saved to duplicate files after printing, and the duplicate operations reload them and
 * print through the same methods. FReconciliationStored and FReconciliationCounter carry
 * reconciliation state from its open through its items to its close, so those calls must come in
 * that order.
 */
#include "driverlib/drivers/zuno_pl_printer.h"

#include <algorithm>
#include <iterator>
#include <variant>

#include "driverlib/drivers/duplicate_files.h"
#include "driverlib/drivers/zuno_layouts.h"
#include "driverlib/drivers/zuno_replies.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/printer_info.h"
#include "platform/prompt.h"

namespace tarq {

namespace {

using namespace zuno;

// Byte limit handed to ReceiveRaw for the information reply, which is read up to its closing
// backslash.
constexpr int kInfoReplyLimit = 1024;
// Indexed by InfoType; ReadPrinterInfo leaves any type outside 0 to 2 to the base driver.
constexpr const char* kInfoCommands[] = {"23#s", "99#s", "22#s"};  // by InfoType
// Seven tax-rate letters; ReadPrinterInfo pairs letter i with rates[i] and totals[i] of the reply.
constexpr const char* kRateLetters[] = {"A", "B", "C", "D", "E", "F", "G"};

// These two tables are consulted before the base driver; a number in neither table falls through
// to it.
constexpr int kSupportedFeatures[] = {1, 2, 3, 4, 5, 7, 9, 10, 12, 13, 14};
constexpr int kUnsupportedFeatures[] = {6, 8, 11};

// Linear search over a fixed array; N is deduced from the array, so callers pass no length.
template <std::size_t N>
bool Listed(const int (&table)[N], int value) {
    return std::find(std::begin(table), std::end(table), value) != std::end(table);
}

// What the operator is told while the printer does not answer its status poll.
constexpr const char* kCaption = "Błąd drukarki";
constexpr const char* kRetryQuestion = "Czy ponowić próbę?";
constexpr const char* kReprintQuestion = "Czy ponowić próbę drukowania?";
constexpr const char* kDisconnected = "Drukarka fiskalna wyłączona lub odłączona.";
constexpr const char* kPaperOut = "Brak papieru.";
constexpr const char* kMechanismError = "Błąd mechanizmu lub sterownika.";
constexpr const char* kOffLine =
    "Drukarka nie jest w trybie On Line\r\n(Wyświetla komunikat lub jest w menu).\r\n\r\n"
    "Proszę przełączyć drukarkę z powrotem\r\ndo trybu sprzedaży aby móc kontynuować.";

// Problem and question are joined by a blank line. Only a Yes answer returns true, so any other
// answer counts as giving up.
bool AskOperator(const char* problem, const char* question, PromptIcon icon) {
    const PromptRequest request{std::string(problem) + "\r\n\r\n" + question, kCaption,
                                PromptButtons::YesNo, icon};
    return showMessage(request) == PromptAnswer::Yes;
}

// The lines of a text; CR LF, CR and a bare LF all end a line. A text is at least one line.
std::vector<std::string> SplitLines(const std::string& text) {
    // Starting with one empty line makes an empty text give one empty line, and a text with no
    // break give itself.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            lines.back() += c;
            continue;
        }
        // CR LF is consumed as a single break, so "a\r\nb" gives "a" and "b" with no empty line
        // between them.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        // A break at the very end opens no new line. "a\n" gives just "a", while "\n\n" gives two
        // empty lines.
        if (i + 1 < text.size()) lines.emplace_back();
    }
    return lines;
}

}  // namespace

TTarqDruvexPL6PrinterDM::TTarqDruvexPL6PrinterDM(std::unique_ptr<TPrinterChannel> channel)
    : TTarqDruvexPL5PrinterDM(std::move(channel)) {}

bool TTarqDruvexPL6PrinterDM::MissingObject() {
    FLastError = ofpeParameterError;
    FLastNativeError = 0;
    return false;
}

bool TTarqDruvexPL6PrinterDM::BadData() {
    FLastError = ofpeDataError;
    FLastNativeError = 0;
    return false;
}

// ---------------------------------------------------------------- operator-retry send

bool TTarqDruvexPL6PrinterDM::WaitUntilReady(bool& asked) {
    for (;;) {
        bool onLine = false, paperOut = false, error = false;
        // A status that cannot be read at all is treated as a disconnected printer; a Yes polls
        // again.
        if (!ReadDLEStatus(onLine, paperOut, error)) {
            asked = true;
            if (!AskOperator(kDisconnected, kRetryQuestion, PromptIcon::Error)) return false;
            continue;
        }
        // Only one problem is asked about per round, in this order: paper, then mechanism error,
        // then off-line. A printer both out of paper and off-line first reports the paper, and the
        // next round reports off-line.
        const char* problem = paperOut  ? kPaperOut
                              : error   ? kMechanismError
                              : !onLine ? kOffLine
                                        : nullptr;
        if (!problem) return true;
        asked = true;
        if (!AskOperator(problem, kReprintQuestion, PromptIcon::Warning)) return false;
    }
}

bool TTarqDruvexPL6PrinterDM::SendWithRetry(const std::string& payload) {
    // The payload goes out without the exchange setting the mode or checking status. Readiness is
    // settled afterwards by the Refresh loop.
    if (!Exchange().Execute(payload, {.setMode = false, .checkStatus = false})) return false;
    // Polls left unanswered although the DLE status showed nothing wrong: from the second in a
    // row the operator decides, so a silent printer cannot hold the application for ever.
    int unexplained = 0;
    // Trace with a printer whose status shows no fault: the first failed Refresh leaves
    // unexplained at 1 and polls again silently. The second raises it to 2 and asks the operator.
    // Any question shown by WaitUntilReady resets the count.
    while (!Refresh()) {
        bool asked = false;
        bool goOn = WaitUntilReady(asked);
        if (goOn && !asked && ++unexplained >= 2)
            goOn = AskOperator(kDisconnected, kRetryQuestion, PromptIcon::Error);
        if (!goOn) {
            FLastError = ofpeUserCancel;
            FLastNativeError = 0;
            return false;
        }
        if (asked) unexplained = 0;
        // Set after every wait the operator let through, before the next Refresh.
        Exchange().SetErrorMode(1);
    }
    // Once Refresh succeeds, FLastCmdOK tells whether the printer accepted the payload. On a
    // refusal, ofpeCommandError is kept while printer info is re-read and the exchange is told.
    if (FLastCmdOK) return true;
    FLastError = ofpeCommandError;
    RefreshPrinterInfo();
    Exchange().CommandRefused();
    return false;
}

// ---------------------------------------------------------------- printout primitives

bool TTarqDruvexPL6PrinterDM::OpenPrintout(int printout, int header) {
    // Opening sends 0, the printout and the header, then "$w".
    return Command().Num(0).Num(printout).Num(header).Code("$w").SendWith(
        [this](const std::string& p) { return SendWithRetry(p); });
}

bool TTarqDruvexPL6PrinterDM::PrintLine(int printout, int item,
                                        const std::vector<std::string>& utf8Args, bool attribute) {
    // The line sends the printout, the item, a 1 only for an attribute line, "$w", and then each
    // argument as object text.
    auto command = Command();
    command.Num(printout).Num(item);
    if (attribute) command.Num(1);
    command.Code("$w");
    for (const auto& arg : utf8Args)
        command.ObjectText(arg);
    return command.SendWith([this](const std::string& p) { return SendWithRetry(p); });
}

bool TTarqDruvexPL6PrinterDM::ClosePrintout(int printout) {
    // Closing sends 1, the printout and two zeros, then "$w".
    return Command().Num(1).Num(printout).Num(0).Num(0).Code("$w").SendWith(
        [this](const std::string& p) { return SendWithRetry(p); });
}

bool TTarqDruvexPL6PrinterDM::PrintsUnderlineItem() {
    // Asked of the printer connected now: the model word is learnt again after a reconnection.
    LineCharCount();
    return ModelWord() == "BRENOR" || ModelWord() == "FOSKA";
}

template <class T>
void TTarqDruvexPL6PrinterDM::PlanRow(const T& data, const LayoutRow<T>& row, int substituted,
                                      std::vector<TPrintedLine>& plan) {
    std::vector<std::string> args;
    // Arguments are taken in order up to the first empty entry. Each is the data member the entry
    // names (empty without one) followed by the entry's fixed text.
    for (const auto& arg : row.args) {
        if (arg.empty()) break;
        std::string text = arg.field ? data.*arg.field : std::string();
        if (arg.text) text += arg.text;
        args.push_back(std::move(text));
    }
    // substituted is -1 unless the printer prints the underline item, so a real item never matches
    // by accident. For example, item 20 of the loyalty receipt lines becomes kUnderlineItem.
    const int item = row.item == substituted ? kUnderlineItem : row.item;
    // The attribute is set only when the row names a flag member and that member is true.
    const bool attribute = row.attributeWhen && data.*row.attributeWhen;
    // row.before blank lines of kBlankItem go first, with no arguments and no attribute; row.after
    // works the same way below.
    plan.insert(plan.end(), row.before, TPrintedLine{kBlankItem, {}, false});
    if (item == kUnderlineItem) {
        // The underline item carries no arguments, whatever the row collected.
        plan.push_back({item, {}, attribute});
    } else if (row.linePerRow && !args.empty()) {
        for (auto& line : SplitLines(args.front()))
            plan.push_back({item, {std::move(line)}, attribute});
    } else {
        plan.push_back({item, std::move(args), attribute});
    }
    plan.insert(plan.end(), row.after, TPrintedLine{kBlankItem, {}, false});
}

template <class T>
bool TTarqDruvexPL6PrinterDM::RunLayout(const T* data, Step step, int printout, int header,
                                        std::span<const LayoutRow<T>> rows, int substituted) {
    // A closed exchange is reported before a missing object.
    if (!Exchange().RequireOpen()) return false;
    if (!data) return MissingObject();
    // The model is asked only when the layout names an item to substitute.
    const int replaced = substituted >= 0 && PrintsUnderlineItem() ? substituted : -1;
    std::vector<TPrintedLine> plan;
    // A row whose when predicate rejects the data is skipped entirely, including its blank lines.
    for (const auto& row : rows)
        if (row.when(*data)) PlanRow(*data, row, replaced, plan);
    // A text that cannot go out as one line refuses the whole operation before anything is
    // printed, rather than leaving half a printout behind.
    for (const auto& line : plan)
        for (const auto& arg : line.args)
            if (!TCommand::IsPlain(arg, false)) {
                FLastError = ofpeTextError;
                FLastNativeError = 0;
                return false;
            }
    // Step::Rows sends neither open nor close, so item calls rely on an earlier Open step having
    // opened the same printout number.
    if ((step == Step::Open || step == Step::Whole) && !OpenPrintout(printout, header))
        return false;
    // Sending stops at the first failed line without closing; the lines already sent stay printed.
    for (const auto& line : plan)
        if (!PrintLine(printout, line.item, line.args, line.attribute)) return false;
    if ((step == Step::Close || step == Step::Whole) && !ClosePrintout(printout)) return false;
    return true;
}

// ---------------------------------------------------------------- cash and information

bool TTarqDruvexPL6PrinterDM::CashPaid(Currency Value, int PayType) {
    // 0 paid in, 1 paid out, 2 and 3 the same in euro.
    constexpr const char* kCodes[] = {"#i", "#d", "99#i", "99#d"};
    // The index is used only when known is true, so an out-of-range PayType never reads past
    // kCodes. Refuse receives the outcome and the code is left empty.
    const bool known = PayType >= 0 && PayType < static_cast<int>(std::size(kCodes));
    return Command()
        .Refuse(!known)
        .Code(known ? kCodes[PayType] : "")
        .Amount(Value)
        .Texts(LoginOverride())
        .Send();
}

bool TTarqDruvexPL6PrinterDM::IsSupported(int Feature) {
    // The local tables decide first, so they override whatever the base driver says for the same
    // feature.
    if (Listed(kSupportedFeatures, Feature)) return true;
    if (Listed(kUnsupportedFeatures, Feature)) return false;
    return TTarqDruvexPL5PrinterDM::IsSupported(Feature);
}

bool TTarqDruvexPL6PrinterDM::ReadPrinterInfo(ITarqPrnInfo* Info, int InfoType) {
    if (InfoType < 0 || InfoType >= static_cast<int>(std::size(kInfoCommands)))
        return TTarqDruvexPL5PrinterDM::ReadPrinterInfo(Info, InfoType);
    if (!Exchange().RequireOpen()) return false;
    if (!Info) return MissingObject();
    ResetPort();
    if (!Command().Code(kInfoCommands[InfoType]).Bare().Send()) return false;
    std::string reply;
    // The raw reply is read up to kInfoReplyLimit bytes and ends at the backslash terminator.
    if (!Exchange().ReceiveRaw(reply, kInfoReplyLimit, "\\")) return false;
    const auto parsed = ParsePrinterInfoReply(reply);
    // A reply that fails its check code fills nothing, and the call still counts as done.
    if (std::holds_alternative<PrinterInfoBadCheck>(parsed)) return true;
    const auto* info = std::get_if<PrinterInfoReply>(&parsed);
    // Any result that is neither a parsed reply nor a bad check code counts as an unreadable
    // reply.
    if (!info) return BadData();

    auto& out = *Info;
    out.LastError = info->nativeError;
    out.PrinterIsFiscal = info->fiscal;
    out.ReceiptIsOpen = info->receiptOpen;
    out.LastReceiptOK = info->lastReceiptOk;
    out.RAMResetCount = info->ramResets;
    out.LastRecordDate = Date{info->lastRecordDate};
    out.ReceiptCount = info->receiptCount;
    SetObjectTextFromPrinter(out.UniqueID, info->uniqueId);
    // Both lists are cleared first, so reading into the same object again does not append a second
    // set.
    out.TaxRates->Clear();
    out.Totals->Clear();
    // For each letter this adds one tax rate (converted from the reply's double) and one PLN
    // total.
    for (std::size_t i = 0; i < std::size(kRateLetters); ++i) {
        const std::string letter = kRateLetters[i];
        out.TaxRates->AddEx(ofpatTaxRate, letter, Currency::fromDouble(info->rates[i]), "",
                            "PTU " + letter);
        out.Totals->AddEx(ofpatTotal, letter, info->totals[i], "PLN",
                          "Total sale in tax " + letter);
    }
    // The last entry follows InfoType and always carries lastAmount: cash in PLN, cash in EUR, or
    // deposits in PLN for the remaining type.
    switch (InfoType) {
        case ofpitPrnInfo:
            out.Totals->AddEx(ofpatCash, "", info->lastAmount, "PLN", "Cash");
            break;
        case ofpitPrnInfoEUR:
            out.Totals->AddEx(ofpatCash, "", info->lastAmount, "EUR", "Cash");
            break;
        default:
            out.Totals->AddEx(ofpatDeposits, "", info->lastAmount, "PLN", "Deposits");
            break;
    }
    return true;
}

// ---------------------------------------------------------------- payment terminal

bool TTarqDruvexPL6PrinterDM::EFTAuthorize(ITarqFPEFTAuthorization* /*Data*/) {
    // Authorization and finalization are not offered here; the result is whatever NotSupported
    // reports.
    return NotSupported();
}

bool TTarqDruvexPL6PrinterDM::EFTControlPanel(std::string& ErrorCode, std::string& Message) {
    // The outputs are emptied first, so the caller never reads text left from an earlier call.
    ErrorCode.clear();
    Message.clear();
    return NotSupported();
}

bool TTarqDruvexPL6PrinterDM::EFTFinalize(ITarqFPEFTFinalization* /*Data*/) {
    return NotSupported();
}

bool TTarqDruvexPL6PrinterDM::EFTPrintReceipt(ITarqFPEFTReceipt* Data) {
    // A null Data stops in RunLayout with MissingObject before the dereference. The duplicate file
    // is written only after the whole receipt printed.
    return RunLayout<ITarqFPEFTReceipt>(Data, Step::Whole, kEFTReceiptPrintout, 0, kEFTReceipt) &&
           Data->SaveToFile(DuplicateFilePath(kEFTReceiptFile));
}

bool TTarqDruvexPL6PrinterDM::EFTPrintReceiptDuplicate() {
    if (!Exchange().RequireOpen()) return false;
    // The reloaded receipt is flagged as a duplicate and printed by EFTPrintReceipt, which also
    // saves it again to the same file with the flag set.
    auto receipt = makeRef<ITarqFPEFTReceipt>();
    if (!receipt->LoadFromFile(DuplicateFilePath(kEFTReceiptFile))) return BadData();
    receipt->DuplicateFlag = true;
    return EFTPrintReceipt(receipt.get());
}

bool TTarqDruvexPL6PrinterDM::EFTOpenSummaryReport(ITarqFPEFTSummaryReportBeg* Data) {
    // Each report here takes three kinds of call on one printout number: one open, an item call
    // per entry, and one close. The same pattern holds for all the report groups below.
    return RunLayout<SumB>(Data, Step::Open, kReportPrintout, 0, kEFTSummaryOpen);
}
bool TTarqDruvexPL6PrinterDM::EFTPrintSummaryReportItem(ITarqFPEFTSummaryReportItem* Data) {
    return RunLayout<SumI>(Data, Step::Rows, kReportPrintout, 0, kEFTSummaryItem);
}
bool TTarqDruvexPL6PrinterDM::EFTCloseSummaryReport(ITarqFPEFTSummaryReportEnd* Data) {
    return RunLayout<SumE>(Data, Step::Close, kReportPrintout, 0, kEFTSummaryClose);
}

bool TTarqDruvexPL6PrinterDM::EFTOpenDetailedReport(ITarqFPEFTDetailedReportBeg* Data) {
    return RunLayout<DetB>(Data, Step::Open, kReportPrintout, 0, kEFTDetailedOpen);
}
bool TTarqDruvexPL6PrinterDM::EFTPrintDetailedReportItem(ITarqFPEFTDetailedReportItem* Data) {
    return RunLayout<DetI>(Data, Step::Rows, kReportPrintout, 0, kEFTDetailedItem);
}
bool TTarqDruvexPL6PrinterDM::EFTCloseDetailedReport(ITarqFPEFTDetailedReportEnd* Data) {
    return RunLayout<DetE>(Data, Step::Close, kReportPrintout, 0, kEFTDetailedClose);
}

bool TTarqDruvexPL6PrinterDM::EFTOpenPeKaOReport(ITarqFPEFTPeKaOReportBeg* Data) {
    return RunLayout<PkB>(Data, Step::Open, kReportPrintout, 0, kEFTPeKaOOpen);
}
bool TTarqDruvexPL6PrinterDM::EFTPrintPeKaOReportItem(ITarqFPEFTPeKaOReportItem* Data) {
    return RunLayout<PkI>(Data, Step::Rows, kReportPrintout, 0, kEFTPeKaOItem);
}
bool TTarqDruvexPL6PrinterDM::EFTClosePeKaOReport(ITarqFPEFTPeKaOReportEnd* Data) {
    return RunLayout<PkE>(Data, Step::Close, kReportPrintout, 0, kEFTPeKaOClose);
}

bool TTarqDruvexPL6PrinterDM::EFTOpenReconciliationReport(ITarqFPEFTReconciliationReportBeg* Data) {
    if (!RunLayout<RcB>(Data, Step::Open, kReportPrintout, 0, kEFTReconciliationOpen)) return false;
    // The storing decision comes from the open's object and is taken only after the open printed.
    FReconciliationStored = Data->StoreFlag;
    if (!FReconciliationStored) return true;
    // Starting at -1 makes the first item store index 0 and the close store the item count. For
    // example, two items store 0 and 1, and the close stores 2.
    FReconciliationCounter = -1;
    return Data->SaveToFile(DuplicateFilePath(kReconciliationFile));
}

bool TTarqDruvexPL6PrinterDM::EFTPrintReconciliationReportItem(
    ITarqFPEFTReconciliationReportItem* Data) {
    if (!RunLayout<RcI>(Data, Step::Rows, kReportPrintout, 0, kEFTReconciliationItem)) return false;
    if (!FReconciliationStored) return true;
    return Data->SaveToFile(DuplicateFilePath(kReconciliationFile), ++FReconciliationCounter);
}

bool TTarqDruvexPL6PrinterDM::EFTCloseReconciliationReport(
    ITarqFPEFTReconciliationReportEnd* Data) {
    if (!RunLayout<RcE>(Data, Step::Close, kReportPrintout, 0, kEFTReconciliationClose))
        return false;
    if (!FReconciliationStored) return true;
    return Data->SaveToFile(DuplicateFilePath(kReconciliationFile), ++FReconciliationCounter);
}

bool TTarqDruvexPL6PrinterDM::EFTPrintReconciliationReportDuplicate() {
    if (!Exchange().RequireOpen()) return false;
    // Everything is read before the first line goes out: a damaged file prints nothing.
    const std::string path = DuplicateFilePath(kReconciliationFile);
    auto begin = makeRef<ITarqFPEFTReconciliationReportBeg>();
    std::int32_t count = -1;
    // The begin record yields the item count; a negative count is rejected as damaged data.
    if (!begin->LoadFromFile(path, count) || count < 0) return BadData();
    std::vector<Ref<ITarqFPEFTReconciliationReportItem>> items;
    for (std::int32_t i = 0; i < count; ++i) {
        auto item = makeRef<ITarqFPEFTReconciliationReportItem>();
        if (!item->LoadFromFile(path, i)) return BadData();
        items.push_back(std::move(item));
    }
    auto end = makeRef<ITarqFPEFTReconciliationReportEnd>();
    if (!end->LoadFromFile(path)) return BadData();

    // Reprinting goes through the normal open, items and close, so the store flag read from the
    // file decides whether the same file is written again. This is also why every part was loaded
    // beforehand.
    if (!EFTOpenReconciliationReport(begin.get())) return false;
    for (const auto& item : items)
        if (!EFTPrintReconciliationReportItem(item.get())) return false;
    return EFTCloseReconciliationReport(end.get());
}

// ---------------------------------------------------------------- loyalty

bool TTarqDruvexPL6PrinterDM::LOYOpenReceipt(ITarqFPLOYReceipt* Data) {
    if (!Exchange().RequireOpen()) return false;
    if (!Data) return MissingObject();
    // Flags are tested in order: cumulative gives 0, gift 2, check 4, and the first set flag wins.
    // With none set the call fails as a parameter error.
    const int header = Data->CummulHeaderFlag  ? 0
                       : Data->GiftHeaderFlag  ? 2
                       : Data->CheckHeaderFlag ? 4
                                               : -1;
    if (header < 0) return MissingObject();
    return OpenPrintout(kLOYReceiptPrintout, header);
}

bool TTarqDruvexPL6PrinterDM::LOYPrintReceiptLines(ITarqFPLOYReceipt* Data) {
    // Item 20 is replaced by the underline item on printers that print it.
    return RunLayout<LoyR>(Data, Step::Rows, kLOYReceiptPrintout, 0, kLOYReceiptLines, 20);
}

bool TTarqDruvexPL6PrinterDM::LOYPrintReceiptErrors(ITarqFPLOYReceipt* Data) {
    return RunLayout<LoyR>(Data, Step::Rows, kLOYReceiptPrintout, 0, kLOYReceiptErrors);
}

bool TTarqDruvexPL6PrinterDM::LOYCloseReceipt(ITarqFPLOYReceipt* Data) {
    if (!Exchange().RequireOpen()) return false;
    if (!Data) return MissingObject();
    // The duplicate file is written only once the close succeeded.
    return ClosePrintout(kLOYReceiptPrintout) &&
           Data->SaveToFile(DuplicateFilePath(kLOYReceiptFile));
}

bool TTarqDruvexPL6PrinterDM::LOYPrintReceipt(ITarqFPLOYReceipt* Data) {
    // The chain stops at the first failure; a failure after the open leaves the printout open.
    return LOYOpenReceipt(Data) && LOYPrintReceiptLines(Data) && LOYCloseReceipt(Data);
}

bool TTarqDruvexPL6PrinterDM::LOYPrintReceiptDuplicate() {
    if (!Exchange().RequireOpen()) return false;
    auto receipt = makeRef<ITarqFPLOYReceipt>();
    if (!receipt->LoadFromFile(DuplicateFilePath(kLOYReceiptFile))) return BadData();
    // Reprinting through LOYPrintReceipt saves the loaded receipt to the duplicate file again.
    return LOYPrintReceipt(receipt.get());
}

bool TTarqDruvexPL6PrinterDM::LOYOpenDetailedReport(ITarqFPLOYDetailedReportBeg* Data) {
    return RunLayout<LdB>(Data, Step::Open, kLOYReportPrintout, 0, kLOYDetailedOpen);
}
bool TTarqDruvexPL6PrinterDM::LOYPrintDetailedReportItem(ITarqFPLOYDetailedReportItem* Data) {
    return RunLayout<LdI>(Data, Step::Rows, kLOYReportPrintout, 0, kLOYDetailedItem);
}
bool TTarqDruvexPL6PrinterDM::LOYCloseDetailedReport(ITarqFPLOYDetailedReportEnd* Data) {
    return RunLayout<LdE>(Data, Step::Close, kLOYReportPrintout, 0, kLOYDetailedClose);
}

bool TTarqDruvexPL6PrinterDM::LOYOpenSummaryReport(ITarqFPLOYSummaryReportBeg* Data) {
    return RunLayout<LsB>(Data, Step::Open, kLOYReportPrintout, 0, kLOYSummaryOpen);
}
bool TTarqDruvexPL6PrinterDM::LOYPrintSummaryReportItem(ITarqFPLOYSummaryReportItem* Data) {
    return RunLayout<LsI>(Data, Step::Rows, kLOYReportPrintout, 0, kLOYSummaryItem);
}
bool TTarqDruvexPL6PrinterDM::LOYCloseSummaryReport(ITarqFPLOYSummaryReportEnd* Data) {
    return RunLayout<LsE>(Data, Step::Close, kLOYReportPrintout, 0, kLOYSummaryClose);
}

bool TTarqDruvexPL6PrinterDM::LOYPrintInitializationReport(ITarqFPLOYInitializationReport* Data) {
    // The whole printout (open, rows, close) is done in one call.
    return RunLayout<LIni>(Data, Step::Whole, kLOYSlipPrintout, 0, kLOYInitialization);
}

bool TTarqDruvexPL6PrinterDM::LOYOpenParametersReport(ITarqFPLOYParametersReportBeg* Data) {
    return RunLayout<LpB>(Data, Step::Open, kLOYSlipPrintout, 0, kLOYParametersOpen);
}
bool TTarqDruvexPL6PrinterDM::LOYPrintParametersReportItem(ITarqFPLOYParametersReportItem* Data) {
    // Item 21 is replaced by the underline item on printers that print it.
    return RunLayout<LpI>(Data, Step::Rows, kLOYSlipPrintout, 0, kLOYParametersItem, 21);
}
bool TTarqDruvexPL6PrinterDM::LOYCloseParametersReport(ITarqFPLOYParametersReportEnd* Data) {
    return RunLayout<LpE>(Data, Step::Close, kLOYSlipPrintout, 0, kLOYParametersClose);
}

bool TTarqDruvexPL6PrinterDM::LOYOpenOptionsReport() {
    if (!Exchange().RequireOpen()) return false;
    // The options report carries no object on open or close; only its items do.
    return OpenPrintout(kLOYOptionsPrintout, 0);
}
bool TTarqDruvexPL6PrinterDM::LOYPrintOptionsReportItem(ITarqFPLOYOptionsReportItem* Data) {
    return RunLayout<LoI>(Data, Step::Rows, kLOYOptionsPrintout, 0, kLOYOptionsItem);
}
bool TTarqDruvexPL6PrinterDM::LOYCloseOptionsReport() {
    if (!Exchange().RequireOpen()) return false;
    return ClosePrintout(kLOYOptionsPrintout);
}

bool TTarqDruvexPL6PrinterDM::LOYPrintCustomerRegistration(ITarqFPLOYCustomerRegistration* Data) {
    // Uses header 1, and item 21 is substituted as in the parameters report.
    return RunLayout<LReg>(Data, Step::Whole, kLOYSlipPrintout, 1, kLOYCustomerRegistration, 21);
}

bool TTarqDruvexPL6PrinterDM::LOYPrintCustomerPassword(ITarqFPLOYCustomerPassword* Data) {
    // Printed on the PRP receipt's printout number.
    return RunLayout<LPwd>(Data, Step::Whole, kPRPReceiptPrintout, 0, kLOYCustomerPassword);
}

// ---------------------------------------------------------------- PRP

bool TTarqDruvexPL6PrinterDM::PRPOpenReceipt(ITarqFPPRPReceipt* Data) {
    if (!Exchange().RequireOpen()) return false;
    if (!Data) return MissingObject();
    // Offline wins when both flags are set. With neither set the call fails as a parameter error.
    const int header = Data->OfflineTransactionFlag ? 0 : Data->OnlineTransactionFlag ? 2 : -1;
    if (header < 0) return MissingObject();
    return OpenPrintout(kPRPReceiptPrintout, header);
}

bool TTarqDruvexPL6PrinterDM::PRPPrintReceiptLines(ITarqFPPRPReceipt* Data) {
    return RunLayout<PrpR>(Data, Step::Rows, kPRPReceiptPrintout, 0, kPRPReceiptLines);
}

bool TTarqDruvexPL6PrinterDM::PRPPrintReceiptErrors(ITarqFPPRPReceipt* Data) {
    return RunLayout<PrpR>(Data, Step::Rows, kPRPReceiptPrintout, 0, kPRPReceiptErrors);
}

bool TTarqDruvexPL6PrinterDM::PRPCloseReceipt(ITarqFPPRPReceipt* Data) {
    if (!Exchange().RequireOpen()) return false;
    if (!Data) return MissingObject();
    // The duplicate file is written only once the close succeeded.
    return ClosePrintout(kPRPReceiptPrintout) &&
           Data->SaveToFile(DuplicateFilePath(kPRPReceiptFile));
}

bool TTarqDruvexPL6PrinterDM::PRPPrintReceipt(ITarqFPPRPReceipt* Data) {
    // The chain stops at the first failure; a failure after the open leaves the printout open.
    return PRPOpenReceipt(Data) && PRPPrintReceiptLines(Data) && PRPCloseReceipt(Data);
}

bool TTarqDruvexPL6PrinterDM::PRPPrintReceiptDuplicate() {
    if (!Exchange().RequireOpen()) return false;
    auto receipt = makeRef<ITarqFPPRPReceipt>();
    if (!receipt->LoadFromFile(DuplicateFilePath(kPRPReceiptFile))) return BadData();
    // Reprinting through PRPPrintReceipt saves the loaded receipt to the duplicate file again.
    return PRPPrintReceipt(receipt.get());
}

bool TTarqDruvexPL6PrinterDM::PRPOpenReport(ITarqFPPRPReportBeg* Data) {
    // The PRP report shares kReportPrintout with the payment-terminal reports.
    return RunLayout<PrpB>(Data, Step::Open, kReportPrintout, 0, kPRPReportOpen);
}
bool TTarqDruvexPL6PrinterDM::PRPPrintReportItem(ITarqFPPRPReportItem* Data) {
    return RunLayout<PrpI>(Data, Step::Rows, kReportPrintout, 0, kPRPReportItem);
}
bool TTarqDruvexPL6PrinterDM::PRPCloseReport(ITarqFPPRPReportEnd* Data) {
    return RunLayout<PrpE>(Data, Step::Close, kReportPrintout, 0, kPRPReportClose);
}

}  // namespace tarq
