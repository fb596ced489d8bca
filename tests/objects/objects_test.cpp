// Creation, defaults and Reset of the data objects, reached from C++ and by late binding.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "driverlib/objects/fiscal_memory_record.h"
#include "driverlib/objects/object_classes.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/pharmacy_printout.h"
#include "driverlib/objects/plu.h"
#include "driverlib/objects/printer_info.h"
#include "driverlib/objects/receipt.h"
#include "platform/automation/error_info.h"
#include "platform/clock.h"

namespace tarq {
namespace {

// Reads a property by name through late binding with no arguments. If the read fails, the message
// adds the error info's description when there is one. It returns the Variant even after a
// failure.
Variant get(Dispatchable& object, std::string_view name) {
    Variant result;
    EXPECT_EQ(callMember(object, name, MemberKind::Get, {}, &result), S_OK)
        << name << ": " << (getErrorInfo() ? getErrorInfo()->description : "");
    return result;
}

// Writes one value by name through late binding. The value goes in a one-element argument vector,
// and no result is requested.
void put(Dispatchable& object, std::string_view name, Variant value) {
    std::vector<Variant> args{std::move(value)};
    EXPECT_EQ(callMember(object, name, MemberKind::Put, args, nullptr), S_OK) << name;
}

// Checks every registered class in turn. Its class identifier must be unique, and the program id
// is "TarqFiscalPrinterLib." followed by the class name. The created object must report that
// program id as its error source and expose the interface "I" + class name. Creating the same
// class by its class identifier must yield the same interface.
TEST(ObjectClassesTest, EveryClassIsCreatableByProgramIdAndEveryPropertyReadsBack) {
    ensureDataObjectClassesRegistered();
    std::set<std::string_view> classIds;
    for (const auto& c : dataObjectClasses()) {
        SCOPED_TRACE(std::string(c.className));
        EXPECT_TRUE(classIds.insert(c.classId).second) << "class identifier used twice";
        const std::string programId = "TarqFiscalPrinterLib." + std::string(c.className);
        const Ref<Dispatchable> object = ClassRegistry::instance().create(programId);
        EXPECT_EQ(object->errorSource(), programId);
        EXPECT_EQ(object->interfaceInfo().name(), "I" + std::string(c.className));
        EXPECT_EQ(ClassRegistry::instance().create(c.classId)->interfaceInfo().name(),
                  object->interfaceInfo().name());
        // Every property reads without arguments, and a written value reads back unchanged.
        for (const MemberInfo& m : object->interfaceInfo().members()) {
            // Only Put members taking exactly one argument are plain properties. Indexed
            // properties are skipped, and the default value is written back and must read back
            // equal.
            if (m.kind != MemberKind::Put || m.params.size() != 1) continue;
            const Variant before = get(*object, m.name);
            put(*object, m.name, before);
            EXPECT_EQ(get(*object, m.name), before) << m.name;
        }
        // Every argument-less getter, read-only ones included, must succeed; the get helper holds
        // the expectation.
        for (const MemberInfo& m : object->interfaceInfo().members())
            if (m.kind == MemberKind::Get && m.params.empty()) get(*object, m.name);
    }
}

// A local registry counts only what registerDataObjectClasses adds, unaffected by the shared
// instance. It must hold 64 classes, with class and program ids all distinct.
TEST(ObjectClassesTest, TheRegistryHoldsAllSixtyFourClassesUnderTheirOwnIdentifiers) {
    ClassRegistry registry;
    registerDataObjectClasses(registry);
    const std::vector<ClassInfo> classes = registry.classes();
    EXPECT_EQ(classes.size(), 64u);
    std::set<std::string> classIds, programIds;
    for (const ClassInfo& c : classes) {
        EXPECT_TRUE(classIds.insert(c.classId).second) << c.classId;
        EXPECT_TRUE(programIds.insert(c.programId).second) << c.programId;
    }
}

// A new valuation or order holds automation date -1.0 in its dates and a zero Currency in Advance.
TEST(PharmacyObjectsTest, NewValuationAndOrderHoldDateMinusOne) {
    ensureDataObjectClassesRegistered();
    const Ref<Dispatchable> valuation =
        ClassRegistry::instance().create("TarqFiscalPrinterLib.TarqFPValuation");
    EXPECT_EQ(get(*valuation, "Date"), Variant(Date{-1.0}));
    const Ref<Dispatchable> order =
        ClassRegistry::instance().create("TarqFiscalPrinterLib.TarqFPOrder");
    EXPECT_EQ(get(*order, "TakeDate"), Variant(Date{-1.0}));
    EXPECT_EQ(get(*order, "SellDate"), Variant(Date{-1.0}));
    EXPECT_EQ(get(*order, "Advance"), Variant(Currency()));
}

TEST(ReceiptTest, NewReceiptHasDateMinusOneAndEmptyCollectionsThatArePresent) {
    ensureDataObjectClassesRegistered();
    const auto receipt =
        ClassRegistry::instance().createAs<ITarqFPReceipt>("TarqFiscalPrinterLib.TarqFPReceipt");
    EXPECT_EQ(get(*receipt, "DateTime"), Variant(Date{-1.0}));
    // Automation day -1.0 stands for 1899-12-29, which is the date a new receipt's DateTime holds.
    EXPECT_EQ(fromAutomationDate(-1.0), (DateTime{1899, 12, 29}));
    for (const char* name : {"Items", "Deposits", "Payments"}) {
        // Each collection must exist and start empty. The pointer comparison then shows that
        // reading the property again returns the same object rather than a copy.
        const Ref<Dispatchable> collection = get(*receipt, name).toObject();
        ASSERT_TRUE(collection) << name;
        EXPECT_EQ(get(*collection, "Count"), Variant(0)) << name;
        // Each read hands out the receipt's own collection.
        EXPECT_EQ(get(*receipt, name).toObject().get(), collection.get());
    }
    // These numeric properties start at -1, while Total starts at 0.0.
    for (const char* name : {"ReceiptState", "ReceiptType", "Number", "ItemsCount", "DiscountType",
                             "DiscountCalculationMethod"})
        EXPECT_EQ(get(*receipt, name), Variant(-1)) << name;
    EXPECT_EQ(get(*receipt, "Total"), Variant(0.0));
}

// ItemsCount keeps the 5 written to it while Items holds 0 and then 1 entry. PaymentsCount stays
// -1 after a payment is added. Writing Items fails with DISP_E_MEMBERNOTFOUND, since the
// collection has no Put member.
TEST(ReceiptTest, CountsAreStoredApartFromTheCollections) {
    const auto receipt = makeRef<ITarqFPReceipt>();
    put(*receipt, "ItemsCount", 5);
    EXPECT_EQ(receipt->Items->Count(), 0);
    receipt->Items->Add();
    receipt->Payments->Add(ofpatCash, "", Currency::fromUnits(1), "");
    EXPECT_EQ(get(*receipt, "ItemsCount"), Variant(5));
    EXPECT_EQ(get(*receipt, "PaymentsCount"), Variant(-1));
    // The collections are read-only properties.
    std::vector<Variant> args{Variant()};
    EXPECT_EQ(callMember(*receipt, "Items", MemberKind::Put, args, nullptr), DISP_E_MEMBERNOTFOUND);
}

TEST(FiscalMemoryRecordTest, ResetEmptiesTheCollectionsAndRestoresEveryDefault) {
    const auto record = makeRef<ITarqFPFiscalMemoryRecord>();
    const std::string fresh = record->AsString();
    record->RecordType = ofmrtDailyReport;
    record->DateTime = Date{45000.5};
    record->ServiceActionReason = 3;
    record->CurrencyName = "EUR";
    record->CurrentDateTime = Date{45000.0};
    record->Amounts->Add(ofpatGrossA, "A", Currency::fromUnits(10), "");
    record->Counters->Add(ofpctReceipts, 12, "");
    // Keeps the collection so that its identity can be compared after Reset.
    const Ref<ITarqFPAmounts> amounts = record->Amounts;

    std::vector<Variant> none;
    // Reset is called through late binding. It empties the existing collections in place: the held
    // amounts object is still the one the property returns, now with Count 0.
    ASSERT_EQ(callMember(*record, "Reset", MemberKind::Method, none, nullptr), S_OK);
    EXPECT_EQ(amounts->Count(), 0);
    EXPECT_EQ(record->Counters->Count(), 0);
    EXPECT_EQ(get(*record, "Amounts").toObject().get(), amounts.get());
    EXPECT_EQ(record->RecordType, -1);
    EXPECT_EQ(record->DateTime, Date{-1.0});
    EXPECT_EQ(record->CurrentDateTime, Date{-1.0});
    EXPECT_EQ(record->ServiceActionReason, 0);
    EXPECT_EQ(record->CurrencyName, "");
    EXPECT_EQ(record->AsString(), fresh);
}

TEST(ResetTest, ReceiptItemAndPluReturnToTheirDefaults) {
    const auto item = makeRef<ITarqFPReceiptItem>();
    const std::string fresh = item->AsString();
    item->Index = 3;
    item->Return = true;
    item->Name3 = "x";
    item->DiscountNameIndex = 2;
    // The fresh dump does not show Return, so Return is checked on its own after Reset.
    item->Reset();
    EXPECT_EQ(item->AsString(), fresh);
    EXPECT_FALSE(item->Return);

    const auto plu = makeRef<ITarqFPPLU>();
    plu->Index = 7;
    plu->Sale = 2.5;
    plu->Name2 = "y";
    std::vector<Variant> none;
    // The PLU's Reset is reached by late binding, and its Index returns to -1.
    ASSERT_EQ(callMember(*plu, "Reset", MemberKind::Method, none, nullptr), S_OK);
    EXPECT_EQ(plu->Index, -1);
    EXPECT_EQ(plu->Sale, 0.0);
    EXPECT_EQ(plu->Name2, "");
}

TEST(PrinterInfoTest, NewObjectReportsTodayAndAFiscalPrinter) {
    // LastRecordDate is set at construction. Reading the clock before and after lets the check
    // pass even if midnight falls in between.
    DateTime before = localNow();
    const auto info = makeRef<ITarqPrnInfo>();
    DateTime after = localNow();
    const DateTime recorded = fromAutomationDate(get(*info, "LastRecordDate").toDate().days);
    EXPECT_TRUE((recorded == DateTime{before.year, before.month, before.day}) ||
                (recorded == DateTime{after.year, after.month, after.day}));
    EXPECT_EQ(get(*info, "PrinterIsFiscal"), Variant(true));
    EXPECT_EQ(get(*info, "LastReceiptOK"), Variant(true));
    EXPECT_EQ(get(*info, "ReceiptIsOpen"), Variant(false));
    // The automation form of true is -1, which toInt32 returns here.
    EXPECT_EQ(get(*info, "PrinterIsFiscal").toInt32(), -1);  // automation true
    EXPECT_EQ(info->TaxRates->Count(), 0);
}

}  // namespace
}  // namespace tarq
