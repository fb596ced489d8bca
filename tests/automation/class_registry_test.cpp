/*
 * Checks that ClassRegistry creates objects from registered factories when they are looked up by
 * class identifier or by program identifier. It also checks that RunningObjectTable keeps a
 * registered live object reachable by its class identifier until the cookie is revoked. Widget
 * counts its live instances in a static counter, so each test can prove that every object it made,
 * or that a table held, has been destroyed. The last test shows that a weak registration does not
 * keep its object alive, and that the table never returns the object once it has started dying.
 */
#include "platform/automation/class_registry.h"

#include <gtest/gtest.h>

#include "platform/automation/error_info.h"
#include "platform/automation/member_table.h"
#include "platform/automation/running_object_table.h"

namespace tarq {
namespace {

class Widget : public Dispatchable {
public:
    // Every constructor increments this and every destructor decrements it; tests compare it with
    // zero to catch leaked or over-released objects.
    inline static int alive = 0;
    Widget() { ++alive; }
    ~Widget() override { --alive; }
    std::string Name;
    const InterfaceInfo& interfaceInfo() const override {
        using namespace members;
        static const InterfaceInfo table("IWidget", "", {field("Name", &Widget::Name)});
        return table;
    }
};

constexpr const char* kWidgetId = "{6F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0}";

ClassInfo widgetClass() {
    return {kWidgetId, "TestLib.Widget", "Widget",
            [] { return Ref<Dispatchable>(makeRef<Widget>()); }};
}

TEST(ClassRegistryTest, CreatesByClassIdentifierOrProgramIdentifier) {
    ClassRegistry registry;
    registry.add(widgetClass());
    // The braced identifier in upper or lower case and the program identifier in lower case all
    // reach the same class.
    for (const char* id : {kWidgetId, "{6f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0}", "testlib.widget"}) {
        SCOPED_TRACE(id);
        const Ref<Widget> widget = registry.createAs<Widget>(id);
        ASSERT_TRUE(widget);
        // A count of one means the registry keeps no reference to what it creates, so dropping
        // widget at the end of each pass destroys it.
        EXPECT_EQ(widget->refCount(), 1u);
    }
    // findByClassId also accepts the identifier without braces.
    EXPECT_TRUE(registry.findByClassId("6F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0"));
    EXPECT_EQ(registry.findByProgramId("TESTLIB.WIDGET")->classId, kWidgetId);
    EXPECT_EQ(Widget::alive, 0);
}

TEST(ClassRegistryTest, UnknownOrConflictingClassesAreRefused) {
    ClassRegistry registry;
    registry.add(widgetClass());
    // A well-formed class identifier that is not registered gives CLASS_E_CLASSNOTAVAILABLE. Text
    // that is neither a class identifier nor a known program identifier, the empty string
    // included, gives CO_E_CLASSSTRING.
    const struct {
        const char* id;
        HRESULT code;
    } unknown[] = {{"{00000000-0000-0000-0000-000000000000}", CLASS_E_CLASSNOTAVAILABLE},
                   {"TestLib.Gadget", CO_E_CLASSSTRING},
                   {"", CO_E_CLASSSTRING}};
    for (const auto& c : unknown) {
        try {
            registry.create(c.id);
            ADD_FAILURE() << c.id;
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.code(), c.code) << c.id;
        }
    }
    EXPECT_THROW(registry.add({"not-a-guid", "X.Y", "", nullptr}), std::invalid_argument);
    // A new class may not take a program identifier already held by another class, even when the
    // two differ only in case.
    EXPECT_THROW(
        registry.add({"{11111111-2222-3333-4444-555555555555}", "testlib.WIDGET", "", nullptr}),
        std::invalid_argument);
    // Re-registering the same class replaces it.
    registry.add({kWidgetId, "TestLib.Widget2", "", widgetClass().create});
    // Registering kWidgetId again replaced the entry, so there is still one class and its old
    // program identifier no longer resolves.
    EXPECT_EQ(registry.classes().size(), 1u);
    EXPECT_FALSE(registry.findByProgramId("TestLib.Widget"));
    EXPECT_TRUE(registry.remove(kWidgetId));
    // remove reports whether something was removed, so a second call for the same identifier
    // returns false.
    EXPECT_FALSE(registry.remove(kWidgetId));
}

TEST(RunningObjectTableTest, StrongRegistrationKeepsTheObjectUntilRevoked) {
    RunningObjectTable rot;
    {
        auto widget = makeRef<Widget>();
        widget->Name = "first";
        // A strong registration holds its own reference, so the object outlives the reset of
        // widget below until the cookie is revoked.
        const std::uint32_t cookie = rot.registerObject(kWidgetId, widget);
        widget.reset();
        EXPECT_EQ(Widget::alive, 1);
        const auto active =
            refCast<Widget>(rot.getActive("{6f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0}"));
        ASSERT_TRUE(active);
        EXPECT_EQ(active->Name, "first");
        EXPECT_TRUE(rot.revoke(cookie));
        // A cookie works once; revoking it again returns false.
        EXPECT_FALSE(rot.revoke(cookie));
    }
    // Once the registration is revoked and active goes out of scope, the last reference is
    // dropped.
    EXPECT_EQ(Widget::alive, 0);
    EXPECT_FALSE(rot.getActive(kWidgetId));
}

// An object that registers itself weakly and revokes in its destructor, as a control does.
class SelfRegistered : public Widget {
public:
    SelfRegistered(RunningObjectTable& rot, bool& foundWhileDying)
        : rot_(rot), foundWhileDying_(foundWhileDying) {}
    void enlist() {
        // A weak registration adds no lasting reference: the count stays at one afterwards, and
        // only the destructor revokes the cookie.
        cookie_ = rot_.registerObject(kWidgetId, Ref<Dispatchable>(this),
                                      RunningObjectTable::Strength::Weak);
    }
    ~SelfRegistered() override {
        // Runs after the last reference has been released, so getActive must not hand out a new
        // reference to this object.
        foundWhileDying_ = static_cast<bool>(rot_.getActive(kWidgetId));
        rot_.revoke(cookie_);
    }

private:
    RunningObjectTable& rot_;
    bool& foundWhileDying_;
    std::uint32_t cookie_ = 0;
};

TEST(RunningObjectTableTest, WeakRegistrationNeverRevivesADyingObject) {
    RunningObjectTable rot;
    // Starts true so that a false value proves the destructor ran and its lookup found nothing.
    bool foundWhileDying = true;
    auto widget = makeRef<SelfRegistered>(rot, foundWhileDying);
    widget->enlist();
    EXPECT_EQ(widget->refCount(), 1u);
    EXPECT_EQ(rot.getActive(kWidgetId).get(), widget.get());
    widget.reset();
    EXPECT_FALSE(foundWhileDying);
    EXPECT_FALSE(rot.getActive(kWidgetId));
}

}  // namespace
}  // namespace tarq
