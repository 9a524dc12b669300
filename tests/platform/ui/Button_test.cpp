/*
 * Checks how a Button runs its action lists, whether they come from a scene file or from code, and
 * what keeps them from running. Several tests let the actions write to the shared journal, press
 * the button and compare the journal with the expected lines, which shows order and count at once.
 * Scene-based tests write a scene file, load it and look the button up by path; the others build
 * their objects straight in the world. A bad binding is expected to surface at load as an error
 * naming object and field, a target lost later as a warning at press time.
 */
#include <gtest/gtest.h>

#include "UiProbe.h"
#include "platform/ui/Button.h"
#include "support/WorldFixture.h"

using namespace platform;
using ui_test::journal;
using ui_test::UiProbe;

// Scene files name the component by the string "UiProbe", so the type has to be registered before
// a load can create it.
MS_REGISTER_TYPE(UiProbe);

namespace {

class ButtonTest : public testing_support::WorldFixture {
protected:
    // The journal is one static list for the whole process, so lines left by an earlier test would
    // show up in this one's comparison unless it is emptied here.
    ButtonTest() {
        journal().clear();
        use_scene_dir({"Menu"});
    }

    // A scene with GameManager (UiProbe) and Canvas/Panel/Btn whose on_click is `actions`.
    bool load_menu(const std::string& actions) {
        // The argument is pasted into the JSON as raw text, so it must be a complete array,
        // brackets included. The result is handed back unasserted because one caller expects the
        // load to fail.
        write_scene("Menu", R"({"objects": [
            {"name": "GameManager", "components": [{"type": "UiProbe"}]},
            {"name": "Canvas", "children": [{"name": "Panel", "children": [
                {"name": "Btn", "components": [
                    {"type": "Button", "fields": {"on_click": )" +
                                actions + R"(}}]}]}]}]})");
        return scene_manager().load_now("Menu");
    }
};

TEST_F(ButtonTest, SceneActionsRunInOrderAndAddedOnesFollow) {
    ASSERT_TRUE(load_menu(R"([
        {"target": "GameManager", "component": "UiProbe", "op": "Say", "arg": "first"},
        {"target": "GameManager", "component": "UiProbe", "op": "Tap"},
        {"target": "GameManager", "component": "UiProbe", "op": "Count", "arg": 2}])"));
    auto* b = world().find_path("Canvas/Panel/Btn").get_component<Button>();
    // Actions added from code go behind the three from the scene. One is a plain lambda, the other
    // a bound operation, and both end up in the same list.
    b->add_click_action([] { journal().push_back("added"); });
    b->add_click_action(
        Action::bind(*world().find("GameManager").get_component<UiProbe>(), "Count", Value(5)));

    EXPECT_TRUE(press_button(world(), "Canvas/Panel/Btn"));
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"Say first", "Tap", "Count 2", "added", "Count 5"}));
}

TEST_F(ButtonTest, ActionsRunOnlyWhenActiveEnabledAndInteractable) {
    struct Case {
        const char* name;
        bool panel_active;
        bool button_enabled;
        bool interactable;
        bool runs;
    };
    // The first case is the control; each other case turns off exactly one of the three switches,
    // so a failure points to that switch.
    const Case cases[] = {
        {"all on", true, true, true, true},
        {"parent panel hidden", false, true, true, false},
        {"not interactable", true, true, false, false},
        {"button disabled", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal().clear();
        SceneObject manager = world().create_object("GameManager");
        auto* probe = manager.add_component<UiProbe>();
        SceneObject panel = world().create_object("Panel");
        SceneObject btn = world().create_object("Btn", panel);
        auto* b = btn.add_component<Button>();
        b->add_click_action(Action::bind(*probe, "Tap"));

        // It is the parent that gets hidden. The button's own active flag is left alone, so this
        // checks that a hidden ancestor counts too.
        panel.set_active(c.panel_active);
        b->set_enabled(c.button_enabled);
        b->interactable = c.interactable;
        EXPECT_EQ(press_button(world(), "Panel/Btn"), c.runs);
        EXPECT_EQ(journal().size(), c.runs ? 1u : 0u);
        // No frame runs in this loop, so a deferred destroy would leave the objects in place and
        // the next case's "Panel/Btn" would meet two panels of that name.
        world().destroy_immediate(panel);
        world().destroy_immediate(manager);
    }
}

TEST_F(ButtonTest, BadBindingIsALoadErrorNamingObjectAndField) {
    struct Case {
        const char* name;
        const char* action;
        const char* message;
    };
    // The last string of a case is a fragment of the expected message, not the whole text, since
    // it is looked for with find().
    const Case cases[] = {
        {"unknown op", R"({"target": "GameManager", "component": "UiProbe", "op": "Tapp"})",
         "UiProbe has no operation 'Tapp'"},
        {"missing target", R"({"target": "GameManagr", "component": "UiProbe", "op": "Tap"})",
         "no object at path 'GameManagr'"},
        {"wrong component", R"({"target": "Canvas", "component": "UiProbe", "op": "Tap"})",
         "object 'Canvas' has no UiProbe component"},
        {"unknown component", R"({"target": "GameManager", "component": "Nope", "op": "Tap"})",
         "unknown component type 'Nope'"},
        {"arg of the wrong kind",
         R"({"target": "GameManager", "component": "UiProbe", "op": "Count", "arg": "two"})",
         "expected a whole number"},
        {"arg missing", R"({"target": "GameManager", "component": "UiProbe", "op": "Say"})",
         "UiProbe.Say takes an argument"},
        {"arg to an op without one",
         R"({"target": "GameManager", "component": "UiProbe", "op": "Tap", "arg": 1})",
         "UiProbe.Tap takes no argument"},
        {"record arg", R"({"target": "GameManager", "component": "UiProbe", "op": "Take"})",
         "record argument"},
        {"unknown key", R"({"target": "GameManager", "component": "UiProbe", "op": "Tap", "x": 1})",
         "unknown key 'x'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The brackets turn the single action into the array that load_menu() needs. If a case
        // loads after all, ASSERT ends the test, because the error checks below would mean
        // nothing.
        ASSERT_FALSE(load_menu(std::string("[") + c.action + "]"));
        const auto& errors = scene_manager().last_errors();
        // Exactly one error in each round also shows that last_errors() describes the latest load
        // and does not add up over the nine cases.
        ASSERT_EQ(errors.size(), 1u);
        // The error names the object that carries the button, by its full path, not the target of
        // the action.
        EXPECT_EQ(errors[0].object, "Canvas/Panel/Btn");
        EXPECT_EQ(errors[0].field, "Button.on_click");
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
    EXPECT_TRUE(world().roots().empty());  // nothing of a broken scene reached the world
}

TEST_F(ButtonTest, ActionOnADestroyedTargetWarnsAndTheOthersStillRun) {
    SceneObject a = world().create_object("A");
    SceneObject b = world().create_object("B");
    auto* btn = world().create_object("Btn").add_component<Button>();
    btn->add_click_action(Action::bind(*a.add_component<UiProbe>(), "Say", Value("a")));
    btn->add_click_action(Action::bind(*b.add_component<UiProbe>(), "Say", Value("b")));
    // Only A goes away. Its action stays in the button's list, so press() meets the dead target
    // before the live one.
    world().destroy_immediate(a);

    EXPECT_TRUE(btn->press());
    EXPECT_EQ(journal(), (std::vector<std::string>{"Say b"}));
    EXPECT_EQ(log_.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "UiProbe.Say on A: the target object is gone"));
}

TEST_F(ButtonTest, ActionThatHidesItsOwnButtonStillLetsTheRestRun) {
    SceneObject panel = world().create_object("Panel");
    auto* btn = world().create_object("Btn", panel).add_component<Button>();
    // The lambda holds its own copy of the panel handle, and mutable lets it call set_active() on
    // that copy. From here on the button is hidden while its list is still running.
    btn->add_click_action([panel]() mutable { panel.set_active(false); });
    // This appends to the very list that is being run, so press() must cope with growth in the
    // middle of its walk.
    btn->add_click_action([btn] { btn->add_click_action([] { journal().push_back("late"); }); });
    btn->add_click_action([] { journal().push_back("after"); });

    EXPECT_TRUE(btn->press());
    EXPECT_EQ(journal(), (std::vector<std::string>{"after"}));  // "late" joins the next press
    EXPECT_FALSE(btn->press());                                 // now hidden
    // Three actions were added at first and the one press that ran added a fourth. Had the refused
    // press run the list as well, this would be 5.
    EXPECT_EQ(btn->on_click.size(), 4u);
}

TEST_F(ButtonTest, PressingWhatIsNotAButtonWarns) {
    world().create_object("Plain");
    // Two different failures: an object without a Button, and a path that leads to no object. Each
    // returns false and logs its own warning.
    EXPECT_FALSE(press_button(world(), "Plain"));
    EXPECT_FALSE(press_button(world(), "Missing/Btn"));
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "'Plain' has no Button"));
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "no object at 'Missing/Btn'"));
}

// A hold: the press actions once per pointer down, the release actions once per hold, also when
// the button became greyed or hidden meanwhile; a greyed button takes no hold at all.
TEST_F(ButtonTest, AHoldRunsItsPressAndReleaseActionsOnceEach) {
    write_scene("Menu", R"({"objects": [
        {"name": "GameManager", "components": [{"type": "UiProbe"}]},
        {"name": "Panel", "children": [{"name": "Fire", "components": [{"type": "Button", "fields": {
            "on_press": [{"target": "GameManager", "component": "UiProbe", "op": "Say", "arg": "down"}],
            "on_release": [{"target": "GameManager", "component": "UiProbe", "op": "Say", "arg": "up"}]}}]}]}]})");
    ASSERT_TRUE(scene_manager().load_now("Menu"));
    SceneObject panel = world().find_path("Panel");
    auto* b = panel.find_child("Fire").get_component<Button>();
    using J = std::vector<std::string>;

