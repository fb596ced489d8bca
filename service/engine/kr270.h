#pragma once
// TKR270, the service program's printer engine: the printer link and the second link "PC2",
// the three protocol variants, commands with their flags, batches, the reply reader, control
// bytes, raw sequences, error handling and the command catalogue. No windows: everything shown
// goes through IEngineView. Texts are bytes in the system code page.
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "comm/byte_link.h"
#include "service/engine/command_args.h"
#include "service/engine/engine_settings.h"
#include "service/engine/engine_view.h"
#include "service/engine/port_names.h"
#include "service/engine/reply_parsers.h"

namespace tarq::engine {

// A link failed, timed out or the user stopped the transfer.
class EKR270CommError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The printer reported an error after a document.
class EKR270Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum SendFlags : int { sfCheckCode = 1, sfFrame = 2, sfNoCr = 4 };

class TKR270 {
public:
    TKR270(IEngineView& view, const EngineSettings& settings);
    ~TKR270();
    TKR270(const TKR270&) = delete;
    TKR270& operator=(const TKR270&) = delete;

    // What the program writes back at exit.
    EngineSettings CurrentSettings() const;

    // ---- links ----
    void SelectPrinterVersion(int version);
    int PrinterVersion() const { return printerVersion_; }
    bool Macedonian() const { return printerVersion_ == 1; }
    void SelectPort(const std::string& name, bool pc2 = false);
    void ClosePort(bool pc2 = false);
    void ReopenPort();
    void ResetPorts();
    const std::string& PortName(bool pc2 = false) const;
    bool PortOpen(bool pc2 = false) const;
    bool PortOnHub(bool pc2 = false) const;
    bool PortIsParallel() const;
    // The line settings dialog of a serial or parallel link; false for a hub link, whose
    // properties dialog belongs to the windows and reports through SetHubTimeouts.
    bool ShowPortSettings(bool pc2 = false);
    // Hub properties dialog result: new standard and test time-outs (texts as typed).
    void SetHubTimeouts(const std::string& standard, const std::string& test);

    // ---- sending and reading ----
    bool SendCommand(const std::string& text, int flags, bool pc2 = false);
    bool WriteOutBuffer(bool pc2 = false);
    // The reply, up to `maxLength` bytes and the terminator (empty: exactly `maxLength` bytes).
    std::string ReadReply(const std::string& terminator, int maxLength, bool pc2 = false,
                          bool reportTimeout = true);
    // ReadReply with its own time-out; every failure is swallowed.
    std::string ReadWithTimeout(const std::string& terminator, int maxLength, int timeoutMs,
                                bool pc2 = false);
    unsigned char SendControlByte(unsigned char code);
    void SendBell();
    // False when the sequence did not go out or the printer's error report refused it.
    bool SendSequence(const std::string& text);
    void BeginBatch();
    bool EndBatch();
    void CancelBatch();
    void StartErrorLog();
    void StopErrorLog();
    std::string ConvertForPrinter(const std::string& text) const;
    // The amount rule: the system decimal separator becomes "." while the replacement is on.
    std::string AmountForPrinter(const std::string& amount) const;
    // The reply terminator of the variant: EOT, ETX or "\".
    std::string Terminator() const;
    // Asks to stop the transfer in progress (the technician's Esc); safe from any thread.
    void RequestBreak() { breakRequested_ = true; }

    // ---- printer errors ----
    bool ReadErrorReply();
    int ReadErrorNumber();
    std::string ErrorText(int code) const;
    void SetErrorMode(int mode);
    void CheckPrinter();

    // ---- query operations ----
    std::vector<std::string> ReadCashInfo(const CashInfoSwitches& switches,
                                          int* elapsedMs = nullptr);
    std::vector<std::string> ReadCashInfoRaw(const std::string& command);
    std::vector<std::string> ReadTotalizers();
    std::string ReadCashInDrawer();
    std::string ReadActiveRates();
    std::vector<std::string> ReadLastDocument();
    std::vector<std::string> ReadFiscalMemoryInfo();
    std::string ReadClock(int* elapsedMs = nullptr);
    std::string ReadVersion(bool typeAndVersion, int* elapsedMs = nullptr);
    std::string ReadHeader();
    std::string RunPrinterTest(int testNumber);
    std::string CheckGoodsSale(const std::string& name, const std::string& rate);
    std::string ReadExchangeRate(const std::string& currency);
    AuthorizationState ReadAuthorizationState();
    std::string ReadCurrentReceiptValue();
    FiscalMemoryRecord ReadFiscalMemoryRecord(bool newerMacedonian = false);
    void BeginFiscalMemoryRead(const FiscalMemoryStart& start);
    std::string TunnelQuery(int channel, int parameter, bool pc2 = false);
    std::string TunnelRead(int channel, int count, bool pc2 = false);
    bool TunnelSend(int channel, const std::string& hexText, bool pc2 = false);
    bool TunnelStatus(int channel, int parameter, bool pc2 = false);

