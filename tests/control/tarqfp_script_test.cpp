/*
 * These tests drive the control through the JSON-line script runner and through its C interface.
 * Each test gets a fresh ScriptRunner built over a control that has a spy printer, and Run sends
 * one request line and parses the reply. A request names a member with "get", "set", "call" or
 * "new". It may target a stored object with "obj", store a returned object under an "as" name, and
 * pass stored objects as {"ref":name}. The spy behind the runner's control records each call, its
 * arguments and the objects' texts, and it can be told to fail one method. The last two tests use
 * the C functions directly: tarqfp_create, put, get, call, member and member_param.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "driverlib/control/tarqfp.h"
#include "tests/control/control_fixture.h"
#include "tools/json_face/script_runner.h"

namespace tarq::test {
namespace {

using json_face::Json;
using json_face::ScriptRunner;

class ScriptTest : public ControlTest {
protected:
    // The base fixture is set up first, and only then is the runner built in place over the
    // control that WithSpy returns.
    void SetUp() override {
        ControlTest::SetUp();
        runner_.emplace(WithSpy());
    }
    // RunLine answers with a text, which is parsed so tests can compare single fields such as
    // "hresult", "value", "result" or "out".
    Json Run(const std::string& line) { return Json::parse(runner_->RunLine(line)); }
    // The spy is reached through the runner's own control, so it is the printer that the script
    // requests actually reach.
    SpyPrinter& Printer() { return Spy(runner_->Control()); }

    // This is optional because the runner can only be built in SetUp, after the base fixture is
    // ready.
    std::optional<ScriptRunner> runner_;
};

TEST_F(ScriptTest, RequestsReachTheControlAndItsObjects) {
    // A "set" reply carries only the hresult, and the "get" that follows reads the same indexed
    // section back.
    EXPECT_EQ(Run(R"({"set":"HeaderTxtSections","args":[0],"value":"Sklep"})"),
              Json({{"hresult", 0}}));
    EXPECT_EQ(Run(R"({"get":"HeaderTxtSections","args":[0]})")["value"], "Sklep");

    // Amounts are read exactly, as numbers or decimal texts.
    EXPECT_EQ(Run(R"({"call":"ReceiptItem","args":["Chleb","A",0.1,1.5,"szt","1234567.89"]})"),
              Json({{"hresult", 0}, {"result", true}, {"out", Json::array()}}));
    // The spy joins the arguments with '|'. The six given values keep their written form, for
    // example 0.1 rather than a binary approximation, and the two arguments the request left out
    // show as 0.
    EXPECT_EQ(Printer().lastArgs, "Chleb|A|0.1|1.5|szt|1234567.89|0|0");

    // "new" makes an object of the named coclass and keeps it under the "as" name, which the reply
    // echoes.
    EXPECT_EQ(Run(R"({"new":"TarqFPReceiptSummary","as":"s"})"),
              Json({{"hresult", 0}, {"object", "s"}}));
    // A property that yields an object is stored under "a", so the summary's Amounts can be filled
    // through later requests.
    EXPECT_EQ(Run(R"({"obj":"s","get":"Amounts","as":"a"})"),
              Json({{"hresult", 0}, {"object", "a"}}));
    EXPECT_EQ(Run(R"({"obj":"a","call":"AddEx","args":[0,"Gotówka",20,"PLN",""]})")["hresult"], 0);
    // The stored summary is passed by reference, so the Amounts added above travel with it into
    // the driver call.
    EXPECT_EQ(Run(R"({"call":"CloseReceiptEx2","args":[{"ref":"s"}]})")["result"], true);
    EXPECT_EQ(Printer().calls.back(), "CloseReceiptEx2");

    // By-reference arguments come back in "out"; dates as ISO texts.
    const Json version = Run(R"({"call":"ReadVersion","args":["",""]})");
    // The two by-reference arguments come back in "out" in argument order: first "Łódź", then the
    // version.
    EXPECT_EQ(version["out"], Json({"Łódź", "1.0"}));
    EXPECT_EQ(Run(R"({"get":"LastRecordDate"})")["value"], "1900-01-01T00:00:00");
}

// Objects made by coclass name are set up, referenced in a call, and their texts are then checked
// in the spy.
TEST_F(ScriptTest, PharmacyObjectsMadeByCoclassNameReachTheDriver) {
    for (const char* line :
         {R"({"new":"TarqFPMedicine","as":"m"})", R"({"new":"TarqFPValuation","as":"v"})",
          R"({"new":"TarqFPStaff","as":"s"})", R"({"obj":"m","set":"Name","value":"Łagodzin"})",
          R"({"obj":"s","set":"CashDesk","value":"K1"})"})
        ASSERT_EQ(Run(line)["hresult"], 0) << line;
    // A new valuation's date reads back as 1899-12-29 at midnight.
    EXPECT_EQ(Run(R"({"obj":"v","get":"Date"})")["value"], "1899-12-29T00:00:00");
    EXPECT_EQ(
        Run(R"({"call":"MedicineValuation","args":[0,{"ref":"m"},{"ref":"v"},{"ref":"s"},0,true]})")
            ["result"],
        true);
    // The spy lists one text per object argument, in the order medicine, valuation, staff. "K1" is
    // the CashDesk set above, and the Name "Łagodzin" does not show because it is not the
    // medicine's first text.
    EXPECT_EQ(Printer().calls.back(), "MedicineValuation");
    // The spy reads each object's first text: the medicine's is Prescription (empty).
    EXPECT_EQ(Printer().objectTexts, (std::vector<std::string>{"", "", "K1"}));
}

TEST_F(ScriptTest, PrinterFailuresAreCountedApartFromBadRequests) {
    // The spy fails only CloseReceipt, so the script has one printer failure and no malformed
    // request.
    Printer().failing = "CloseReceipt";
    std::stringstream script(R"({"call":"OpenReceipt"})"
                             "\n"
                             R"({"call":"CloseReceipt","args":[1,1,0,0]})"
                             "\n");
    std::stringstream out;
    EXPECT_EQ(runner_->RunStream(script, out), 0);  // every request went through
    // RunStream's return counts bad requests only, while printer failures are counted separately
    // by PrinterFailures.
    EXPECT_EQ(runner_->PrinterFailures(), 1);
}

TEST_F(ScriptTest, BadRequestsGetErrorResultsAndTheScriptGoesOn) {
    std::string deepRecord;
    // This builds 100000 nested {"a": records closed by the same number of braces around a single
    // 1, deep enough to be refused.
    for (int i = 0; i < 100000; ++i)
        deepRecord += R"({"a":)";
    deepRecord += "1" + std::string(100000, '}');
    const std::string bad[] = {
        R"({"call":"ReceiptItem","args":["Chleb"]})",                    // too few arguments
        R"({"call":"ReceiptItem","args":["a","A","x",1,"szt",1]})",      // no amount
        R"({"call":"ReceiptItem","args":["a","A",0.00001,1,"szt",1]})",  // five decimals
        R"({"call":"NoSuchMember"})",
        R"({"get":"IRTaxRates","args":[[1]]})",
        R"({"obj":"nobody","get":"Name"})",
        R"({"call":"CloseReceiptEx2","args":[{"ref":"nobody"}]})",
        R"({"call":"OpenReceipt")",
        R"([1,2])",
        R"({"set":"PortName"})",
        R"({"frobnicate":"x"})",
        R"({"call":"Feed","args":[18446744073709551615]})",  // not a long, not -1
        R"({"call":"Feed","args":[)" + deepRecord + "]}",    // a record nested too deep
    };
    std::stringstream script;
    // A blank line follows each bad request. Because exactly one reply line is read per bad
    // request before the OpenReceipt reply, blank lines produce no reply.
    for (const std::string& line : bad)
        script << line << "\n\n";
    script << R"({"call":"OpenReceipt"})" << '\n';
    std::stringstream out;
    // RunStream returns the number of bad requests, here 13, one for each entry in bad.
    EXPECT_EQ(runner_->RunStream(script, out), static_cast<int>(std::size(bad)));

    std::string line;
    for (const std::string& request : bad) {
        // Only the first 60 characters are shown, so the 100000-level record does not flood the
        // failure messages.
        const std::string shown = request.substr(0, 60);
        ASSERT_TRUE(std::getline(out, line));
        const Json result = Json::parse(line);
        // Every error reply has a negative hresult, a non-empty error text and a "source" field.
        EXPECT_LT(result["hresult"].get<int>(), 0) << shown;
        EXPECT_FALSE(result["error"].get<std::string>().empty()) << shown;
        EXPECT_TRUE(result.contains("source")) << shown;
    }
    ASSERT_TRUE(std::getline(out, line));
    EXPECT_EQ(Json::parse(line)["result"], true);  // the control is still usable
}

TEST_F(ScriptTest, CInterfaceCallsMembersAndReportsErrors) {
    tarqfp_object* fp = nullptr;
    // A zero return means success, and fp then points to the created control.
    ASSERT_EQ(tarqfp_create("TarqFiscalPrinter", &fp), 0);
    EXPECT_STREQ(tarqfp_interface_name(fp), "ITarqFiscalPrinter");

    tarqfp_variant args[2] = {tarqfp_long(3), tarqfp_double(23)};
    // With two arguments, the first (3) is the index and the last (23) is the value stored. The
    // get below passes only the index.
    EXPECT_EQ(tarqfp_put(fp, "IRTaxRates", args, 2), 0);
    tarqfp_variant result{};
    EXPECT_EQ(tarqfp_get(fp, "IRTaxRates", args, 1, &result), 0);
    EXPECT_EQ(result.type, TARQFP_DOUBLE);
    EXPECT_EQ(result.value.real, 23.0);

    tarqfp_variant text = tarqfp_string("Chleb");
    // A string where Feed wants a number fails with this code, and tarqfp_error_code reports the
    // same code as the last error.
    EXPECT_EQ(tarqfp_call(fp, "Feed", &text, 1, &result), static_cast<int32_t>(0x80020005));
    EXPECT_EQ(tarqfp_error_code(), static_cast<int32_t>(0x80020005));
    // The default driver is there, but its port is closed: a false result, no error.
    EXPECT_EQ(tarqfp_call(fp, "Feed", args, 1, &result), 0);
    EXPECT_EQ(result.type, TARQFP_BOOL);
    EXPECT_FALSE(result.value.boolean);

    tarqfp_object* summary = nullptr;
    ASSERT_EQ(tarqfp_create("TarqFPReceiptSummary", &summary), 0);
    // A property without arguments takes a null argument array with a count of 0.
    EXPECT_EQ(tarqfp_get(summary, "Amounts", nullptr, 0, &result), 0);
    EXPECT_EQ(result.type, TARQFP_OBJECT);
    EXPECT_STREQ(tarqfp_interface_name(result.value.object), "ITarqFPAmounts");
    tarqfp_release(summary);
    // A failed create returns a negative code and leaves the output pointer null.
    EXPECT_LT(tarqfp_create("NoSuchClass", &summary), 0);
    EXPECT_EQ(summary, nullptr);

    // Every variant made or filled here is cleared before the printer object is released.
    for (tarqfp_variant* v : {&args[0], &args[1], &text, &result})
        tarqfp_variant_clear(v);
    tarqfp_release(fp);
}

// Scripting clients find every member, its kind and its parameters at run time.
TEST_F(ScriptTest, CInterfaceListsMembersWithTheirParameters) {
    tarqfp_object* fp = nullptr;
    ASSERT_EQ(tarqfp_create("TarqFiscalPrinter", &fp), 0);
    std::map<std::pair<std::string, int32_t>, size_t> rows;
    const char* name = nullptr;
    int32_t dispid = 0, kind = 0, count = 0;
    size_t i = 0;
    // tarqfp_member returns 0 for each index in range. Keying by name and kind keeps a property's
    // get and put as separate rows.
    for (; tarqfp_member(fp, i, &name, &dispid, &kind, &count) == 0; ++i)
        rows[{name, kind}] = i;
    // One past the last member, the function returns 1 rather than an error.
    EXPECT_EQ(tarqfp_member(fp, i, &name, &dispid, &kind, &count), 1);

    ASSERT_TRUE(rows.count({"ReceiptItem", TARQFP_METHOD}));
    ASSERT_EQ(tarqfp_member(fp, rows[{"ReceiptItem", TARQFP_METHOD}], &name, &dispid, &kind, &count), 0);
    // count is the method's parameter count, which is 6 for ReceiptItem, matching the script
    // test's six arguments.
    EXPECT_EQ(count, 6);
    EXPECT_TRUE(rows.count({"PortName", TARQFP_PROPERTY_GET}) && rows.count({"PortName", TARQFP_PROPERTY_PUT}));
    // LastError has a get row but no put row, so it is read-only to scripting clients.
    EXPECT_FALSE(rows.count({"LastError", TARQFP_PROPERTY_PUT}));

    int32_t flags = -1;
    const size_t report = rows[{"DailyReportEx", TARQFP_METHOD}];
    ASSERT_EQ(tarqfp_member_param(fp, report, 0, &name, &flags), 0);
    EXPECT_STREQ(name, "PresentDate");
    EXPECT_EQ(flags, TARQFP_PARAM_OPTIONAL);
    const size_t info = rows[{"ReadDocumentInfo", TARQFP_METHOD}];
    ASSERT_EQ(tarqfp_member_param(fp, info, 1, &name, &flags), 0);
    EXPECT_STREQ(name, "ZeroTotals");
    // Parameter flags combine bits: ZeroTotals is both by-reference and out.
    EXPECT_EQ(flags, TARQFP_PARAM_BYREF | TARQFP_PARAM_OUT);
    // Index 2 lies past ReadDocumentInfo's parameters, so the function returns 1. A member index
    // past the end also returns 1, and a null object gives a negative code.
    EXPECT_EQ(tarqfp_member_param(fp, info, 2, &name, &flags), 1);
    EXPECT_EQ(tarqfp_member_param(fp, i, 0, &name, &flags), 1);
    EXPECT_LT(tarqfp_member(nullptr, 0, &name, &dispid, &kind, &count), 0);
    tarqfp_release(fp);
}

}  // namespace
}  // namespace tarq::test
