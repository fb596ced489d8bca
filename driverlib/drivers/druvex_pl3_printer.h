#pragma once
// "DRUVEX PL 3.0": DRUVEX PL 2.0 with cashier log-in and log-out, card receipts, the close with
// payment forms and deposits ("$x"), the shift report with payment forms ("#f"), the daily
// report for a date, paper feed and deposits.
#include "driverlib/drivers/druvex_pl2_printer.h"

namespace tarq {

class TTarqDruvexPL3PrinterDM : public TTarqDruvexPL2PrinterDM {
public:
    explicit TTarqDruvexPL3PrinterDM(std::unique_ptr<TPrinterChannel> channel = MakeChannel());

    bool CashierLogIn(const std::string& CashierInfo, const std::string& CashInfo) override;
    bool CashierLogOut() override;
    bool ChangeLoginInfo(const std::string& NewCashierInfo,
                         const std::string& NewCashInfo) override;
    bool RestoreLoginInfo() override;
    bool CardReceipt(ITarqFPCardTransaction* CardTransaction, int CopyCount,
                     bool PromptUserOnCopy) override;
    bool CloseReceiptEx2(ITarqFPReceiptSummary* ReceiptSummary) override;
    bool CashierShiftReportEx(ITarqFPCashierReport* CashierReport) override;
    bool DailyReportEx(double PresentDate) override;
    bool Feed(int LinesCount) override;
    bool DepositItem(int DepositType, const std::string& Name, Currency Price, double Quantity,
                     const std::string& QuantityUnit, Currency Value) override;

    const std::string& LoggedCashier() const { return FLoggedCashier; }
    const std::string& LoggedCashDesk() const { return FLoggedCashDesk; }

protected:
    std::span<const int> SupportedFeatures() const override;
    // Cashier sections 1 (cashier info) and 2 (cash-desk info).
    void SetLoginSections(const std::string& cashier, const std::string& cashDesk);
    // An automation date, today for 0.
    static double DateOrToday(double date);
    // The report's empty CashDesk and Cashier taken from cashier sections 2 and 1.
    void FillReportLogin(ITarqFPCashierReport& report) const;

    std::string FLoggedCashier;
    std::string FLoggedCashDesk;
};

}  // namespace tarq
