/*
 * Drives every member of the fiscal printer control's dispatch table through late binding, against
 * the fixture's spy drivers. RequiredArguments builds a minimal argument list from each member's
 * declared parameters. The table's own metadata then supplies the expected outcome: the driver
 * operation, the quiet and driver-backed flags, and the result and parameter types. A change to
 * the table is therefore checked without editing these loops. Further tests cover indexed staging
 * properties, tax-rate programming, argument forwarding with code-page conversion, and the object
 * factories.
 */
#include <gtest/gtest.h>

#include <set>

#include "driverlib/control/fiscal_printer_members.h"
#include "driverlib/objects/object_classes.h"
#include "platform/automation/error_info.h"
#include "tests/control/control_fixture.h"
#include "tests/control/object_text_slot.h"

namespace tarq::test {
namespace {

using control_members::DriverOperation;
using control_members::kDriverBacked;
using control_members::kQuiet;

// The arguments a client passes when it gives only what is required: a neutral value for each
// required parameter, nothing for the optional ones.
std::vector<Variant> RequiredArguments(const MemberInfo& member) {
    // Holds one argument per parameter, in order, so args[i] matches params[i] for the loops that
    // later index both.
    std::vector<Variant> args;
    for (const ParamInfo& p : member.params) {
        // Stops at the first optional parameter, so any required parameter declared after it gets
        // no argument.
        if (p.isOptional()) break;
        // A record parameter with a template gets a copy of it. A record without one, an object or
        // an untyped parameter gets an empty variant. Every other type gets zero converted to that
        // type.
        if (p.type == VarType::Record && p.recordTemplate)
            args.emplace_back(*p.recordTemplate);
        else if (p.type == VarType::Record || p.type == VarType::Object || p.type == VarType::Any)
            args.emplace_back();
        else
            args.push_back(Variant(0).convertedTo(p.type));
    }
    return args;
}

const char* KindName(MemberKind kind) {
    return kind == MemberKind::Get ? "get" : kind == MemberKind::Put ? "put" : "method";
}

TEST_F(ControlTest, TableHoldsEveryMemberOnce) {
    // No driver is selected, since only the table is read.
    const auto& members = TTarqFiscalPrinter::Create(SpyDrivers())->interfaceInfo().members();
    // Pins the table size, so adding or removing a member must update this count.
    EXPECT_EQ(members.size(), 268u);
    // Keyed by id and kind together, so a get and a put may share an id but no pair may repeat.
    std::set<std::pair<DispId, MemberKind>> seen;
    for (const MemberInfo& m : members) {
        EXPECT_TRUE(seen.insert({m.id, m.kind}).second) << m.name;
        // A quiet member must also be driver-backed. The no-driver test relies on this to tell
        // quiet answers from failures.
        if (m.flags & kQuiet) {
            EXPECT_TRUE(m.flags & kDriverBacked) << m.name;
        }
    }
}

// Every member, by name and by dispatch id, with its declared defaults: it succeeds and reaches
// exactly the driver operation the table names.
TEST_F(ControlTest, EveryMemberReachesItsDriverOperation) {
    Ref<TTarqFiscalPrinter> control = WithSpy();
    for (const MemberInfo& m : control->interfaceInfo().members()) {
        // An empty operation name means the member reaches no driver operation, and then only the
        // call's success is checked.
        const std::string op(DriverOperation(m.id, m.kind));
        for (const bool byName : {true, false}) {
            SCOPED_TRACE(m.name + " " + KindName(m.kind) + (byName ? " by name" : " by id"));
            // Cleared before each call, so front() is the first driver operation of this call
            // alone.
            Spy(*control).calls.clear();
            std::vector<Variant> args = RequiredArguments(m);
            Variant result;
            const HRESULT hr = byName ? callMember(*control, m.name, m.kind, args, &result)
                                      : callMember(*control, m.id, m.kind, args, &result);
            // On failure, the message shows the error description the call left behind, or an
            // empty one.
            ASSERT_EQ(hr, S_OK) << getErrorInfo().value_or(ErrorInfo{}).description;
            if (!op.empty()) {
                ASSERT_FALSE(Spy(*control).calls.empty());
                EXPECT_EQ(Spy(*control).calls.front(), op);
                // A boolean member that reached the spy must answer true.
                if (m.result.type == VarType::Bool) {
                    EXPECT_EQ(result, Variant(true));
                }
            }
            // Reselecting the spy keeps the remaining members running against SpyPrinter, which
            // Spy casts to.
            if (m.name == "PrinterDriver" && m.kind == MemberKind::Put)
                control->SetPrinterDriver("SPY PL 1.0");  // the put above changed nothing
        }
    }
}

// A new object of the class an object parameter names, by its interface or (as the type library
// writes a few parameters) by its coclass; null for any other type.
Ref<Dispatchable> NewObject(std::string_view typeName) {
    for (const DataObjectClass& c : dataObjectClasses())
        if ("I" + std::string(c.className) == typeName || c.className == typeName)
            return c.create();
    return {};
}

// Every member that takes an object hands the caller's own object to the driver: a non-ASCII text
// in it reaches the driver in the system code page, and a text the driver writes into it comes
// back to the caller in UTF-8.
TEST_F(ControlTest, ObjectTextsCrossTheCodePageInBothDirections) {
    Ref<TTarqFiscalPrinter> control = WithSpy();
    // Counts the calls that carried at least one object, so the test fails rather than passes if
    // no member takes one.
    int covered = 0;
    for (const MemberInfo& m : control->interfaceInfo().members()) {
        for (const bool byName : {true, false}) {
            std::vector<Variant> args = RequiredArguments(m);
            std::vector<Ref<Dispatchable>> objects;
            // Only the leading required parameters are filled, so optional object parameters are
            // not exercised here.
            for (std::size_t i = 0; i < args.size(); ++i) {
                const ParamInfo& p = m.params[i];
                // Only input objects are filled; other objects keep the neutral value from
                // RequiredArguments.
                if (p.type != VarType::Object || p.dir != ParamDir::In) continue;
                Ref<Dispatchable> object = NewObject(p.typeName);
                ASSERT_TRUE(object) << m.name << ": no class for " << p.typeName;
                auto slot = FirstTextSlot(*object);
                ASSERT_TRUE(slot) << p.typeName;
                // The text is written as UTF-8 through the object's own slot, as a client would
                // set it.
                slot->put("Łódź");
                args[i] = Variant(object);
                objects.push_back(object);
            }
            if (objects.empty()) continue;
            SCOPED_TRACE(m.name + (byName ? " by name" : " by id"));
            ++covered;
            // The spy records one text per object it receives; clearing first ties the list to
            // this call.
            Spy(*control).objectTexts.clear();
            Variant result;
            const HRESULT hr = byName ? callMember(*control, m.name, m.kind, args, &result)
                                      : callMember(*control, m.id, m.kind, args, &result);
            ASSERT_EQ(hr, S_OK);
            // Each object's text must arrive once, converted to the system code page.
            EXPECT_EQ(Spy(*control).objectTexts, std::vector<std::string>(objects.size(),
                                                                          "\xA3\xF3"
                                                                          "d\x9F"));
            // The text written on the driver side must read back here in UTF-8 through the same
            // slot.
            for (const auto& object : objects)
                EXPECT_EQ(FirstTextSlot(*object)->get(), "Żółw");
        }
    }
    EXPECT_GT(covered, 0);
}

// Without a driver: quiet members answer empty, the other driver-backed ones fail, the rest work.
TEST_F(ControlTest, EveryMemberWithoutDriverAnswersAsItsFlagsSay) {
    // No driver is selected; the fixture's core test shows that Printer() stays empty with this
    // registry.
    Ref<TTarqFiscalPrinter> control = TTarqFiscalPrinter::Create(SpyDrivers());
    for (const MemberInfo& m : control->interfaceInfo().members()) {
        SCOPED_TRACE(m.name + " " + KindName(m.kind));
        std::vector<Variant> args = RequiredArguments(m);
        Variant result;
        // Called by id only, since name lookup is covered above.
        const HRESULT hr = callMember(*control, m.id, m.kind, args, &result);
        // Driver-backed members that are not quiet fail with E_UNEXPECTED and a fixed description.
        if ((m.flags & kDriverBacked) && !(m.flags & kQuiet)) {
            EXPECT_EQ(hr, E_UNEXPECTED);
            EXPECT_EQ(getErrorInfo().value_or(ErrorInfo{}).description, "No printer driver");
        } else {
            EXPECT_EQ(hr, S_OK);
        }
        // A quiet boolean member answers false, so a client sees the operation as not done rather
        // than as an error.
        if ((m.flags & kQuiet) && m.result.type == VarType::Bool) {
            EXPECT_EQ(result, Variant(false));
        }
    }
    // Direct getters without a driver return placeholder values: -1 for a printer tax rate, a date
    // value of 2.0, and inactive.
    EXPECT_EQ(control->GetIRPrnTaxRates(0), -1.0);
    EXPECT_EQ(control->GetLastRecordDate(), Date{2.0});  // 1900-01-01
    EXPECT_FALSE(control->GetActive());
}

TEST_F(ControlTest, ObjectFactoriesNeedNoDriver) {
    // No registry argument, so the default drivers are used, while the fixture's channels stay
    // closed.
    const auto control = TTarqFiscalPrinter::Create();
    for (const char* factory : {"CreateSDIDFile", "CreateInvoiceOpenParameters",
                                "CreateInvoiceItem", "CreateInvoiceCloseParameters"}) {
        Variant result;
        ASSERT_EQ(callMember(*control, factory, MemberKind::Method, std::span<Variant>(), &result),
                  S_OK)
            << factory;
        // Dropping the first seven characters of the interface name and prefixing Create must give
        // the factory name. An interface named ITarqFPX gives CreateX.
        EXPECT_EQ("Create" + result.toObject()->interfaceInfo().name().substr(7), factory);
    }
}

TEST_F(ControlTest, IndexedTotalsAndStagedRatesAnswerOnlyTheirIndexes) {
    Ref<TTarqFiscalPrinter> control = WithSpy();
    // Totals are seeded on the spy's own records. Index 10 of IRPrnSaleTotals reads TotalCash and
    // index 9 reads Totals[9], as the cases show.
    Spy(*control).SaleTotals().TotalCash = Currency::parse("125.5");
    Spy(*control).SaleTotals().Totals[9] = Currency::parse("3");
    Spy(*control).ReturnTotals().TotalCash = Currency::parse("8");
    struct Case {
        const char* member;
        std::vector<Variant> args;
        Variant expected;
    };
    // Index 11 of the totals, index 8 of the payment values and index 10 of the printer tax rates
    // answer an empty Currency or -1.
    const Case cases[] = {
        {"IRPrnSaleTotals", {10}, Currency::parse("125.5")},
        {"IRPrnSaleTotals", {9}, Currency::parse("3")},
        {"IRPrnSaleTotals", {11}, Currency()},
        {"IRPrnReturnTotals", {10}, Currency()},
        {"IRPrnTaxRates", {10}, -1.0},
        {"IRTaxRates", {}, 0.0},
        {"IRTaxRateNames", {}, ""},
        {"IRPaymentValues", {8}, Currency()},
    };
    for (const Case& c : cases) {
        Variant result;
        std::vector<Variant> args = c.args;
        // Each case must succeed even at an index out of range; only the returned value tells the
        // difference.
        ASSERT_EQ(Call(*control, c.member, MemberKind::Get, args, &result), S_OK) << c.member;
        EXPECT_EQ(result, c.expected) << c.member;
    }

    // Writes at -1, 10 and 12 are accepted without an error and change no staged rate, as the loop
    // below checks.
    for (const int index : {-1, 10, 12})
        ASSERT_EQ(Call(*control, "IRTaxRates", MemberKind::Put, {index, 5.0}), S_OK);
    for (int i = 0; i < kTaxRateCount; ++i)
        EXPECT_EQ(control->GetIRTaxRates(i), 0.0);
    // An index in range is stored and read back.
    ASSERT_EQ(Call(*control, "IRTaxRates", MemberKind::Put, {3, 8.0}), S_OK);
    EXPECT_EQ(control->GetIRTaxRates(3), 8.0);
}

TEST_F(ControlTest, ProgramTaxRatesMarksTheRatesLeftOutAsUnused) {
    Ref<TTarqFiscalPrinter> control = WithSpy();
    Variant result;
    // Three rates are given: 23, -2.0 and 8. The driver still receives ten used rates.
    ASSERT_EQ(Call(*control, "ProgramTaxRates", MemberKind::Method, {23, -2.0, 8}, &result), S_OK);
    const TarqFPTaxRates& rates = Spy(*control).lastRates;
    EXPECT_EQ(rates.TAXRatesUsed, 10);
    // A negative rate becomes 100, as the next line checks.
    EXPECT_EQ(rates.TAXRates[0], 23.0);
    EXPECT_EQ(rates.TAXRates[1], 100.0);  // exempt
    EXPECT_EQ(rates.TAXRates[2], 8.0);
    // Every rate not given is filled with 101, up to kTaxRateCount.
    for (int i = 3; i < kTaxRateCount; ++i)
        EXPECT_EQ(rates.TAXRates[i], 101.0);
    // The plain form sends no rate names.
    EXPECT_FALSE(Spy(*control).lastRateNames);

    // The staged form: rates, names and infos built field by field.
    control->SetIRTaxRatesUsed(2);
    // Staged values: two rates used, rate 0 set and name 1 set.
    control->SetIRTaxRates(0, 23.0);
    control->SetIRTaxRateNames(1, "Zwolniona ż");
    // ProgramTaxRatesExIR sends the staged count and names, and each name crosses as Windows-1250
    // single bytes.
    ASSERT_TRUE(control->ProgramTaxRatesExIR());
    EXPECT_EQ(Spy(*control).lastRates.TAXRatesUsed, 2);
    ASSERT_TRUE(Spy(*control).lastRateNames);
    EXPECT_EQ(Spy(*control).lastRateNames->Names[1], "Zwolniona \xBF");  // Windows-1250
}

TEST_F(ControlTest, MembersTheControlCompletesReachTheDriverWithItsArguments) {
    Ref<TTarqFiscalPrinter> control = WithSpy();
    SpyPrinter& spy = Spy(*control);

    // The spy joins the arguments with bars. The texts arrive in the system code page, and the two
    // trailing zeros cover the fields this call does not give.
    ASSERT_TRUE(control->ReceiptItem("Chleb żytni", "A", Currency::parse("2.5"), 2, "szt",
                                     Currency::parse("5")));
    const std::string plain = spy.lastArgs;
    EXPECT_EQ(plain, "Chleb \xBFytni|A|2.5|2|szt|5|0|0");
    // The Ex form passes the price as text and the amount as an integer, and must produce the same
    // driver arguments as the typed call.
    std::vector<Variant> exArgs = {"Chleb żytni", "A", "2.5", 2, "szt", 5};
    ASSERT_EQ(Call(*control, "ReceiptItemEx", MemberKind::Method, exArgs), S_OK);
    EXPECT_EQ(spy.lastArgs, plain);

    ASSERT_TRUE(control->PaymentItem(2, "Czek", Currency::parse("12.34")));
    EXPECT_EQ(spy.lastArgs, "2|Czek|12.34");

    // Payment values staged at indexes 0 and 7 travel in the payment record that CloseReceiptExIR
    // hands to the driver.
    control->SetIRPaymentValues(0, Currency::parse("50"));
    control->SetIRPaymentValues(7, Currency::parse("4.5"));
    ASSERT_TRUE(control->CloseReceiptExIR(Currency::parse("45.5"), Currency(), 0));
    EXPECT_EQ(spy.lastPayment.Values[0], Currency::parse("50"));
    EXPECT_EQ(spy.lastPayment.Values[7], Currency::parse("4.5"));

    // Texts inside VARIANT arguments reach the driver in the system code page too.
    ASSERT_TRUE(control->CloseNonFiscalPrintout(1, Variant("Łódź 7"), nullptr));
    EXPECT_EQ(spy.lastArgs,
              "\xA3\xF3"
              "d\x9F 7");

    // By-reference texts cross the code page both ways.
    std::vector<Variant> version = {"Zażółć", ""};
    // callMember writes by-reference results back into this vector, so version is read after the
    // call.
    ASSERT_EQ(callMember(*control, "ReadVersion", MemberKind::Method, version, nullptr), S_OK);
    // The spy saw the input text in the system code page.
    EXPECT_EQ(spy.lastArgs, "Za\xBF\xF3\xB3\xE6");
    // The first argument comes back converted to UTF-8, and the second is filled in.
    EXPECT_EQ(version[0], Variant("Łódź"));
    EXPECT_EQ(version[1], Variant("1.0"));
}

TEST_F(ControlTest, FactoriesWorkWithoutDriverOrPort) {
    Ref<TTarqFiscalPrinter> control = TTarqFiscalPrinter::Create(SpyDrivers());
    for (const char* factory :
         {"CreateAmount", "CreateCardTransaction", "CreateCashierReport",
          "CreateFiscalMemoryRecord", "CreatePrnInfo", "CreateReceipt", "CreateReceiptItem",
          "CreateReceiptSummary", "CreateVariantList", "CreateOptions", "CreatePLU"}) {
        Variant result;
        // Each factory works with no port and no driver selected.
        ASSERT_EQ(Call(*control, factory, MemberKind::Method, {}, &result), S_OK) << factory;
        const Ref<Dispatchable> object = result.toObject();
        ASSERT_TRUE(object) << factory;
        // The member is looked up by the dispatch id of its name. The returned object must
        // implement the interface the table declares as its result type.
        const auto id = control->dispIdOf(factory);
        const MemberInfo* member = control->interfaceInfo().find(*id, MemberKind::Method);
        EXPECT_EQ(object->interfaceInfo().name(), member->result.typeName);
    }
}

}  // namespace
}  // namespace tarq::test
