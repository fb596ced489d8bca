// Late-bound dispatch of a small till interface: optional arguments, by-reference arguments,
// records, objects, and errors turned into HRESULTs with their description.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/automation/error_info.h"
#include "platform/automation/member_table.h"
#include "platform/automation/variant.h"

namespace tarq {
namespace {

// A plain struct exposed as a record named TestTotals. recordLayout maps the record's field names
// to members, and a member returning Totals is described with a template of these three fields.
struct Totals {
    std::int32_t count = 0;
    Currency sum;
    std::string label;
    static const RecordLayout<Totals>& recordLayout() {
        static const RecordLayout<Totals> layout(
            "TestTotals", {recordField("Count", &Totals::count), recordField("Sum", &Totals::sum),
                           recordField("Label", &Totals::label)});
        return layout;
    }
};

// Explicit values let a put with the number 1 set Offline.
enum class Mode { Online = 0, Offline = 1 };

// A member flag that the table stores unchanged and reports back in MemberInfo::flags.
constexpr MemberFlags kQuiet = 1;

class Till : public Dispatchable {
public:
    static constexpr std::string_view kInterfaceName = "ITestTill";

    std::string Cashier;
    Currency Total;
    Mode ReceiptMode = Mode::Online;
    double rates[3] = {};

    // The price is multiplied as a double and converted back to Currency, then the discount, given
    // in whole units, is subtracted; for 1.25 times 2 less 1 this adds 1.50.
    bool AddItem(std::string name, Currency price, double quantity, std::int32_t discount) {
        lastItem = name;
        Total += Currency::fromDouble(price.toDouble() * quantity) - Currency::fromUnits(discount);
        return true;
    }
    // device is read and rewritten, so the table treats it as in/out; version is only written and
    // is declared with out().
    bool ReadVersion(std::string& device, std::string& version) {
        device = "till:" + device;
        version = "5.1";
        return true;
    }
    std::int32_t ReadCounters(std::int32_t& receipts) {
        receipts = 42;
        return 7;
    }
    // Indices outside 0 to 2, including the table's default of -1, read 0.0.
    double Rate(std::int32_t i) const { return i >= 0 && i < 3 ? rates[i] : 0.0; }
    void SetRate(std::int32_t i, double value) {
        if (i >= 0 && i < 3) rates[i] = value;
    }
    Totals ReadTotals() const { return {2, Total, Cashier}; }
    Currency SumOf(Totals totals) { return totals.sum; }
    // Wraps this in a new Ref that shares till's count, so the value handed back is the very
    // object the test holds.
    Ref<Till> Self() { return Ref<Till>(this); }
    std::string NameOf(Ref<Till> other) { return other ? other->Cashier : "none"; }
    // The code and text of this error become the HRESULT and the description reported by
    // callMember.
    void Fail(std::int32_t code) { throw AutomationError(code, "Printer on fire", "TestTill"); }
    // This is not an AutomationError, so callMember reports it as E_UNEXPECTED with the interface
    // name as its source.
    void FailPlain() { throw std::runtime_error("List index out of bounds (3)"); }
    // With an empty cashier and a total of 4 this gives ":4".
    std::string AsString() const { return Cashier + ":" + Total.toWireText(); }

    std::string lastItem;

    const InterfaceInfo& interfaceInfo() const override {
        using namespace members;
        // Built once. Dispatch ids are fixed here, except for AsString, which declares none and is
        // numbered after the highest declared id. A plain string names a required parameter, opt()
        // gives a default that makes a parameter optional, and out() marks a parameter that is
        // only written. The get and put of Rates share id 13.
        static const InterfaceInfo table(
            "ITestTill", "{0A1B2C3D-0000-4000-8000-000000000001}",
            {
                field("Cashier", 1, &Till::Cashier),
                field("Total", 2, &Till::Total),
                field("ReceiptMode", 3, &Till::ReceiptMode),
                method("AddItem", 10, &Till::AddItem,
                       {"Name", "Price", opt("Quantity", 1.0), opt("Discount", 0)}, kQuiet),
                method("ReadVersion", 11, &Till::ReadVersion, {"Device", out("Version")}),
                method("ReadCounters", 12, &Till::ReadCounters, {out("Receipts")}),
                get("Rates", 13, &Till::Rate, {opt("i", -1)}),
                put("Rates", 13, &Till::SetRate, {opt("i", -1), opt("Value", 0.0)}),
                get("Totals", 14, &Till::ReadTotals),
                method("SumOf", 15, &Till::SumOf, {"Totals"}),
                get("Self", 16, &Till::Self),
                method("NameOf", 17, &Till::NameOf, {"Other"}),
                method("Fail", 18, &Till::Fail, {"Code"}),
                method("FailPlain", 19, &Till::FailPlain),
                get("AsString", &Till::AsString),
            });
        return table;
    }
};

class DispatchTest : public ::testing::Test {
protected:
    Ref<Till> till = makeRef<Till>();

