#pragma once
// "DRUVEX PL 1.0", the root of the DRUVEX family: it gives the frame protocol its behaviour
// (Mazovia texts, frames with XOR check code, the HUGIN SVEDA envelope, ENQ/DLE polls, the "#s"
// full status) and runs the receipt cycle, reports, clock, header and tax rates of the oldest
// model. Later models derive from it and change only what their printer does differently.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "driverlib/drivers/druvex_pl_errors.h"
#include "driverlib/drivers/receipt_tally.h"
#include "driverlib/protocol/envelope_exchange.h"
#include "driverlib/protocol/fiscal_printer_dm.h"
#include "driverlib/protocol/status_reply.h"

namespace tarq {

// Mazovia texts, dot-decimal numbers, CR line breaks, ESC P frames with XOR check code, the
// envelope confirmed by the full status, ENQ/DLE polls, "1#e" error mode, 1024-byte payloads.
inline constexpr TWireProfile kDruvexPLWire{
    .codePage = WireCodePage::Mazovia,
    .numbers = WireNumbers::DotDecimal,
    .lineBreaks = WireLineBreaks::CR,
    .framing = WireFraming::EscP,
    .statusPoll = WireStatusPoll::EnqDle,
    .envelope = true,
    .envelopedConfirmation = WireConfirmation::FullStatus,
    .errorModeCode = "#e",
    .payloadLimit = 1024,
    .dateOrder = DateOrder::YearFirst,
    .nativeErrors = &DruvexPLErrors,
};

class TTarqDruvexPLPrinterDM : public TTarqFiscalPrinterDM {
public:
    explicit TTarqDruvexPLPrinterDM(std::unique_ptr<TPrinterChannel> channel = MakeChannel());

    // Unused (101, 99.9) and exempt (100, 98.9) codes as the control shows them.
    void NormalizeTaxRates();

    // Printer operations.
    bool Refresh() override;
    bool RefreshPrinterInfo() override;
    bool ReadDLEStatus(bool& OnLine, bool& PaperOut, bool& Error) override;
    bool ReadDLEStatusV(bool& OnLine, bool& PaperOut, bool& Error) override;
    bool ProgramIDNo(const std::string& IDNoValue, int IDNoIndex, int IDNoOptions,
                     const std::string& IDNoText) override;
    bool ProgramHeader(const std::string& HeaderValue, int HeaderIndex, int HeaderOptions) override;
    bool SyncClocks() override;
    bool ProgramClock(double PresentTime) override;
    bool ReadClock(double& Clock) override;
    bool ProgramTaxRatesEx(const TarqFPTaxRates& Rates, TarqFPTaxRateNames* RateNames,
                           TarqFPTaxRateNames* RateInfos) override;
    bool Beep() override;
    bool OpenReceipt() override;
    bool OpenReceiptEx(int RcpType, int RcpMode, int ItemsCount) override;
    bool ReceiptItem(const std::string& Name, const std::string& TaxRate, Currency Price,
                     double Qtty, const std::string& QttyUnit, Currency ItemValue,
                     Currency Discount, int DiscountType) override;
    bool AbortReceipt() override;
    bool CloseReceipt(Currency TotalSale, Currency Paid, Currency Discount,
                      int DiscountType) override;
    bool CloseReceiptEx(Currency TotalSale, const TarqFPPaymentValues& Payment, Currency Discount,
                        int DiscountType) override;
    bool OpenDrawer(int DrawerID) override;
    bool DisplayText(const std::string& Text) override;
    bool DisplayTextEx(int DisplayIndex, const std::string& Text, int LineNumber,
                       bool Scroll) override;
    bool DailyReport() override;
    bool PeriodicalReport(double FromDate, double ToDate, int ReportType) override;
    bool CashierShiftReport(const std::string& ShiftInfo, const std::string& CashierInfo) override;
    bool CashBalanceReport() override;
    bool CashPaid(Currency Value, int PayType) override;
    bool IsSupported(int Feature) override;

    // Number of the next receipt line (0 outside a receipt).
    int ItemLineNumber() const { return FItemLine; }
    const std::string& LastStatusReply() const { return FLastStatusReply; }
    int StatusCounter() const { return FStatusCounter; }

protected:
    // Lines that end a programming command on models that name who issues it (see TALVO);
    // none here.
    virtual std::vector<std::string> LoginOverride() const { return {}; }
    // The TarqFPFeature values this model supports; IsSupported looks features up here.
    virtual std::span<const int> SupportedFeatures() const;
    // What a model reads out of a "#X" reply.
    struct StatusValues {
        std::vector<double> rates;
        int receiptCount = 0;
        TarqFPSaleTotals saleTotals;
        std::optional<TarqFPSaleTotals> returnTotals;  // only models that report returns
        std::string uniqueNumber;
    };
    // The family's reading of the fields after the date; false when the reply lacks fields or
    // holds something that is no number.
    virtual bool InterpretStatus(const FullStatusReply& reply, StatusValues& values);
    // Number of tax-rate (and total) fields of the model's "#X" reply.
    virtual int StatusRateCount(const FullStatusReply& reply) const {
        return FamilyRateCount(reply);
    }
    // Whether the sale totals end with one more total (read into TotalJ) after the rates' own.
    virtual bool StatusHasTotalJ(int rates) const { return rates < 7; }
    void StatusResynced() override;
    // The number before "$d" that sends a text to the printer's own display.
    virtual int DisplayParameter(int /*LineNumber*/) const { return 2; }

