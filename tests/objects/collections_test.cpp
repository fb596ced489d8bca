// The collections: index errors, Add with its defaults, type searches, item creation through the
// class registry.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "driverlib/objects/amount.h"
#include "driverlib/objects/counter.h"
#include "driverlib/objects/deposit.h"
#include "driverlib/objects/medicine.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/option.h"
#include "driverlib/objects/receipt_item.h"
#include "driverlib/objects/variant_list.h"
#include "platform/automation/error_info.h"

namespace tarq {
namespace {

// Calls a member by name through late binding and expects S_OK. On failure the message shows the
// member name and the description of the current error info, or nothing if there is none. The
// result stays a default Variant when the call sets nothing.
Variant call(Dispatchable& object, std::string_view name, std::vector<Variant> args = {},
             MemberKind kind = MemberKind::Method) {
    Variant result;
    const HRESULT hr = callMember(object, name, kind, args, &result);
    EXPECT_EQ(hr, S_OK) << name << ": " << (getErrorInfo() ? getErrorInfo()->description : "");
    return result;
}

TEST(CollectionsTest, IndexOutsideTheListFailsWithTheIndexErrorAndChangesNothing) {
    // Each entry pairs a label with a factory, so every collection is tested from a new, empty
    // instance.
    const std::pair<const char*, std::function<Ref<Dispatchable>()>> collections[] = {
        {"deposits", [] { return Ref<Dispatchable>(makeRef<ITarqFPDeposits>()); }},
        {"amounts", [] { return Ref<Dispatchable>(makeRef<ITarqFPAmounts>()); }},
        {"counters", [] { return Ref<Dispatchable>(makeRef<ITarqFPCounters>()); }},
        {"options", [] { return Ref<Dispatchable>(makeRef<ITarqFPOptions>()); }},
        {"receipt items", [] { return Ref<Dispatchable>(makeRef<ITarqFPReceiptItems>()); }},
        {"variant list", [] { return Ref<Dispatchable>(makeRef<ITarqFPVariantList>()); }},
        {"ingredients", [] { return Ref<Dispatchable>(makeRef<ITarqFPMedicineIngredients>()); }},
        {"prescription", [] { return Ref<Dispatchable>(makeRef<ITarqFPPrescription>()); }},
    };
    for (const auto& [name, create] : collections) {
        // SCOPED_TRACE adds the collection label to every failure inside this iteration.
        SCOPED_TRACE(name);
        const Ref<Dispatchable> list = create();
        // The list is empty, so index 0 is already outside it.
        EXPECT_EQ(call(*list, "Count", {}, MemberKind::Get), Variant(0));
        std::vector<Variant> zero{0};
        // A null result pointer means only the HRESULT is checked.
        EXPECT_EQ(callMember(*list, "Items", MemberKind::Get, zero, nullptr), E_UNEXPECTED);
        ASSERT_TRUE(getErrorInfo());
        EXPECT_EQ(getErrorInfo()->description, "List index out of bounds (0)");
        // The error source is the library prefix plus the interface name without its first
        // character, e.g. an interface named "IX" would give "TarqFiscalPrinterLib.X".
        EXPECT_EQ(getErrorInfo()->source,
                  "TarqFiscalPrinterLib." + list->interfaceInfo().name().substr(1));
        std::vector<Variant> minusOne{-1};
        // Delete reports the index as passed, sign included.
        EXPECT_EQ(callMember(*list, "Delete", MemberKind::Method, minusOne, nullptr), E_UNEXPECTED);
        EXPECT_EQ(getErrorInfo()->description, "List index out of bounds (-1)");
        // Still usable afterwards.
        EXPECT_EQ(call(*list, "Clear"), Variant(true));
    }
}

TEST(CollectionsTest, DepositAddedWithOnlyTypeAndValueTakesTheDeclaredDefaults) {
    const auto deposits = makeRef<ITarqFPDeposits>();
    // The value is passed as the text "1.50" and is stored as the Currency 1.5. Quantity, Index,
    // Price, QuantityUnit and Name take the defaults checked below.
    EXPECT_EQ(call(*deposits, "Add", {ofpdtDepositIn, "1.50"}), Variant(true));
    ASSERT_EQ(deposits->Count(), 1);
    const Ref<ITarqFPDeposit> deposit = deposits->Items(0);
    EXPECT_EQ(deposit->DepositType, ofpdtDepositIn);
    EXPECT_EQ(deposit->Value, Currency::parse("1.5"));
    EXPECT_EQ(deposit->Quantity, 1.0);
    EXPECT_EQ(deposit->Index, -1);
    EXPECT_EQ(deposit->Price, Currency());
    EXPECT_EQ(deposit->QuantityUnit, "");
    EXPECT_EQ(deposit->Name, "");
}

TEST(CollectionsTest, FindFirstAndFindNextWalkTheItemsOfOneType) {
    const auto amounts = makeRef<ITarqFPAmounts>();
    amounts->Add(ofpatCard, "Visa", Currency::fromUnits(10), "");
    amounts->Add(ofpatCash, "first", Currency::fromUnits(20), "");
    amounts->AddEx(ofpatCash, "second", Currency::fromUnits(30), "EUR", "");

    // FindNext before any FindFirst returns an empty object reference rather than an error.
    EXPECT_EQ(call(*amounts, "FindNext"), Variant(Ref<Dispatchable>()));  // before any FindFirst
    // The card amount at index 0 does not match the type, so FindFirst returns the cash amount at
    // index 1.
    EXPECT_EQ(call(*amounts, "FindFirst", {ofpatCash}).toObject().get(), amounts->Items(1).get());
    EXPECT_EQ(call(*amounts, "FindNext").toObject().get(), amounts->Items(2).get());
    // Once past the last match, every further FindNext stays empty.
    EXPECT_FALSE(call(*amounts, "FindNext").toObject());
    EXPECT_FALSE(call(*amounts, "FindNext").toObject());
    // The position survives changes of the list; after Clear nothing more is found.
    EXPECT_EQ(amounts->FindFirst(ofpatCash)->Name, "first");
    amounts->Add(ofpatCash, "third", Currency(), "");
    EXPECT_EQ(amounts->FindNext()->Name, "second");
    EXPECT_EQ(amounts->FindNext()->Name, "third");
    // Clear also ends the search, so an item added afterwards is not found without a new
    // FindFirst.
    amounts->Clear();
    amounts->Add(ofpatCash, "later", Currency(), "");
    EXPECT_FALSE(amounts->FindNext());

    const auto deposits = makeRef<ITarqFPDeposits>();
    deposits->Add(ofpdtDepositOut, Currency::fromUnits(1), 1, "", "out", "");
    deposits->Add(ofpdtDepositIn, Currency::fromUnits(2), 1, "", "in", "");
    // Only the second deposit has the searched type, so FindFirst skips the outgoing one and
    // FindNext finds nothing more.
    EXPECT_EQ(deposits->FindFirst(ofpdtDepositIn)->Name, "in");
    EXPECT_FALSE(deposits->FindNext());
}

TEST(CollectionsTest, FindByNameInfoAndTypeMatchExactly) {
    const auto amounts = makeRef<ITarqFPAmounts>();
    amounts->Add(ofpatCash, "Cash", Currency::fromUnits(1), "");
    // Name matching is case-sensitive: "cash" does not find "Cash".
    EXPECT_TRUE(amounts->FindByName("Cash"));
    EXPECT_FALSE(amounts->FindByName("cash"));
    // The four-argument Add leaves CurrencyName empty, unlike AddEx, which takes a currency.
    EXPECT_EQ(amounts->Items(0)->CurrencyName, "");

    const auto counters = makeRef<ITarqFPCounters>();
    EXPECT_EQ(call(*counters, "Add", {ofpctReceipts, 5, "Receipts"}), Variant(true));
    counters->Add(ofpctInvoices, 2, "Invoices");
    EXPECT_EQ(call(*counters, "FindByType", {ofpctInvoices}).toObject().get(),
              counters->Items(1).get());
    EXPECT_EQ(counters->FindByInfo("Receipts")->Value, 5);
    EXPECT_FALSE(counters->FindByInfo("receipts"));
    // A type with no counter in the list returns an empty object reference.
    EXPECT_FALSE(call(*counters, "FindByType", {ofpctRAMResets}).toObject());
}

TEST(CollectionsTest, AddReturnsTheIndexAndItemsOutliveTheirList) {
    const auto items = makeRef<ITarqFPReceiptItems>();
    // For receipt items, Add takes no arguments and returns the index of the new item instead of a
    // flag.
    EXPECT_EQ(call(*items, "Add"), Variant(0));
    EXPECT_EQ(call(*items, "Add"), Variant(1));
    const Ref<ITarqFPReceiptItem> kept = items->Items(1);
    kept->Name = "Milk";
    EXPECT_EQ(kept->Index, -1);  // a new item is in the reset state
    // Deleting drops only the list's reference. kept stays valid with its Name, and it is the only
    // remaining holder, so refCount is 1.
    EXPECT_EQ(call(*items, "Delete", {1}), Variant(true));
    EXPECT_EQ(items->Count(), 1);
    EXPECT_EQ(kept->Name, "Milk");
    EXPECT_EQ(kept->refCount(), 1u);

    const auto options = makeRef<ITarqFPOptions>();
    EXPECT_EQ(call(*options, "Add"), Variant(0));
    // A newly added option starts with Index -1, like a new receipt item.
    EXPECT_EQ(options->Items(0)->Index(), -1);
}

TEST(CollectionsTest, AddFailsWithTheCreationErrorWhenTheItemClassIsMissing) {
    const auto amounts = makeRef<ITarqFPAmounts>();
    amounts->Add(ofpatCash, "kept", Currency(), "");
    ClassRegistry& registry = ClassRegistry::instance();
    // The registered entry is saved so it can be put back. ASSERT stops the test before the class
    // is removed if it was never registered.
    const auto saved = registry.findByClassId(ITarqFPAmount::kClassId);
    ASSERT_TRUE(saved);
    registry.remove(ITarqFPAmount::kClassId);
    std::vector<Variant> args{ofpatCard, "x", 1, ""};
    // With the item class gone, Add cannot create an item and fails with
    // CLASS_E_CLASSNOTAVAILABLE.
    EXPECT_EQ(callMember(*amounts, "Add", MemberKind::Method, args, nullptr),
              CLASS_E_CLASSNOTAVAILABLE);
    // The entry is restored before any further check, so later tests still find the class. Count 1
    // shows the failed Add left the list unchanged.
    registry.add(*saved);
    EXPECT_EQ(amounts->Count(), 1);
    EXPECT_EQ(call(*amounts, "Add", args), Variant(true));
}

TEST(CollectionsTest, PrescriptionAddSetsTheFourteenValuesInOrderAndNoIngredients) {
    const auto prescription = makeRef<ITarqFPPrescription>();
    // The eight amounts differ, so an argument stored in the wrong property shows up as a
    // mismatch.
    const Currency c[] = {Currency::parse("2"),    Currency::parse("3.5"), Currency::parse("7"),
                          Currency::parse("4.25"), Currency::parse("10"),  Currency::parse("1.5"),
                          Currency::parse("0.5"),  Currency::parse("0.75")};
    // Fourteen arguments, given in the order of the property names listed below.
    EXPECT_EQ(call(*prescription, "Add",
                   {"Rp/1", "Łagodzin", "2x1", "20 tabl.", c[0], "op.", c[1], c[2], c[3], c[4],
                    c[5], "B", c[6], c[7]}),
              Variant(true));
    ASSERT_EQ(prescription->Count(), 1);
    const Ref<ITarqFPMedicine> medicine = prescription->Items(0);
    const Variant expected[] = {"Rp/1", "Łagodzin", "2x1", "20 tabl.", c[0], "op.", c[1],
                                c[2],   c[3],       c[4],  c[5],       "B",  c[6],  c[7]};
    const char* names[] = {"Prescription", "Name",        "Dose",      "Packet",        "Quantity",
                           "QuantityUnit", "Price",       "Amount",    "Reimbursement", "Limit",
                           "LimitAmount",  "TaxRateName", "TaxAmount", "Charge"};
    // Each property is read back through late binding and compared with the argument at the same
    // position.
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(call(*medicine, names[i], {}, MemberKind::Get), expected[i]) << names[i];
    // The medicine owns one ingredient list, empty, handed out on every read.
    const Ref<Dispatchable> ingredients =
        call(*medicine, "Ingredients", {}, MemberKind::Get).toObject();
    ASSERT_TRUE(ingredients);
    EXPECT_EQ(call(*ingredients, "Count", {}, MemberKind::Get), Variant(0));
    // A second read hands out the same ingredient list object, not a copy.
    EXPECT_EQ(call(*medicine, "Ingredients", {}, MemberKind::Get).toObject().get(),
              ingredients.get());
    // An ingredient's Add takes name, amount, unit and price. The unit and price are checked on
    // the stored item.
    EXPECT_EQ(call(*ingredients, "Add", {"Aqua", c[0], "ml", c[6]}), Variant(true));
    EXPECT_EQ(medicine->Ingredients->Items(0)->QuantityUnit, "ml");
    EXPECT_EQ(medicine->Ingredients->Items(0)->Price, c[6]);
}

TEST(CollectionsTest, VariantListKeepsCopiesInOrder) {
    const auto list = makeRef<ITarqFPVariantList>();
    const auto amount = makeRef<ITarqFPAmount>();
    // The list holds text, a number and an object reference. The object keeps its identity, as the
    // pointer comparison below shows.
    for (const Variant& v : {Variant("line 1"), Variant(2), Variant(amount)})
        EXPECT_EQ(call(*list, "Add", {v}), Variant(true));
    // Deleting index 0 shifts the rest down, so the number moves to index 0 and the amount to
    // index 1.
    EXPECT_EQ(call(*list, "Delete", {0}), Variant(true));
    EXPECT_EQ(call(*list, "Items", {0}, MemberKind::Get), Variant(2));
    EXPECT_EQ(call(*list, "Items", {1}, MemberKind::Get).toObject().get(), amount.get());
    EXPECT_EQ(call(*list, "Count", {}, MemberKind::Get), Variant(2));
}

TEST(OptionTest, WritingIndexNamesTheOptionFromTheTable) {
    const auto option = makeRef<ITarqFPOption>();
    option->Name = "mine";
    option->Info = "mine too";
    // Writing Index overwrites the Name and Info set above with the table entry for 9.
    call(*option, "Index", {9}, MemberKind::Put);
    EXPECT_EQ(option->Name, "Nazwa odesłana");
    EXPECT_EQ(option->Info, "1: oryginalna (ZUNO, TALVO, BRENOR, FOSKA), 2: DRUVEX, 3: POSNET");
    // Index 26 has no table entry: Index keeps the value written, while Name and Info become
    // empty.
    call(*option, "Index", {26}, MemberKind::Put);
    EXPECT_EQ(call(*option, "Index", {}, MemberKind::Get), Variant(26));
    EXPECT_EQ(option->Name, "");
    EXPECT_EQ(option->Info, "");
    // SetIndex fills Name and Info the same way the late-bound put does.
    option->SetIndex(16);
    EXPECT_EQ(option->Name, "Prędkość PC2");
    EXPECT_EQ(option->Info, "0: 1200, 1: 2400, 2: 4800, 3: 9600, 4: 19200, 6: 57600, 7: 115200");
    option->SetIndex(25);
    EXPECT_EQ(option->Info,
              "1: PP1 PC  PP2 PC2, 2: PP1 PC2 PP2 PC, 3: PP1 PC  PC2 PP2, 4: PP1 PC2 PC  PP2, "
              "5: PC  PC2 PP1 PP2");
    option->Value = 3;
    // AsString lists Index, the quoted Name, Value and the quoted Info, separated by ", ".
    EXPECT_EQ(option->AsString(),
              "Index: 25, Name: \"Konfiguracja portów (mapowanie)\", Value: 3, Info: \"" +
                  option->Info + "\"");
}

}  // namespace
}  // namespace tarq