    // Fails the test if the call returns anything but S_OK, printing the thread's error
    // description when one was set.
    Variant call(std::string_view name, std::vector<Variant> args = {},
                 MemberKind kind = MemberKind::Method) {
        Variant result;
        const HRESULT hr = callMember(*till, name, kind, args, &result);
        EXPECT_EQ(hr, S_OK) << (getErrorInfo() ? getErrorInfo()->description : "");
        return result;
    }
};

TEST_F(DispatchTest, CallsByNameWithoutCaseAndFillsMissingOptionalArguments) {
    // "2.50" is coerced to Currency, and Quantity and Discount take their defaults of 1.0 and 0,
    // so the total becomes 2.50.
    EXPECT_EQ(call("additem", {"Milk", "2.50"}), Variant(true));
    EXPECT_EQ(till->Total, Currency::parse("2.5"));
    EXPECT_EQ(till->lastItem, "Milk");
    // Each argument is converted to its parameter's type, so "2" becomes the double 2. The total
    // of 2.50 plus 1.25 times 2 minus 1 gives 4.
    EXPECT_EQ(call("ADDITEM", {"Bread", 1.25, "2", 1}), Variant(true));
    EXPECT_EQ(till->Total, Currency::parse("4"));
    // A read-only property is read the same way as a method without arguments.
    EXPECT_EQ(call("AsString", {}, MemberKind::Get), Variant(":4"));
    EXPECT_EQ(call("AsString"), Variant(":4"));
}

TEST_F(DispatchTest, PropertiesGetAndPutWithAndWithoutIndex) {
    call("Cashier", {"Anna"}, MemberKind::Put);
    EXPECT_EQ(call("cashier", {}, MemberKind::Get), Variant("Anna"));
    call("ReceiptMode", {1}, MemberKind::Put);
    EXPECT_EQ(till->ReceiptMode, Mode::Offline);
    // The index comes first and the value last; "23" is coerced to the double 23.
    call("Rates", {1, "23"}, MemberKind::Put);
    EXPECT_EQ(call("Rates", {1}, MemberKind::Get), Variant(23.0));
    // The default index -1 reads nothing and writes nothing.
    EXPECT_EQ(call("Rates", {}, MemberKind::Get), Variant(0.0));
    // With both defaults the put passes index -1, which SetRate ignores, so rates[1] keeps 23.
    call("Rates", {}, MemberKind::Put);
    EXPECT_EQ(till->rates[1], 23.0);
}

TEST_F(DispatchTest, ByReferenceArgumentsComeBack) {
    std::vector<Variant> args{"FP", "stale"};
    Variant result;
    // callMember writes by-reference parameters back into args.
    ASSERT_EQ(callMember(*till, "ReadVersion", MemberKind::Method, args, &result), S_OK);
    EXPECT_EQ(result, Variant(true));
    EXPECT_EQ(args[0], Variant("till:FP"));  // in/out: read and written
    EXPECT_EQ(args[1], Variant("5.1"));      // out: written
    // An empty Variant is enough for a parameter that is only written.
    std::vector<Variant> counters{Variant()};
    ASSERT_EQ(callMember(*till, "ReadCounters", MemberKind::Method, counters, &result), S_OK);
    EXPECT_EQ(result, Variant(7));
    EXPECT_EQ(counters[0], Variant(42));
}

TEST_F(DispatchTest, RecordsAndObjectsTravelWhole) {
    till->Cashier = "Ewa";
    till->Total = Currency::parse("9.99");
    const Variant totals = call("Totals", {}, MemberKind::Get);
    ASSERT_EQ(totals.type(), VarType::Record);
    EXPECT_EQ(totals.toRecord().typeName, "TestTotals");
    // Field lookup ignores case, so "sum" finds the field declared as "Sum".
    EXPECT_EQ(*totals.toRecord().find("sum"), Variant(Currency::parse("9.99")));
    // A partial record from a script keeps the defaults of the fields it lacks.
    EXPECT_EQ(call("SumOf", {Record{"TestTotals", {{"Sum", "1.5"}}}}),
              Variant(Currency::parse("1.5")));

    const Variant self = call("Self", {}, MemberKind::Get);
    // The object travels as a reference to the same Till, not as a copy.
    EXPECT_EQ(self.toObject().get(), till.get());
    EXPECT_EQ(call("NameOf", {self}), Variant("Ewa"));
    // An empty Variant arrives as a null Ref, which NameOf turns into "none".
    EXPECT_EQ(call("NameOf", {Variant()}), Variant("none"));
}

TEST_F(DispatchTest, DispatchErrorsBecomeTheirHResultsAndChangeNothing) {
    // Each case fails at lookup or argument conversion, before the member body runs. The inputs
    // are: an unknown name, a put on a read-only member, too few required arguments, more
    // arguments than parameters, non-numeric text, Null, a currency with five decimals, and a
    // record where an object is expected.
    const struct {
        const char* name;
        MemberKind kind;
        std::vector<Variant> args;
        HRESULT expected;
    } cases[] = {
        {"NoSuchMember", MemberKind::Method, {}, DISP_E_UNKNOWNNAME},
        {"AsString", MemberKind::Put, {"x"}, DISP_E_MEMBERNOTFOUND},
        {"AddItem", MemberKind::Method, {"Milk"}, DISP_E_PARAMNOTOPTIONAL},
        {"AddItem", MemberKind::Method, {"Milk", 1, 1, 0, 5}, DISP_E_BADPARAMCOUNT},
        {"AddItem", MemberKind::Method, {"Milk", "abc"}, DISP_E_TYPEMISMATCH},
        {"AddItem", MemberKind::Method, {"Milk", Variant::null()}, DISP_E_TYPEMISMATCH},
        {"Total", MemberKind::Put, {"1.23456"}, DISP_E_TYPEMISMATCH},
        {"NameOf", MemberKind::Method, {Record{}}, DISP_E_TYPEMISMATCH},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        // The preset value lets the check below prove that a failed call never writes its result.
        Variant result = "untouched";
        EXPECT_EQ(callMember(*till, c.name, c.kind, c.args, &result), c.expected);
        EXPECT_EQ(result, Variant("untouched"));
        // Every failure also leaves an error object on this thread, carrying the same code and a
        // description.
        const auto info = getErrorInfo();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->code, c.expected);
        EXPECT_FALSE(info->description.empty());
    }
    // No member body ran, so Total and lastItem keep their initial values.
    EXPECT_EQ(till->Total, Currency());
    EXPECT_EQ(till->lastItem, "");
    std::vector<Variant> none;
    // An unknown numeric dispatch id gives DISP_E_MEMBERNOTFOUND, unlike an unknown name, and the
    // result pointer may be null.
    EXPECT_EQ(callMember(*till, 999, MemberKind::Method, none, nullptr), DISP_E_MEMBERNOTFOUND);
}

TEST_F(DispatchTest, MemberErrorsBecomeHResultWithSourceAndDescription) {
    // The HRESULT travels as a 32-bit integer argument and comes back as the call's result. The
    // error's source and description come with it, along with the interface id from the table.
    std::vector<Variant> args{static_cast<std::int32_t>(E_INVALIDARG)};
    EXPECT_EQ(callMember(*till, "Fail", MemberKind::Method, args, nullptr), E_INVALIDARG);
    auto info = getErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->source, "TestTill");
    EXPECT_EQ(info->description, "Printer on fire");
    EXPECT_EQ(info->interfaceId, "{0A1B2C3D-0000-4000-8000-000000000001}");

