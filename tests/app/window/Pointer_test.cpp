/*
 * Presses, slides and lifts go straight into a PointerRouter over a 2D layout built from a small
 * JSON scene. The fixture writes and loads that scene, then lays it out at 1280 by 720; the tests
 * find element centres in that frame and hand the same frame to the router. Button actions end in
 * a probe component that appends its argument to a shared list, so both the order and the number
 * of calls can be compared. The joystick and the pedals are read back from their own components.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/PointerRouter.h"
#include "app/window/UiLayout.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/TouchJoystick.h"
#include "platform/vehicle/VehiclePedal.h"
#include "support/WorldFixture.h"

using namespace platform;
using namespace frontend;

namespace {

// One list for the whole process, so it outlives each fixture. The fixture's constructor and each
// table row clear it; without that, earlier words would count against the next expectation.
std::vector<std::string>& said() {
    static std::vector<std::string> s;
    return s;
}

class PointerProbe : public Behaviour {
public:
    void Say(std::string what) { said().push_back(std::move(what)); }
    // This string is the "op" the scene's button actions name, so the two must change together.
    static void describe(Type<PointerProbe>& t) { t.op("Say", &PointerProbe::Say); }
};

}  // namespace

// Lets the scene text create the component from its "type" string.
MS_REGISTER_TYPE(PointerProbe);

namespace {

class Pointers : public testing_support::WorldFixture {
protected:
    // The order matters: the scene has to be written before it is loaded, and loaded before it is
    // laid out.
    Pointers() {
        said().clear();
        use_scene_dir({"Hud"});
        write_scene("Hud", R"({"objects": [
          {"name": "Probe", "components": [{"type": "PointerProbe"}]},
          {"name": "Canvas", "children": [{"name": "TransGamePlay", "children": [
            {"name": "Fire", "components": [{"type": "Button", "fields": {
              "on_press": [{"target": "Probe", "component": "PointerProbe", "op": "Say", "arg": "press"}],
              "on_release": [{"target": "Probe", "component": "PointerProbe", "op": "Say", "arg": "release"}],
              "on_click": [{"target": "Probe", "component": "PointerProbe", "op": "Say", "arg": "click"}]}}]},
            {"name": "Stick", "components": [{"type": "TouchJoystick"}]}]},
          {"name": "VehicleCanvas", "children": [
            {"name": "Gas", "components": [{"type": "VehiclePedal", "fields": {"role": "Gas"}}]},
            {"name": "Brake", "components": [{"type": "VehiclePedal", "fields": {"role": "Brake"}}]}]}]}]})");
        EXPECT_TRUE(scene_manager().load_now("Hud"));
        // A snapshot of the world as it is now. Later changes to objects do not show in it; a test
        // that hides something has to build another frame.
        screen = build_ui(world(), 1280, 720, estimate_text);
    }
    // Works on the laid-out rectangle, so a rect at x 100 that is 80 wide gives 140. A missing
    // element is reported with its path and gives (0, 0), because a gtest ASSERT cannot be used in
    // a function that returns a value.
    Vec2 centre(const char* path) {
        const UiElement* e = element_of(screen, world().find_path(path));
        EXPECT_NE(e, nullptr) << path;
        return e ? Vec2(e->rect.x + e->rect.width / 2, e->rect.y + e->rect.height / 2) : Vec2(0.0f);
    }
    UiFrame screen;
    PointerRouter router;
};

// Mouse and fingers alike: a hold's press and release reach their actions once each, wherever
// the pointer lets go; only a lift over the button is also a click.
TEST_F(Pointers, PressAndReleaseReachTheirActionsOnceEachWhereverThePointerLetsGo) {
    using J = std::vector<std::string>;
    struct Case {
        const char* name;
        // The mouse rows use -1, the finger rows a number of their own.
        int64_t pointer;
        bool slide_off;  // moves off the button before lifting
        bool lift_on_button;
        J expected;
    };
    // In the last row the slide already gave "release", so coming back and lifting adds just
    // "click": the list ends as press, release, click, with no second press or release.
    const Case cases[] = {
        {"mouse, lifted on the button", -1, false, true, {"press", "release", "click"}},
        {"finger, lifted on the button", 7, false, true, {"press", "release", "click"}},
        {"finger, lifted off the button", 7, false, false, {"press", "release"}},
        {"finger slid off, then lifted", 8, true, false, {"press", "release"}},
        {"mouse slid off and back, then lifted", -1, true, true, {"press", "release", "click"}},
    };
    const Vec2 fire = centre("Canvas/TransGamePlay/Fire");
    const Vec2 away{100.0f, 100.0f};  // on the view: nothing of the 2D layer there
    // The off-button rows rest on this point being empty, so the test stops here if the layout
    // ever puts something under it.
    ASSERT_EQ(hit_test(screen, away.x, away.y), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        said().clear();
        EXPECT_TRUE(router.down(screen, c.pointer, fire.x, fire.y));
        EXPECT_EQ(said(), (J{"press"}));
        if (c.slide_off) {
            router.move(screen, c.pointer, away.x, away.y);
            EXPECT_EQ(said(), (J{"press", "release"})) << "sliding off lets go at once";
        }
        const Vec2 lift = c.lift_on_button ? fire : away;
        // The row that slid off and lifts there moves to the same point twice; the second move
        // must not add another "release".
        router.move(screen, c.pointer, lift.x, lift.y);
        // False even when the lift is over the open view: the hold began on the button, so its end
        // is not passed on to the game.
        EXPECT_FALSE(router.up(screen, world(), c.pointer, lift.x, lift.y));
        EXPECT_EQ(said(), c.expected);
        EXPECT_FALSE(router.is_down(c.pointer));
    }

    // The window losing focus lets go of the button and the stick alike.
    said().clear();
    const Vec2 stick = centre("Canvas/TransGamePlay/Stick");
    // Two pointers are held at once, so the single release_all() below has to end both holds.
    router.down(screen, 1, fire.x, fire.y);
    router.down(screen, 2, stick.x, stick.y);
    // Screen y grows downwards, so 500 less pushes the stick up. The reading of exactly 1 shows
    // that so long a drag is held to full deflection.
    router.move(screen, 2, stick.x, stick.y - 500.0f);
    auto* joystick = world().find_path("Canvas/TransGamePlay/Stick").get_component<TouchJoystick>();
    EXPECT_FLOAT_EQ(joystick->stick().y, 1.0f);
    router.release_all();
    // No "click" here: a hold ended by release_all() is not a lift over the button.
    EXPECT_EQ(said(), (J{"press", "release"}));
    EXPECT_FLOAT_EQ(joystick->stick().y, 0.0f);
    EXPECT_FALSE(router.down(screen, 3, away.x, away.y)) << "a press on the view is the game's";
    // True is the counterpart of the false from down(): a hold that began on the view stays the
    // game's to its end.
    EXPECT_TRUE(router.up(screen, world(), 3, away.x, away.y));
}

// The car's pedals are on screen and held like touch buttons: pressed while a finger is on one,
// let go when it lifts or the window loses focus; a hidden pedal is not drawn.
TEST_F(Pointers, ThePedalsAreHeldWhileAFingerIsOnThem) {
    auto* gas = world().find_path("Canvas/VehicleCanvas/Gas").get_component<VehiclePedal>();
    auto* brake = world().find_path("Canvas/VehicleCanvas/Brake").get_component<VehiclePedal>();
    const Vec2 g = centre("Canvas/VehicleCanvas/Gas");
    const Vec2 b = centre("Canvas/VehicleCanvas/Brake");
    const UiElement* shown = element_of(screen, world().find_path("Canvas/VehicleCanvas/Gas"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, "Gas");

    EXPECT_TRUE(router.down(screen, 4, g.x, g.y));
    EXPECT_TRUE(gas->is_pressed());
    EXPECT_FALSE(brake->is_pressed());
    EXPECT_TRUE(router.down(screen, 5, b.x, b.y));  // both at once: two fingers
    EXPECT_TRUE(brake->is_pressed());
    // Lifting pointer 4 must end just its own hold; pointer 5 still keeps the brake down.
    router.up(screen, world(), 4, g.x, g.y);
    EXPECT_FALSE(gas->is_pressed());
    EXPECT_TRUE(brake->is_pressed());
    router.release_all();  // the window lost focus
    EXPECT_FALSE(brake->is_pressed());

    world().find_path("Canvas/VehicleCanvas/Gas").set_active(false);
    // A new frame is needed, since the fixture's one still holds the pedal as it was before it was
    // hidden.
    const UiFrame hidden = build_ui(world(), 1280, 720, estimate_text);
    EXPECT_EQ(element_of(hidden, world().find_path("Canvas/VehicleCanvas/Gas")), nullptr);
}

}  // namespace
