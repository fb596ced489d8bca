#include "driverlib/drivers/druvex_ro_printer.h"

#include "driverlib/protocol/wire_format.h"

namespace tarq {

TTarqDruvexROPrinterDM::TTarqDruvexROPrinterDM(std::unique_ptr<TPrinterChannel> channel)
    : TTarqDruvexPLPrinterDM(std::move(channel)) {
    UseWireProfile(kDruvexROWire);
    Sections(TextSection::Footer).emplace_back();
}

bool TTarqDruvexROPrinterDM::ProgramIDNo(const std::string& IDNoValue, int /*IDNoIndex*/,
                                         int IDNoOptions, const std::string& IDNoText) {
    return Command()
        .Num(IDNoOptions)
        .Code("$n")
        .Lines(IDNoText)
        .Raw("\xFF")
        .Text(IDNoValue, "/")
        .Send();
}

bool TTarqDruvexROPrinterDM::ReadClock(double& Clock) {
    Clock = 0;
    // The status is checked after the reply has been read: the poll discards pending input,
    // and with it a reply that had already arrived.
    if (!Command().Code("#c").NoCheckCode().NoStatusCheck().Send()) return false;
    std::vector<int> v;
    if (!ReadClockReply(v) || !Exchange().CheckLastCommand()) return false;
    // Day first; a two-digit year by the protocol's century rule, a longer one as sent.
    const int year = v[2] >= 0 && v[2] < 100 ? WireCenturyYear(v[2]) : v[2];
    const auto date = toAutomationDate({year, v[1], v[0], v[3], v[4], v[5]});
    if (!date) {
        FLastError = ofpeDataError;
        return false;
    }
    Clock = *date;
    return true;
}

bool TTarqDruvexROPrinterDM::CloseReceipt(Currency TotalSale, Currency Paid, Currency Discount,
                                          int DiscountType) {
    // Both footer sections; this model shows nothing on the customer display.
    return SendCloseReceipt(TotalSale, Paid, Discount, DiscountType, 2).has_value();
}

bool TTarqDruvexROPrinterDM::CloseReceiptEx(Currency, const TarqFPPaymentValues&, Currency, int) {
    return NotSupported();
}

}  // namespace tarq