    EXPECT_TRUE(b->pointer_down());
    EXPECT_FALSE(b->pointer_down()) << "a second finger on a held button starts nothing";
    EXPECT_TRUE(b->held());
    EXPECT_TRUE(b->press()) << "a click runs the click list, which is empty here";
    EXPECT_EQ(journal(), (J{"Say down"}));
    b->interactable = false;
    EXPECT_TRUE(b->pointer_up()) << "greyed while held: the hold still ends";
    EXPECT_FALSE(b->pointer_up());
    EXPECT_EQ(journal(), (J{"Say down", "Say up"}));
    EXPECT_FALSE(b->pointer_down()) << "greyed: no hold";

    journal().clear();
    b->interactable = true;
    EXPECT_TRUE(b->pointer_down());
    panel.set_active(false);  // hiding a held button lets go of it
    EXPECT_FALSE(b->held());
    EXPECT_FALSE(b->pointer_up());
    // "Say up" is there although pointer_up() returned false: hiding the panel ran the release
    // action, so the later pointer_up() found no hold to end.
    EXPECT_EQ(journal(), (J{"Say down", "Say up"}));
}

TEST_F(ButtonTest, PressAndReleaseActionsAreCheckedAtLoad) {
    for (const char* field : {"on_press", "on_release"}) {
        SCOPED_TRACE(field);
        // The list name is spliced in as the JSON key, so both lists get the same wrong binding
        // and the reported field must follow it: Button.on_press, then Button.on_release.
        write_scene("Menu", std::string(R"({"objects": [
            {"name": "GameManager", "components": [{"type": "UiProbe"}]},
            {"name": "Btn", "components": [{"type": "Button", "fields": {")") + field +
                                R"(": [{"target": "GameManager", "component": "UiProbe", "op": "Tapp"}]}}]}]})");
        ASSERT_FALSE(scene_manager().load_now("Menu"));
        const auto& errors = scene_manager().last_errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].field, std::string("Button.") + field);
        EXPECT_NE(errors[0].message.find("UiProbe has no operation 'Tapp'"), std::string::npos);
    }
}

}  // namespace
