/*
 * Drives the pharmacy printer on top of the PL4 driver: pharmacy receipts, valuations of single,
 * compounded and prescribed medicines, medicine orders and the pharmacy cash report. Valuation
 * printouts are described by constant tables of Field entries, each naming a member of the
 * medicine, valuation or staff object, or a special source. PutFields walks a table, and
 * std::visit sends each entry to the Put overload for its source type, which reads the object from
 * an Objects tuple. Each form pairs a flag list and sense with a command code and its tables, so
 * the valuation methods only pick a form and then write the count, the flags, the code and the
 * fields in that order.
 */
#include "driverlib/drivers/talvo_apt_printer.h"

#include <cmath>
#include <cstdio>
#include <span>
#include <tuple>
#include <variant>

#include "driverlib/drivers/amount_lookup.h"
#include "driverlib/objects/cash_report.h"
#include "driverlib/objects/medicine.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/pharmacy_printout.h"
#include "driverlib/objects/receipt_summary.h"
#include "platform/locale_settings.h"

namespace tarq {

namespace {

using Drug = ITarqFPMedicine;
using Valuation = ITarqFPValuation;
using Staff = ITarqFPStaff;

// ---------------------------------------------------------------- flags

// A flag parameter is "0" or "1" from one bit of PrintFlags. Print flags are "1" when the bit is
// set; skip flags are "1" when it is clear (the printer leaves that block out).
enum class Sense { Print, Skip };

// Each entry of bits is a PrintFlags mask. With Sense::Skip a set bit sends 0 and a clear bit
// sends 1; Sense::Print is the reverse. One parameter goes out per entry, in the list's order.
void PutFlags(TCommand& command, std::span<const int> bits, int PrintFlags, Sense sense) {
    for (int bit : bits)
        command.Num(((PrintFlags & bit) != 0) == (sense == Sense::Print) ? 1 : 0);
}

// MedicineValuation.
constexpr int kValuationSkips[] = {ofpfLimit, ofpfOverLimit, ofpfExtraCharge, ofpfBasicCharge,
                                   ofpfReimbursement};
// Parameters are sent in list order, so reordering a flag list changes which printer parameter
// each flag lands in.
constexpr int kRecipeKadmetaPrints[] = {ofpfProfit};
constexpr int kRecipePosnetSkips[] = {ofpfTaker,   ofpfMaker,  ofpfSeller,     ofpfProfit,
                                      ofpfPatient, ofpfDoctor, ofpfReimburser, ofpfProvince};
// PrescriptionValuation.
constexpr int kPrescriptionKadmetaPrints[] = {ofpfReimbursement, ofpfLimit, ofpfExtraCharge,
                                              ofpfProfit, ofpfTaxaLaborum};
constexpr int kPrescriptionPosnet1Skips[] = {ofpfLimit,       ofpfExtraCharge, ofpfProfit,
                                             ofpfTaxaLaborum, ofpfPatient,     ofpfDoctor,
                                             ofpfReimburser,  ofpfProvince};
constexpr int kPrescriptionPosnet2Skips[] = {ofpfPatient, ofpfDoctor, ofpfReimburser, ofpfProvince};
// MedicineOrder.
constexpr int kOrderSkips[] = {ofpfAdvance};

// ---------------------------------------------------------------- fields

// Where a field of a valuation printout comes from. A text ends with CR, an amount with "/"
// unless the row puts it on a line of its own.
struct DrugQuantity {};   // Drug.Quantity (amount format) followed by Drug.QuantityUnit
struct ValuationDate {};  // Valuation.Date as the locale's short date
using Source =
    std::variant<std::string Drug::*, Currency Drug::*, std::string Valuation::*,
                 Currency Valuation::*, std::string Staff::*, DrugQuantity, ValuationDate>;
// Pairs a field source with onLine. Only the amount overload of Put reads onLine; the text and
// special-source overloads ignore it.
struct Field {
    template <class S>
    constexpr Field(S source, bool onLine = false) : source(source), onLine(onLine) {}
    Source source;
    bool onLine;  // an amount followed by CR
};
// Line marks an amount that ends with CR instead of "/". It exists only for amount members, so a
// text field cannot be marked.
constexpr Field Line(Currency Drug::*amount) {
    return Field(amount, true);
}
constexpr Field Line(Currency Valuation::*amount) {
    return Field(amount, true);
}

// MedicineValuation, action 0: the texts, then the amounts.
constexpr Field kValuationFields[] = {
    &Drug::Name,
    &Drug::Dose,
    &Drug::Packet,
    &Valuation::TaxRateName,
    DrugQuantity{},
    &Staff::CashDesk,
    &Valuation::PaymentForm,
    &Drug::Prescription,
    &Valuation::ReimbursementDescription,
    &Staff::Seller,
    ValuationDate{},
    &Valuation::QuantityInMedicineList,
    &Valuation::Patient,
    &Valuation::Doctor,
    &Valuation::Reimburser,
    &Valuation::Province,
    &Drug::Amount,
    &Drug::Price,
    &Valuation::TaxAmount,
    &Valuation::Charge,
    &Drug::Limit,
    &Valuation::OverLimit,
    &Valuation::ExtraCharge,
    &Valuation::BasicCharge,
    &Valuation::Reimbursement,
};

// Actions 1 and 2: the head before the ingredient lines, and each form's tail.
constexpr Field kRecipeHead[] = {
    &Drug::Name, &Drug::Prescription, DrugQuantity{}, &Staff::Taker, &Staff::Maker, &Staff::Seller,
};
constexpr Field kRecipeKadmetaTail[] = {
    &Valuation::TaxRateName, &Drug::Amount,       &Valuation::TaxAmount, &Valuation::TaxaLaborum,
    &Valuation::Charge,      &Valuation::Patient, &Valuation::Doctor,    &Valuation::Reimburser,
    &Valuation::Province,    &Valuation::Profit,
};
constexpr Field kRecipePosnetTail[] = {
    &Drug::Amount,      &Valuation::TaxAmount,  &Valuation::TaxaLaborum,
    &Valuation::Charge, &Valuation::Profit,     &Valuation::Patient,
    &Valuation::Doctor, &Valuation::Reimburser, &Valuation::Province,
};

// PrescriptionValuation: the fields of each medicine, and each form's tail.
constexpr Field kKadmetaMedicine[] = {
    &Drug::Prescription, &Drug::Name,      &Drug::Dose,        &Drug::Packet,
    DrugQuantity{},      &Drug::Price,     &Drug::Amount,      &Drug::Reimbursement,
    &Drug::Limit,        &Drug::TaxAmount, &Drug::LimitAmount, &Drug::Charge,
};
constexpr Field kKadmetaTail[] = {
    &Valuation::Amount,        &Staff::CashDesk,          &Staff::Seller,
    &Valuation::Reimbursement, &Valuation::ExtraCharge,   &Valuation::Charge,
    &Valuation::Profit,        &Valuation::TaxaLaborum,   &Valuation::Patient,
    &Valuation::Doctor,        &Valuation::Reimburser,    &Valuation::Province,
    &Valuation::AmountToLimit, &Valuation::ChargeToLimit,
};
constexpr Field kPosnet1Medicine[] = {
    &Drug::Name,  &Drug::Dose,   &Drug::Packet, DrugQuantity{},
    &Drug::Price, &Drug::Amount, &Drug::Limit,
};
constexpr Field kPosnet1Tail[] = {
    &Valuation::Amount,  &Valuation::Reimbursement, &Valuation::ExtraCharge, &Valuation::Charge,
    &Valuation::Profit,  &Valuation::TaxaLaborum,   &Staff::CashDesk,        &Staff::Seller,
    &Valuation::Patient, &Valuation::Doctor,        &Valuation::Reimburser,  &Valuation::Province,
};
// The medicine of this form puts most of its amounts on lines of their own, yet its Amount keeps
// the "/" ending.
constexpr Field kPosnet2Medicine[] = {
    &Drug::Prescription, &Drug::Name,
    &Drug::TaxRateName,  Line(&Drug::TaxAmount),
    Line(&Drug::Price),  Line(&Drug::Quantity),
    Line(&Drug::Limit),  Line(&Drug::LimitAmount),
    Line(&Drug::Charge), Line(&Drug::Reimbursement),
    &Drug::Amount,
};
constexpr Field kPosnet2Tail[] = {
    &Valuation::Amount,
    Line(&Valuation::AmountToLimit),
    Line(&Valuation::ChargeToLimit),
    Line(&Valuation::Reimbursement),
    Line(&Valuation::Charge),
    &Valuation::Patient,
    &Valuation::Doctor,
    &Valuation::Reimburser,
    &Valuation::Province,
};

// The two forms of a compounded medicine's valuation: ingredient count and flags, the code, the
// head and ingredient lines, and the form's tail.
struct RecipeForm {
    // A recipe form's flag list and sense, its command code and its tail table; both forms share
    // the head and the ingredient part.
    std::span<const int> flags;
    Sense sense;
    const char* code;
    std::span<const Field> tail;
};
// The first form lists flags to print and the second flags to skip, so the same PrintFlags bit
// sends opposite values in the two.
constexpr RecipeForm kRecipeKadmeta{kRecipeKadmetaPrints, Sense::Print, "@l", kRecipeKadmetaTail};
constexpr RecipeForm kRecipePosnet{kRecipePosnetSkips, Sense::Skip, "*y", kRecipePosnetTail};

// The three forms of a prescription's valuation, by Action from 5 on: medicine count and flags,
// the code, the heading, each medicine's fields, and the tail.
enum class Heading {
    NameAndNumber,      // Prescription.Name and Number
    FirstPrescription,  // the first medicine's Prescription, none without medicines
};
// A prescription form selects its flags and sense, its code, its heading kind, the table repeated
// for each medicine, and the tail table.
struct PrescriptionForm {
    std::span<const int> flags;
    Sense sense;
    const char* code;
    Heading heading;
    std::span<const Field> medicine;
    std::span<const Field> tail;
};
// clang-format off
constexpr PrescriptionForm kPrescriptionForms[] = {
    {kPrescriptionKadmetaPrints, Sense::Print, "@r", Heading::NameAndNumber,     kKadmetaMedicine, kKadmetaTail},
    {kPrescriptionPosnet1Skips,  Sense::Skip,  "*x", Heading::FirstPrescription, kPosnet1Medicine, kPosnet1Tail},
    {kPrescriptionPosnet2Skips,  Sense::Skip,  "*m", Heading::NameAndNumber,     kPosnet2Medicine, kPosnet2Tail},
};
// clang-format on

// The objects a printout reads its fields from; a table names only the ones its call has.
using Objects = std::tuple<const Drug*, const Valuation*, const Staff*>;

// The stored day count is formatted with the locale's short date format, so the printed text
// follows the system locale.
std::string ShortDate(tarq::Date date) {
    return formatDateTime(localeSettings().shortDateFormat, fromAutomationDate(date.days));
}

template <class O>
void Put(TCommand& command, const Objects& objects, std::string O::*text, bool /*onLine*/) {
    // The object is taken from the tuple by the member's class; the call's tuple must hold a
    // non-null object of that class for every table entry that names it.
    command.ObjectText(std::get<const O*>(objects)->*text);
}
template <class O>
void Put(TCommand& command, const Objects& objects, Currency O::*amount, bool onLine) {
    // onLine ends the amount with CR instead of "/".
    command.Amount(std::get<const O*>(objects)->*amount, onLine ? "\r" : "/");
}
void Put(TCommand& command, const Objects& objects, DrugQuantity, bool /*onLine*/) {
    const auto& drug = *std::get<const Drug*>(objects);
    // The quantity is sent with an empty terminator, so the unit text follows it directly.
    command.Amount(drug.Quantity, "").ObjectText(drug.QuantityUnit);
}
void Put(TCommand& command, const Objects& objects, ValuationDate, bool /*onLine*/) {
    command.Text(ShortDate(std::get<const Valuation*>(objects)->Date));
}

void PutFields(TCommand& command, const Objects& objects, std::span<const Field> fields) {
    for (const auto& field : fields)
        std::visit([&](auto source) { Put(command, objects, source, field.onLine); }, field.source);
}

// An ingredient of a compounded medicine: Name, CR, Quantity and QuantityUnit, CR, Price, "/".
void PutIngredients(TCommand& command, const ITarqFPMedicineIngredients& ingredients) {
    for (const auto& ingredient : ingredients.items())
        command.ObjectText(ingredient->Name)
            .Amount(ingredient->Quantity, "")
            .ObjectText(ingredient->QuantityUnit)
            .Amount(ingredient->Price);
}

// Pharmacy commands write a date as two-digit parameters: yy;mm;dd (and hh;nn with the time).
void PutPharmacyDate(TCommand& command, double days, bool withTime) {
    // Require puts a value error on the command for a non-finite day count, so Send fails for it.
    command.Require(std::isfinite(days), ofpeValueError);
    const auto dt = fromAutomationDate(days);
    // The year is cut to two digits and each part is zero-padded to two characters, so month 7
    // goes out as "07". Without the time, only the first three parts are sent.
    const int parts[] = {dt.year % 100, dt.month, dt.day, dt.hour, dt.minute};
    for (int i = 0; i < (withTime ? 5 : 3); ++i) {
        char two[4];
        std::snprintf(two, sizeof two, "%02d", parts[i]);
        command.Param(two);
    }
}

// The pharmacy cash report's amounts in the order the printer reads them; the Advance amount
// comes after a line with its sign.
constexpr int kCashReportAmounts[] = {
    ofpatGrossA,     ofpatGrossB,  ofpatGrossC,    ofpatGrossD,    ofpatGrossZ,
    ofpatGrossTotal, ofpatVATA,    ofpatVATB,      ofpatVATC,      ofpatVATD,
    ofpatVATTotal,   ofpatAdvance, ofpatCashOnBeg, ofpatCashOnEnd,
};

}  // namespace

TTarqDruvexPL5PrinterDM::TTarqDruvexPL5PrinterDM(std::unique_ptr<TPrinterChannel> channel)
    : TTarqDruvexPL4PrinterDM(std::move(channel)) {}

// ---------------------------------------------------------------- pharmacy receipt

bool TTarqDruvexPL5PrinterDM::PharmacyOpenReceipt() {
    // The header's line count is a parameter before the code, and the header lines follow the
    // code.
    const std::string header = SectionGet(TextSection::Header, 0);
    auto command = Command();
    command.Num(0).LineCount(header).Code("$s").Lines(header);
    return OpenReceiptWith(command);
}

bool TTarqDruvexPL5PrinterDM::PharmacyReceiptItem(const std::string& Name,
                                                  const std::string& TaxRate, Currency Price,
                                                  double Qtty, const std::string& QttyUnit,
                                                  Currency Value, Currency Charge,
                                                  const std::string& Prescription) {
    // What the customer pays for the line is the charge, not the price.
    const auto charged = AmountTimesQuantity(Charge, Qtty);
    const bool sale = Qtty > 0;
    auto build = [&](int line) {
        auto command = Command();
        command.Num(sale ? line : 0)
            .Code("$a")
            .Text(Name)
            .Number(std::fabs(Qtty), "")
            .Text(QttyUnit)
            .Text(Prescription)
            .Text(TaxRate, "/")
            .Amount(Price)
            .Amount(Value)
            .Amount(Charge)
            .Require(charged.has_value(), ofpeValueError);
        return command;
    };
    if (!SendSaleLine(sale, build)) return false;
    // The accepted value is the charge times the quantity, not the price times the quantity.
    ItemAccepted(Name, TaxRate, Price, *charged);
    return true;
}

bool TTarqDruvexPL5PrinterDM::PharmacyCloseReceipt(ITarqFPReceiptSummary* ReceiptSummary) {
    if (!ReceiptSummary) return Command().Require(false, ofpeParameterError).Send();
    const auto& amounts = *ReceiptSummary->Amounts;
    const std::string footer = SectionGet(TextSection::Footer, 0);
    auto command = Command();
    // With no footer lines the short form is sent. Otherwise an extra 0 and the line count come
    // before the code, and the footer lines follow the cashier code.
    if (Exchange().TerminatedLines(footer).empty())
        command.Num(1).Code("$e").Text(CashierCode());
    else
        command.Num(1).Num(0).LineCount(footer).Code("$e").Text(CashierCode()).Lines(footer);
    // The cash, total and charge amounts follow, in that order.
    command.Amount(AmountValue(amounts, ofpatCash))
        .Amount(AmountValue(amounts, ofpatTotal))
        .Amount(AmountValue(amounts, ofpatCharge));
    if (!CloseReceiptWith(command)) return false;
    // The paid amount kept is the charge amount from the summary.
    FPaidAmount = AmountValue(amounts, ofpatCharge);
    ShowCloseTotals(0);
    return true;
}

// ---------------------------------------------------------------- valuations

bool TTarqDruvexPL5PrinterDM::MedicineValuation(int Action, ITarqFPMedicine* Drug,
                                                ITarqFPValuation* Valuation, ITarqFPStaff* Staff,
                                                int PrintFlags, bool Cut) {
    // Only actions from ofaMedicineValuation to ofaMedicineValuationListClear are handled; any
    // other action is refused.
    const bool listed = Action >= ofaMedicineValuation && Action <= ofaMedicineValuationListClear;
    const bool needsAll = Action <= ofaRecipeMedicineValuationPOSNET;
    // List clear needs no object. Every other action needs Drug, and actions up to the
    // compounded-medicine ones also need Valuation and Staff.
    const bool given =
        Action == ofaMedicineValuationListClear || (Drug && (!needsAll || (Valuation && Staff)));
    auto command = Command();
    command.Refuse(!listed).Require(given, ofpeParameterError);
    // On a refusal or a missing object the command goes out carrying only these checks, so no
    // object is read.
    if (!listed || !given) return command.Send();
    const Objects objects{Drug, Valuation, Staff};
    switch (Action) {
        case ofaMedicineValuation:
            // The cut choice is the first parameter, before the skip flags.
            command.Num(Cut ? 1 : 0);
            PutFlags(command, kValuationSkips, PrintFlags, Sense::Skip);
            command.Code("*w");
            PutFields(command, objects, kValuationFields);
            break;
        case ofaRecipeMedicineValuationKADMETA:
        case ofaRecipeMedicineValuationPOSNET: {
            const auto& form =
                Action == ofaRecipeMedicineValuationKADMETA ? kRecipeKadmeta : kRecipePosnet;
            // The ingredient count comes before the flags, and the ingredient lines sit between
            // the shared head and the form's tail.
            command.Num(Drug->Ingredients->Count());
            PutFlags(command, form.flags, PrintFlags, form.sense);
            command.Code(form.code);
            PutFields(command, objects, kRecipeHead);
            PutIngredients(command, *Drug->Ingredients);
            PutFields(command, objects, form.tail);
            break;
        }
        case ofaMedicineValuationClear:
            // Clearing one valuation sends only the medicine's name.
            command.Code("*c").ObjectText(Drug->Name);
            break;
        case ofaMedicineValuationListClear:
            command.Code("*a");
            break;
    }
    return command.Send();
}

bool TTarqDruvexPL5PrinterDM::PrescriptionValuation(int Action, ITarqFPPrescription* Prescription,
                                                    ITarqFPValuation* Valuation,
                                                    ITarqFPStaff* Staff, int PrintFlags) {
    const bool listed =
        Action >= ofaPrescriptionValuationKADMETA && Action <= ofaPrescriptionValuationPOSNET2;
    const bool given = Prescription && Valuation && Staff;
    auto command = Command();
    command.Refuse(!listed).Require(given, ofpeParameterError);
    if (!listed || !given) return command.Send();
    // The action's offset from the first prescription action picks the row; the range check above
    // keeps that offset within the three rows.
    const auto& form = kPrescriptionForms[Action - ofaPrescriptionValuationKADMETA];
    const auto& medicines = Prescription->items();
    // The medicine count comes first, then the flags, then the code.
    command.Num(static_cast<long long>(medicines.size()));
    PutFlags(command, form.flags, PrintFlags, form.sense);
    command.Code(form.code);
    // One heading kind sends the prescription's name and number. The other sends the first
    // medicine's Prescription text, or nothing when the prescription holds no medicines.
    if (form.heading == Heading::NameAndNumber)
        command.ObjectText(Prescription->Name).ObjectText(Prescription->Number);
    else if (!medicines.empty())
        command.ObjectText(medicines.front()->Prescription);
    for (const auto& medicine : medicines)
        PutFields(command, Objects{medicine.get(), Valuation, Staff}, form.medicine);
    // The tail passes no medicine; every tail table names only valuation and staff members, so the
    // null medicine is never read.
    PutFields(command, Objects{nullptr, Valuation, Staff}, form.tail);
    return command.Send();
}

// ---------------------------------------------------------------- order and cash report

bool TTarqDruvexPL5PrinterDM::MedicineOrder(ITarqFPOrder* Order, ITarqFPStaff* Staff,
                                            int PrintFlags, int CopyCount) {
    if (!Order || !Staff) return Command().Require(false, ofpeParameterError).Send();
    auto command = Command();
    // The take and sell dates go first as yy, mm, dd parameters, then the advance skip flag, then
    // the copy count before the code.
    PutPharmacyDate(command, Order->TakeDate.days, false);
    PutPharmacyDate(command, Order->SellDate.days, false);
    PutFlags(command, kOrderSkips, PrintFlags, Sense::Skip);
    return command.Num(CopyCount)
        .Code("*k")
        .ObjectText(Order->Number)
        .ObjectText(Staff->Cashier)
        .ObjectText(Order->Patient)
        .ObjectText(Order->Doctor)
        .Amount(Order->Advance)
        .Send();
}

bool TTarqDruvexPL5PrinterDM::PharmacyCashReport(ITarqFPCashReport* CashReport) {
    if (!CashReport) return Command().Require(false, ofpeParameterError).Send();
    const auto& report = *CashReport;
    auto command = Command();
    // Both dates carry the time, giving five two-digit parameters each.
    PutPharmacyDate(command, report.DateTime1.days, true);
    PutPharmacyDate(command, report.DateTime2.days, true);
    command.Num(report.SkipCashBlock ? 1 : 0)
        .Num(report.SkipVATBlock ? 1 : 0)
        .Code("*r")
        .ObjectText(report.CashDesk)
        .ObjectText(report.Cashier)
        .ObjectText(report.FirstReceiptNumber)
        .ObjectText(report.LastReceiptNumber);
    // Fourteen amounts are sent in table order, and a missing amount is sent as "0.00/".
    for (int type : kCashReportAmounts) {
        // Only the first amount of each type is used.
        const auto* amount = FirstAmount(*report.Amounts, type);
        // The advance is preceded by a sign line: "-" when it is negative, "+" otherwise,
        // including when it is missing. Its value then goes out without a sign, so an advance of
        // -12.50 sends "-" and then 12.50.
        if (type == ofpatAdvance) command.Raw(amount && amount->Value < Currency() ? "-\r" : "+\r");
        // The sign line carries the sign of the advance.
        if (!amount)
            command.Raw("0.00/");
        else
            command.Amount(type == ofpatAdvance ? amount->Value.abs() : amount->Value);
    }
    return command.Send();
}

}  // namespace tarq
