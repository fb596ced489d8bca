#pragma once
// "BRENOR PL 1.0": reads the last receipt back from the printer, listens for the printer's own
// notifications (a power-off), drives the printer's auxiliary serial ports, reads and writes its
// options and prints receipt items given as objects. Every reply of these commands is a
// verified frame (see brenor_replies.h).
#include <optional>
#include <string>
#include <vector>

#include "driverlib/drivers/brenor_replies.h"
#include "driverlib/drivers/zuno_pl_printer.h"

namespace tarq {

class TTarqDruvexPL7PrinterDM : public TTarqDruvexPL6PrinterDM {
public:
    using TTarqDruvexPL6PrinterDM::TTarqDruvexPL6PrinterDM;

    bool ReadOptions(ITarqFPOptions* Options) override;
    bool WriteOptions(ITarqFPOptions* Options) override;
    bool PrintReceiptItem(ITarqFPReceiptItem* Item) override;
    bool ReadLastReceipt(ITarqFPReceipt* Receipt) override;
    bool ReadLastReceiptDeposit(int Index, ITarqFPDeposit* Item, bool& Empty) override;
    bool ReadLastReceiptDeposits(ITarqFPReceipt* Receipt) override;
    bool ReadLastReceiptItem(int Index, ITarqFPReceiptItem* Item, bool& Empty) override;
    bool ReadLastReceiptItems(ITarqFPReceipt* Receipt) override;
    bool ReadLastReceiptPaymentForm(int Index, ITarqFPAmount* Item, bool& Empty) override;
    bool ReadLastReceiptPaymentForms(ITarqFPReceipt* Receipt) override;
    bool ReadLastReceiptSummary(ITarqFPReceipt* Receipt) override;
    bool EFTReadLastReceiptData(std::string& PaymentAmount, std::string& DiscountAmount,
                                std::string& POSName, std::string& CashierName,
                                std::string& ReceiptNumber) override;
    bool ReadPC2NotificationInfo(int& Mode, int& LockMode) override;
    bool SetPC2NotificationMode(int Action, int Mode, int LockMode) override;
    bool InitPC2Port() override;
    bool WaitForPC2Notification(int CheckInterval, int WaitTimeout, bool& PowerOff) override;
    bool InitAndWaitForPC2Notification(int CheckInterval, int WaitTimeout) override;
    bool GetPC2NotificationFlags(int& Flags) override;
    bool AUXPortSetup(int Port, const std::string& ConfigString) override;
    bool AUXPortRead(int Port, std::string& Data, int& Length) override;
    bool AUXPortReadQueueLength(int Port, int Queue, int& Length) override;
    bool AUXPortReset(int Port, int Queue) override;
    bool AUXPortWrite(int Port, const std::string& Data) override;
    bool AUXPortGetLineState(int Port, int Line, int& State) override;
    bool AUXPortSetLineState(int Port, int Line, int State) override;

protected:
    int DisplayParameter(int LineNumber) const override { return 100 + LineNumber; }

private:
    // A request sent with its check code but without error mode and status check, pending
    // input dropped first, and its reply read up to "\".
    bool Query(TCommand& request, std::string& reply);
    // LastError for a reply that failed its reading: a wrong check code or a malformed body.
    bool ReplyRejected(const std::string& reply);
    // One "?l" record: kind '0' summary, '1' item, '2' deposit, '3' payment form.
    std::optional<LastReceiptRecord> ReadRecord(char kind, int index);
    void Store(ITarqFPReceipt& receipt, const LastReceiptRecord& record);
    void Store(ITarqFPReceiptItem& item, const LastReceiptRecord& record);
    void Store(ITarqFPDeposit& deposit, const LastReceiptRecord& record);
    void Store(ITarqFPAmount& amount, const LastReceiptRecord& record);
    // Records 1, 2, ... of one kind until the printer has no more.
    std::optional<std::vector<LastReceiptRecord>> ReadRecords(char kind);
    // The collection made to hold exactly these records.
    template <class Collection>
    void Replace(Collection& collection, const std::vector<LastReceiptRecord>& records);
    // ReadRecords into the collection, which is left as it was when any read fails.
    template <class Collection>
    bool ReadAll(char kind, Collection& collection);
    // Stores a text the printer sent into an object field.
    auto PrinterTexts() {
        return [this](std::string& field, const std::string& text) {
            SetObjectTextFromPrinter(field, text);
        };
    }
};

}  // namespace tarq
