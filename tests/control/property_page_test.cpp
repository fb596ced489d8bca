// The control base's per-property browsing and the property page's loading and applying rules,
// without a window.
#include <gtest/gtest.h>

#include <cstdlib>

#include "driverlib/control/control_identity.h"
#include "driverlib/control/property_page.h"
#include "tests/control/control_fixture.h"

namespace tarq::test {
namespace {

// Property id 24 is the only one mapped to a page. Any other id gets E_NOTIMPL. The display,
// predefined-string and predefined-value calls also answer E_NOTIMPL, even for id 24.
TEST_F(ControlTest, PrinterDriverMapsToTheMainPageAndNothingElseDoes) {
    Ref<TTarqFiscalPrinter> control = WithSpy();
    // The page starts non-empty so the checks below show it is written on both paths: the page id
    // on success, kNullClassId on E_NOTIMPL.
    std::string page = "x";
    EXPECT_EQ(control->MapPropertyToPage(24, &page), S_OK);
    EXPECT_EQ(page, kControlPropertyPageId);
    EXPECT_EQ(control->MapPropertyToPage(1, &page), E_NOTIMPL);
    EXPECT_EQ(page, kNullClassId);
    // A null out-pointer gives E_POINTER even for the one id that does map.
    EXPECT_EQ(control->MapPropertyToPage(24, nullptr), E_POINTER);
    EXPECT_EQ(control->PropertyPages(),
              std::vector<std::string>{std::string(kControlPropertyPageId)});

    // Each output starts filled, so the check after the three calls proves E_NOTIMPL empties them
    // rather than leaving them as they were.
    std::string text = "x";
    std::vector<std::string> strings{"x"};
    std::vector<std::uint32_t> cookies{1};
    Variant value = 5;
    EXPECT_EQ(control->GetDisplayString(24, &text), E_NOTIMPL);
    EXPECT_EQ(control->GetPredefinedStrings(24, &strings, &cookies), E_NOTIMPL);
    EXPECT_EQ(control->GetPredefinedValue(24, 0, &value), E_NOTIMPL);
    EXPECT_TRUE(text.empty() && strings.empty() && cookies.empty() && value.isEmpty());
}

// A port or driver name that is not in the page's lists loads as an empty selection rather than
// being added. The driver match is case-sensitive: the lower-case spelling of a listed entry still
// comes back empty.
TEST_F(ControlTest, PageShowsTheControlAndAnEmptySelectionForNamesItLacks) {
    Ref<TTarqFiscalPrinter> control = WithSpy();
    control->SetPortName("COM3");
    control->SetPortConfigString("Speed=19200");
    TPropertyPageValues values = UpdatePropertyPage(*control);
    EXPECT_EQ(values.Drivers, (std::vector<std::string>{"SPY PL 1.0", "SPY PL 2.0"}));
    EXPECT_EQ(values.Driver, "SPY PL 1.0");
    EXPECT_EQ(values.Ports.front(), "COM1");
    EXPECT_EQ(values.Ports.back(), "LPT4");
    // Only the ends and the size of the port list are checked, not the entries between them.
    EXPECT_EQ(values.Ports.size(), 12u);
    EXPECT_EQ(values.Port, "COM3");
    EXPECT_EQ(values.PortConfig, "Speed=19200");
    EXPECT_FALSE(values.Active);

    control->SetPortName("COM12");
    control->SetPrinterDriver("spy pl 2.0");  // as written, which is not an entry of the list
    values = UpdatePropertyPage(*control);
    EXPECT_EQ(values.Port, "");
    EXPECT_EQ(values.Driver, "");
}

// UpdateObject closes the control before it writes driver, port and configuration. It opens the
// control again only when Active is ticked, so unticking alone closes an open control.
TEST_F(ControlTest, ApplyingThePageClosesFirstAndOpensOnlyWhenTicked) {
    Ref<TTarqFiscalPrinter> control = WithSpy();
    control->SetActive(true);
    ASSERT_TRUE(control->GetActive());
    TPropertyPageValues values = UpdatePropertyPage(*control);
    values.Active = false;
    UpdateObject(values, *control);
    EXPECT_FALSE(control->GetActive());

    values.Driver = "SPY PL 2.0";
    values.Port = "COM5";
    values.PortConfig = "Speed=4800";
    values.Active = true;
    UpdateObject(values, *control);
    EXPECT_EQ(control->GetPrinterDriver(), "SPY PL 2.0");
    EXPECT_EQ(control->GetPortName(), "COM5");
    EXPECT_EQ(control->GetPortConfigString(), "Speed=4800");
    EXPECT_TRUE(control->GetActive());

    // An unknown driver keeps the driver; no port selection keeps the port name it had.
    control->SetPortName("COM12");
    values = UpdatePropertyPage(*control);
    values.Driver = "NO SUCH 1.0";
    UpdateObject(values, *control);
    EXPECT_EQ(control->GetPrinterDriver(), "SPY PL 2.0");
    EXPECT_EQ(control->GetPortName(), "COM12");
}

// With DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM unset, About goes to the installed prompt
// handler and ShowPropertyPage returns false. The handler answers Ok and only collects the prompt
// texts.
TEST_F(ControlTest, WithoutADisplayAboutPromptsAndThePageIsNotShown) {
    struct Unset {
        const char* name;
        std::string old;
        bool had;
    };
    std::vector<Unset> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        // Remembers whether each variable existed, so restoring sets back only those that had a
        // value and leaves the others unset.
        saved.push_back({name, value ? value : "", value != nullptr});
        ::unsetenv(name);
    }
    std::vector<std::string> prompts;
    const PromptHandler previous = installPromptHandler([&](const PromptRequest& r) {
        prompts.push_back(r.text);
        return PromptAnswer::Ok;
    });
    Ref<TTarqFiscalPrinter> control = WithSpy();
    control->About();
    EXPECT_FALSE(ShowPropertyPage(*control));
    // The handler and the environment are restored before the ASSERT, since a failing ASSERT
    // returns from the test and would skip the restore.
    installPromptHandler(previous);
    for (const Unset& u : saved)
        if (u.had) ::setenv(u.name, u.old.c_str(), 1);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_NE(prompts[0].find("TarqFiscalPrinterLib"), std::string::npos);
}

// Show before any SetObjects gives E_UNEXPECTED. SetObjects accepts only the control: a data
// object such as an amount is refused with E_INVALIDARG.
TEST_F(ControlTest, PageObjectEditsControlsOnly) {
    Ref<TTarqFiscalPrinterMainPPage> page = makeRef<TTarqFiscalPrinterMainPPage>();
    Variant result;
    EXPECT_EQ(Call(*page, "Show", MemberKind::Method, {}, &result), E_UNEXPECTED);
    EXPECT_EQ(Call(*page, "SetObjects", MemberKind::Method, {Variant(makeRef<ITarqFPAmount>())}),
              E_INVALIDARG);
    EXPECT_EQ(Call(*page, "SetObjects", MemberKind::Method, {Variant(WithSpy())}), S_OK);
}

}  // namespace
}  // namespace tarq::test