    // A success code in an error object must not report the failure as success.
    args = {0};
    // Here Fail throws with code 0, which equals S_OK; the caller receives E_UNEXPECTED instead.
    EXPECT_EQ(callMember(*till, "Fail", MemberKind::Method, args, nullptr), E_UNEXPECTED);

    EXPECT_EQ(callMember(*till, "FailPlain", MemberKind::Method, {}, nullptr), E_UNEXPECTED);
    info = getErrorInfo();
    ASSERT_TRUE(info);
    // The plain exception carries no source, so it is attributed to the interface name, and its
    // what() text becomes the description.
    EXPECT_EQ(info->source, "ITestTill");
    EXPECT_EQ(info->description, "List index out of bounds (3)");

    // The next call starts clean, and the object stays usable.
    EXPECT_EQ(callMember(*till, "AsString", MemberKind::Get, {}, nullptr), S_OK);
    // A successful call clears the error object left by the previous failure.
    EXPECT_FALSE(getErrorInfo());
}

TEST_F(DispatchTest, ErrorInformationBelongsToTheThread) {
    setErrorInfo({E_FAIL, "here", "mine", ""});
    // Starts non-empty so that the check below proves the other thread replaced it with an empty
    // result.
    std::optional<ErrorInfo> seen = ErrorInfo{};
    std::thread([&] { seen = getErrorInfo(); }).join();
    EXPECT_FALSE(seen);
    ASSERT_TRUE(getErrorInfo());
    EXPECT_EQ(getErrorInfo()->description, "mine");
    // clearErrorInfo empties this thread's slot.
    clearErrorInfo();
    EXPECT_FALSE(getErrorInfo());
}

