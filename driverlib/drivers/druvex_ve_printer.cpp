/*
 * Drives the VE model on top of the PL printer class. The constructor switches to the VE wire
 * profile and adds a second header section. Receipt opening sends both header parts with a sale or
 * return code. Unique-number index 1 gets its own command. The full status is parsed with return
 * totals, which the status message then lists per rate.
 */
#include "driverlib/drivers/druvex_ve_printer.h"

#include <algorithm>

#include "driverlib/protocol/text_functions.h"
#include "driverlib/protocol/wire_format.h"
#include "platform/locale_settings.h"

namespace tarq {

TTarqDruvexVEPrinterDM::TTarqDruvexVEPrinterDM(std::unique_ptr<TPrinterChannel> channel)
    : TTarqDruvexPLPrinterDM(std::move(channel)) {
    UseWireProfile(kDruvexVEWire);
    // Adds one more header section, so OpenReceiptEx has a place to read the second header part
    // from as index 1.
    Sections(TextSection::Header).emplace_back();
}

bool TTarqDruvexVEPrinterDM::ProgramIDNo(const std::string& IDNoValue, int IDNoIndex,
                                         int IDNoOptions, const std::string& IDNoText) {
    // Index 0 keeps the base form; only index 1 has this model's second form, sent without options
    // or text.
    if (IDNoIndex == 0)
        return TTarqDruvexPLPrinterDM::ProgramIDNo(IDNoValue, IDNoIndex, IDNoOptions, IDNoText);
    // The port check comes before the index check, so a closed port fails as such even for an
    // unsupported index.
    if (!Exchange().RequireOpen()) return false;
    if (IDNoIndex != 1) return NotSupported();
    return Command().Code("$i").Text(IDNoValue, "/").Send();
}

bool TTarqDruvexVEPrinterDM::OpenReceipt() {
    return OpenReceiptEx(0, 0, 0);
}

bool TTarqDruvexVEPrinterDM::OpenReceiptEx(int RcpType, int /*RcpMode*/, int /*ItemsCount*/) {
    if (!Exchange().RequireOpen()) return false;
    // Only sale and return receipts have a command; container receipts have none on this model.
    if (RcpType != 0 && RcpType != 1) return NotSupported();
    const std::string first = SectionGet(TextSection::Header, 0);
    const std::string second = SectionGet(TextSection::Header, 1);
    auto command = Command();
    command.Num(0)
        .LineCount(first)
        .LineCount(second)
        .Code(RcpType == 1 ? "$j" : "$h")
        .Lines(second)
        .Lines(first);
    return OpenReceiptWith(command);
}

bool TTarqDruvexVEPrinterDM::PeriodicalReportByNo(int FromNo, int ToNo, int ReportType) {
    return Command().Num(ReportType).Code("#o").Int(FromNo).Int(ToNo).Send();
}

std::string TTarqDruvexVEPrinterDM::GetStatusMessage() {
    std::string message = TTarqDruvexPLPrinterDM::GetStatusMessage();
    // Each return total is printed with the locale's decimal separator, one line per tax rate
    // labelled A onward.
    const char sep = localeSettings().decimalSeparator;
    for (int i = 0; i < kTaxRateCount; ++i)
        message += std::string("\r\nReturn ") + char('A' + i) + " = " +
                   FReturnTotals.Totals[i].toText(sep);
    return message;
}

bool TTarqDruvexVEPrinterDM::InterpretStatus(const FullStatusReply& reply, StatusValues& values) {
    // Rates, receipt count, sale totals with one more for J, return totals likewise, cash.
    const int rates = std::clamp((reply.slashCount - 5) / 3, 0, 6);
    StatusFieldReader fields(reply);
    if (!fields.Rates(rates, values.rates) || !fields.Integer(values.receiptCount)) return false;
    auto totals = [&](TarqFPSaleTotals& into) {
        // Reads rates+1 amounts: slots 0 to rates-1 for the rates, then the extra one into slot 9,
        // so 5 rates fill 0-4 and 9.
        for (int i = 0; i <= rates; ++i)
            if (!fields.Amount(into.Totals[i < rates ? i : 9])) return false;
        return true;
    };
    // The return totals exist before reading, so they hold whatever was read even when a later
    // field fails.
    values.returnTotals.emplace();
    if (!totals(values.saleTotals) || !totals(*values.returnTotals)) return false;
    if (!fields.Amount(values.saleTotals.TotalCash)) return false;
    // Cut at the first NUL; with none, find gives npos and the whole string stays.
    values.uniqueNumber = reply.uniqueNumber.substr(0, reply.uniqueNumber.find('\0'));
    return true;
}

}  // namespace tarq