    // ---- command operations ----
    bool Run(Operation op, const CommandArgs& args, bool pc2 = false);
    bool SendTransactionLine(const SalesLine& line);
    bool SendPharmacyLine(const PharmacyLine& line);
    bool EndTransaction(const TransactionEnd& end);
    bool EndTransactionShort(const ShortEnd& end);
    bool CancelTransaction(const std::string& endKind, const std::string& systemNumber);
    bool SetTaxRates(const std::vector<std::string>& rates, const TaxRateSwitch& sw);
    bool SetTaxRatesCounted(int count, const std::vector<std::string>& rates,
                            const TaxRateSwitch& sw, bool standardValues);
    bool CheckInvoice(const InvoiceCheck& check);
    bool EndFiscalMode();

    // ---- state the dialogs and windows set ----
    int ProtocolVersion = 0;
    int CharacterSet = 3;
    std::string CommandPrefix;
    bool CheckAfterDocument = false;
    bool UseDleBeforeEnq = false;
    bool FullInfoCheck = true;
    bool AutoErrorReply = false;
    int LastErrorCode = 0;
    std::string LastSequenceId = "  ";
    bool LastErrorPresent = false;
    bool LogToErrorDialog = false;
    bool MeasurePrintTime = false;
    int DiscountCalculation = 0;
    int DepositCalculation = 0;
    std::string CashName, CashierName;
    std::string PrinterTypeText, PrinterVersionText;
    int StandardTimeout = 10000;
    int TestTimeout = 60000;
    int ReplyTimeout = 10000;
    bool SuppressSend = false;
    int TimeMeasureMode = 0;
    bool FiscalMemoryReadDone = false;
    bool DecimalPointReplacement = false;
    std::string OutBuffer;
    bool Batching() const { return batching_; }
    // Whether the last query (or status byte) got its reply whole; a message shown on the way
    // (a check code that does not match, an envelope read twice) does not change it.
    bool QueryAnswered() const { return queryAnswered_; }
    bool LastWriteOK() const { return lastWriteOK_; }

private:
    struct Link;
    Link& link(bool pc2);
    const Link& link(bool pc2) const;
    bool noPort(const Link& l);
    // Shows the frame, writes it and judges the transfer; false when it did not go out.
    bool transmit(const std::string& bytes, bool pc2);
    // Command frames in a write: each is answered by its own automatic error report, a control
    // byte by none (its answer is the status byte its sender reads).
    int commandFrames(const std::string& bytes) const;
    // Reads and judges `count` reports; false when any command was refused.
    bool readErrorReports(int count);
    // Shows a refused command's report; true for code "0".
    bool judgeErrorReport(const ErrorReport& report);
    bool checkTransfer(Link& l);
    [[noreturn]] void portFailure(Link& l);
    [[noreturn]] void hubFailure();
    // Reads until the terminator or `maxLength`; false on time-out. Extra bytes wait for the
    // next read.
    bool collect(Link& l, std::string& reply, const std::string& terminator, std::size_t maxLength,
                 int timeoutMs);
    void readEnvelopeReply(Link& l, std::string& reply, int maxLength, bool pc2,
                           bool reportTimeout);
    std::string readAck(bool pc2);
    void measureExecutionTime();
    void showPortTools(const Link& l, bool open);
    std::string queryReply(const std::string& command, int flags, int maxLength,
                           int* elapsedMs = nullptr);
    std::string optionalData() const;
    std::string T(const std::string& text) const { return ConvertForPrinter(text); }
    std::string A(const std::string& amount) const { return AmountForPrinter(amount); }
    std::vector<std::string> cashInfoLines(const std::string& reply, const CashInfoSwitches& sw);

    IEngineView& view_;
    std::unique_ptr<Link> printer_, pc2_;
    int printerVersion_ = 0;
    bool batching_ = false;
    bool lastWriteOK_ = true;
    bool timeMeasureBusy_ = false;
    bool lastReadComplete_ = false;
    bool queryAnswered_ = false;
    std::atomic<bool> breakRequested_{false};
};

}  // namespace tarq::engine