TEST_F(DispatchTest, TableDescribesMembersForClients) {
    const InterfaceInfo& table = till->interfaceInfo();
    EXPECT_EQ(till->dispIdOf("ADDITEM"), 10);
    // AsString declared no id; 20 follows 19, the highest declared id.
    EXPECT_EQ(till->dispIdOf("asstring"), 20);  // next free id after the last declared
    const MemberInfo* add = table.find(10, MemberKind::Method);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->flags, kQuiet);
    // A bool result is described as VARIANT_BOOL, a Currency parameter as CURRENCY and a
    // std::string as BSTR.
    EXPECT_EQ(add->result.typeName, "VARIANT_BOOL");
    ASSERT_EQ(add->params.size(), 4u);
    EXPECT_EQ(add->params[1].name, "Price");
    EXPECT_EQ(add->params[1].type, VarType::Currency);
    EXPECT_EQ(add->params[1].typeName, "CURRENCY");
    EXPECT_FALSE(add->params[1].isOptional());
    // The default from opt("Discount", 0) is kept as the int 0.
    EXPECT_EQ(add->params[3].defaultValue, Variant(0));

    const MemberInfo* version = table.find(11, MemberKind::Method);
    ASSERT_NE(version, nullptr);
    // A non-const reference parameter without out() is in/out; out() makes it output only.
    EXPECT_EQ(version->params[0].dir, ParamDir::InOut);
    EXPECT_EQ(version->params[1].dir, ParamDir::Out);

    const MemberInfo* totals = table.find(14, MemberKind::Get);
    ASSERT_NE(totals, nullptr);
    ASSERT_TRUE(totals->result.recordTemplate);
    EXPECT_EQ(totals->result.recordTemplate->fields.size(), 3u);
    // A member returning Ref<Till> carries ITestTill as its type name.
    EXPECT_EQ(table.find(16, MemberKind::Get)->result.typeName, "ITestTill");

    const MemberInfo* cashierPut = table.find(1, MemberKind::Put);
    ASSERT_NE(cashierPut, nullptr);
    // A field's put gets a single parameter named Value of the field's type.
    EXPECT_EQ(cashierPut->params[0].name, "Value");
    EXPECT_EQ(cashierPut->params[0].typeName, "BSTR");
}

TEST(MemberTableTest, MalformedTablesAreRejected) {
    using namespace members;
    // AddItem takes four arguments but names only one.
    EXPECT_THROW(InterfaceInfo("IBad", "", {method("AddItem", 1, &Till::AddItem, {"Name"})}),
                 std::logic_error);
    // out() is refused on AddItem's first parameter, which is taken by value.
    EXPECT_THROW(
        InterfaceInfo("IBad", "",
                      {method("AddItem", 1, &Till::AddItem, {out("Name"), "Price", "Q", "D"})}),
        std::logic_error);
    // Two different fields may not share id 1; only the get and put of one property, like Rates,
    // may.
    EXPECT_THROW(
        InterfaceInfo("IBad", "", {field("A", 1, &Till::Cashier), field("B", 1, &Till::Total)}),
        std::logic_error);
    // Names that differ only in case clash, because lookup ignores case.
    EXPECT_THROW(
        InterfaceInfo("IBad", "", {get("A", 1, &Till::AsString), get("a", 2, &Till::Self)}),
        std::logic_error);
    // A default of "x" cannot serve as the int32 Code.
    EXPECT_THROW(InterfaceInfo("IBad", "", {method("Fail", 1, &Till::Fail, {opt("Code", "x")})}),
                 std::logic_error);
}

}  // namespace
}  // namespace tarq
