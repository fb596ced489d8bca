/*
 * Implements the FOSKA E SQ driver's extra commands on top of the PL8 driver: PLU database writes
 * and reads, the "$kW" non-fiscal printout, the X report, the language change, the last-receipt
 * copy and receipt items. Commands are built fluently from Command() and are either sent outright
 * or, for reads, passed to Query and decoded by the foska_replies parsers. PLU reads share
 * FPLUEndOfData: PLUReadFirst sets it before reading, and ReadPLU updates it from each record.
 */
#include "driverlib/drivers/foska_sq_printer.h"

#include <cmath>

#include "driverlib/drivers/foska_replies.h"
#include "driverlib/objects/plu.h"
#include "driverlib/objects/receipt_item.h"

namespace tarq {

namespace {

// These are upper bounds on the reply length, passed to Query for a PLU record and for the
// database info.
constexpr int kPluReplyLimit = 2048;
constexpr int kInfoLimit = 512;
constexpr int kFlagBits = 5;
// This model numbers every receipt line 255.
constexpr int kItemLine = 255;

}  // namespace

bool TTarqDruvexSQPrinterDM::InterpretStatus(const FullStatusReply& reply, StatusValues& values) {
    // Status is interpreted exactly as the PL3 driver does it.
    return TTarqDruvexPL3PrinterDM::InterpretStatus(reply, values);
}

// ---------------------------------------------------------------- PLU database

bool TTarqDruvexSQPrinterDM::PLUInsert(ITarqFPPLU* PLU) {
    // A null object still goes through Send, with the parameter error required, so the call fails
    // through Send rather than by an early return.
    if (!PLU) return Command().Require(false, ofpeParameterError).Send();
    return Command()
        .Code("$kP")
        .Int(PLU->Index)
        .ObjectText(PLU->Name)
        .ObjectText(PLU->Name2)
        .ObjectText(PLU->Name3)
        .ObjectText(PLU->Tax, "/")
        .Amount(Currency::fromDouble(PLU->Price))
        .Send();
}

bool TTarqDruvexSQPrinterDM::PLUDelete(int PLUIndex1, int PLUIndex2) {
    return Command().Code("$kD").Int(PLUIndex1).Int(PLUIndex2).Send();
}

bool TTarqDruvexSQPrinterDM::ReadPLU(TCommand& command, ITarqFPPLU* PLU) {
    if (!PLU) return Command().Require(false, ofpeParameterError).Send();
    // The object is reset before the query, so a failed read leaves no fields from an earlier
    // record.
    PLU->Reset();
    std::string reply;
    if (!Query(command, kPluReplyLimit, reply)) return false;
    const auto record = ParsePluRecord(reply);
    if (!record) return BadReply();
    PLU->Index = record->Index;
    SetObjectTextFromPrinter(PLU->Name, record->Name);
    SetObjectTextFromPrinter(PLU->Name2, record->Name2);
    SetObjectTextFromPrinter(PLU->Name3, record->Name3);
    SetObjectTextFromPrinter(PLU->Tax, record->Tax);
    PLU->Price = record->Price;
    PLU->Quantity = record->Quantity;
    PLU->Sale = record->Sale;
    // An empty first name marks the end of the data; PLUEndOfData returns this flag.
    FPLUEndOfData = record->Name.empty();
    return true;
}

bool TTarqDruvexSQPrinterDM::PLUReadFirst(int PLUIndex1, int PLUIndex2, ITarqFPPLU* PLU) {
    // End of data is set before the read, so when the read fails the flag stays set and a caller's
    // loop stops.
    FPLUEndOfData = true;
    // Num 0 starts a read over the given index range; PLUReadNext sends Num 1 without a range to
    // continue it.
    return ReadPLU(Command().Num(0).Code("$kG").Int(PLUIndex1).Int(PLUIndex2), PLU);
}

bool TTarqDruvexSQPrinterDM::PLUReadNext(ITarqFPPLU* PLU) {
    return ReadPLU(Command().Num(1).Code("$kG"), PLU);
}

bool TTarqDruvexSQPrinterDM::PLUPrint(int PLUIndex1, int PLUIndex2) {
    return Command().Code("$kR").Int(PLUIndex1).Int(PLUIndex2).Send();
}

bool TTarqDruvexSQPrinterDM::ReadPLUDBInfo(int& TotalPLUCount, int& CurrentPLUCount,
                                           int& Precision) {
    // The outputs are zeroed first, so a failed query or parse leaves zeros in them.
    TotalPLUCount = CurrentPLUCount = Precision = 0;
    std::string reply;
    if (!Query(Command().Code("$kI").Int(0).Int(0), kInfoLimit, reply)) return false;
    const auto info = ParsePluDatabaseInfo(reply);
    if (!info) return BadReply();
    TotalPLUCount = info->total;
    CurrentPLUCount = info->current;
    Precision = info->precision;
    return true;
}

// ---------------------------------------------------------------- printouts and reports

TCommand TTarqDruvexSQPrinterDM::Printout(int action, int Flags) {
    auto command = Command();
    command.Num(action);
    // Flags are written low bit first, one parameter per bit: Flags 5 (binary 101) gives 1, 0, 1,
    // 0, 0.
    for (int bit = 0; bit < kFlagBits; ++bit)
        command.Num((Flags >> bit) & 1);
    command.Code("$kW");
    return command;
}

bool TTarqDruvexSQPrinterDM::SQOpenNFPrintout(const std::string& Title, int Flags) {
    return Printout(0, Flags).Text(Title).Send();
}

bool TTarqDruvexSQPrinterDM::SQPrintNFPrintoutLine(const std::string& Text, int Flags) {
    return Printout(1, Flags).Text(Text).Send();
}

bool TTarqDruvexSQPrinterDM::SQCloseNFPrintout() {
    // Close and cancel send only the action number, without the flag parameters.
    return Command().Num(2).Code("$kW").Send();
}

bool TTarqDruvexSQPrinterDM::SQCancelNFPrintout() {
    return Command().Num(3).Code("$kW").Send();
}

bool TTarqDruvexSQPrinterDM::PrintDailyReportX() {
    return Command().Code("$kX").Send();
}

bool TTarqDruvexSQPrinterDM::ChangeLanguage(int LanguageID) {
    return Command().Code("$kL").Int(LanguageID).Send();
}

bool TTarqDruvexSQPrinterDM::PrintLastReceiptCopy() {
    return Command().Code("$kC").Send();
}

// ---------------------------------------------------------------- receipt item

bool TTarqDruvexSQPrinterDM::PrintReceiptItem(ITarqFPReceiptItem* Item) {
    if (!Item) return Command().Require(false, ofpeParameterError).Send();
    const auto& item = *Item;
    // A quantity of zero or below is sent with line number 0 and its absolute value, so the sign
    // shows only in the line number.
    const bool sale = item.Quantity > 0;
    const auto discount = Currency::fromDouble(item.Discount);
    const auto price = Currency::fromDouble(item.Price);
    const auto itemTotal = AmountTimesQuantity(price, item.Quantity);
    auto command = Command();
    command.Num(sale ? kItemLine : 0);
    // The discount kind parameter and the discount amount are both added only when the discount is
    // non-zero, which keeps the parameter list and the field list in step.
    if (!discount.isZero()) command.Num(ItemDiscountKind(discount, item.DiscountType));
    command.Code("$l").Int(item.Index, "\r").ObjectText(item.Name);
    if (!item.Name2.empty()) command.ObjectText(item.Name2);
    if (!item.Name3.empty()) command.ObjectText(item.Name3);
    command.Number(std::fabs(item.Quantity), "")
        .ObjectText(item.QuantityUnit)
        .ObjectText(item.TaxRateName, "/")
        .Amount(price)
        .Amount(Currency::fromDouble(item.Amount));
    if (!discount.isZero()) command.Amount(discount.abs());
    // The item total (price times quantity) must exist. When Send fails, the item is not passed to
    // ItemAccepted.
    if (!command.Require(itemTotal.has_value(), ofpeValueError).Send()) return false;
    ItemAccepted(ObjectText(item.Name), ObjectText(item.TaxRateName), price, *itemTotal);
    return true;
}

}  // namespace tarq