    // False with ofpeTextError when the text cannot go out as a field (TCommand::IsPlain).
    bool RequirePlainText(const std::string& text, bool multiLine = false);
    // What the status shows after each step of a receipt (TCommand::Confirm). An item leaves
    // no trace in the status; only a receipt that is gone shows it was not sold.
    static std::optional<bool> ReceiptOpened(const TTarqFiscalPrinterDM& d);
    static std::optional<bool> ReceiptEnded(const TTarqFiscalPrinterDM& d);
    static std::optional<bool> ItemSold(const TTarqFiscalPrinterDM& d);
    // Outcome checks of the programming and report commands, read from the full status: the
    // rates as asked (the first `count` of `wanted`; the others unused), and a day closed by its
    // daily report. DayClosed reads the status before the report too: a day without sales
    // looks the same before and after, so its lost report stays "outcome unknown".
    TOutcomeCheck RatesProgrammed(const TarqFPTaxRates& wanted, int count);
    TOutcomeCheck DayClosed();
    // A command the status shows no trace of (the header): a lost answer is "outcome unknown".
    static std::optional<bool> NotInStatus(const TTarqFiscalPrinterDM&) { return std::nullopt; }
    // The day's sale registers hold sales (as the last full status read showed them). The
    // receipt count is no sign: a printer may keep counting receipts across daily reports.
    bool DayHasSales() const;
    // Before a new receipt opens: the receipt state is read again when the last answer was
    // lost, and a receipt a failure left open is aborted (and the abort traced), so the new one
    // never continues it. This driver's own healthy receipt is left as it is: the open then
    // goes out and the printer refuses it. False when the status or the abort failed.
    bool EndLeftOpenReceipt();
    // The printer opened a receipt: items count from line 1.
    void ReceiptStarted();
    // The receipt is over (closed or aborted): nothing of it is kept.
    void ForgetReceipt();
    // Ends a receipt a failure left open, sends the open command and starts the receipt.
    bool OpenReceiptWith(TCommand& command);
    // Sends a sale line or a void built by `build(line number)`. The line number is known
    // first: after a lost answer the status is read again, and a sale never goes out as line 0
    // (the form that takes an item back). When an earlier sale's outcome was unknown, that
    // number is tried first, then the one after it. When the printer refuses the number because
    // the last line it was told of never arrived, that line is sent once more first.
    bool SendSaleLine(bool sale, const std::function<TCommand(int)>& build);
    // Sends a receipt's close and ends the receipt on success. When the printer refuses the
    // total because the last line never arrived, that line is sent once more, then the close.
    bool CloseReceiptWith(TCommand& command);
    // Cashier section 0 trimmed, "00A" when empty.
    std::string CashierCode() const;
    // Sections 0 .. count-1 of a list.
    std::vector<std::string> SectionTexts(TextSection section, int count) const;
    // The whole percent a close may carry; std::nullopt when this family cannot take it.
    static std::optional<int> WholePercentDiscount(Currency Discount, int DiscountType);
    // The close shared by the family: discount percent, the line counts of footer sections
    // 0 .. footerSections-1, cashier code, their texts, paid and total. Returns the percent
    // once the printer took it (the item line number is then 0); std::nullopt when the percent
    // cannot be sent or the printer refused.
    std::optional<int> SendCloseReceipt(Currency TotalSale, Currency Paid, Currency Discount,
                                        int DiscountType, int footerSections);
    // The close with a cash discount kind: "1;0;", footer line count, ";0;", kind, ";0$e",
    // cashier code, footer, paid, total and the absolute discount; the caller adds its refusal.
    TCommand DiscountClose(Currency TotalSale, Currency Paid, Currency Discount);
    // After the printer took a sale line: next line number, tally and customer display.
    void ItemAccepted(const std::string& Name, const std::string& TaxRate, Currency Price,
                      Currency itemTotal);
    // The open receipt's amount as the printer counts it, on models that can tell.
    virtual std::optional<Currency> OpenReceiptAmount() { return std::nullopt; }
    // The request that brings the full status reply.
    virtual std::string_view StatusCommand() const { return "#s"; }
    // Reads one reply frame up to "\" (at most 255 bytes).
    bool ReadReply(std::string& reply);
    bool ReadClockReply(std::vector<int>& values);
    // Shows a line on the external display without touching the command's result codes.
    void ShowOnDisplay(int line, const std::string& text);
    void ShowReceiptStart();
    void ShowCloseTotals(double discountPercent);

    int FItemLine = 0;
    // An item whose answer was lost may or may not be on the roll: the next line number is
    // FItemLine + 1 or FItemLine, and the printer's refusal of one tells which.
    bool FItemLineInDoubt = false;
    // The failed-command count when this driver opened the receipt now open: while no command
    // failed since, the receipt is healthy and a second open leaves it alone.
    std::optional<int> FOpenedAtFailures;
    // An open whose outcome was unknown: the next status read tells whether it took.
    bool FOpenInDoubt = false;
    // The last sale line the printer took in the open receipt, as it was sent: a frame lost
    // on its way leaves no trace in the status, and the printer's refusal of the next line
    // number (or of the total) sends it again. Empty outside a receipt and after a void.
    std::string FLastSaleLine;
    Currency FLastSaleValue;  // what that line added to the receipt
    ReceiptTally FTally;
    Currency FDepositBalance;
    Currency FPaidAmount;
    std::string FLastStatusReply;
    int FStatusCounter = 0;

private:
    // After the printer refused a line number or a total: sends the last sale line it was told
    // of once more, true when the printer took it (so it had never arrived). A model that tells
    // the open receipt's amount is asked first, and the line goes out only when the amount
    // lacks it. The refusal's codes stand when it is not sent or not taken.
    bool ResendLostLine();
};

}  // namespace tarq
