/*
 * Checks how a scene's UI objects become a flat list of placed elements, and which element a
 * pointer reaches. The fixture writes a small HUD scene and loads it; build_ui then turns the
 * world into a frame for a given screen size, and hit_test searches that frame. A frame is a
 * snapshot, so tests that change the world build a new one before looking again. The last test
 * checks the table of panel anchors without a world.
 */
#include <gtest/gtest.h>

#include "app/window/UiLayout.h"
#include "platform/core/World.h"
#include "platform/input/TouchButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Text.h"
#include "support/WorldFixture.h"

using namespace platform;
using namespace frontend;

namespace {

class LayoutTest : public testing_support::WorldFixture {
protected:
    // The scene folder is set first, then the file is written and loaded, so every test body
    // starts with the Hud objects in place. PausePanel starts inactive, and one test switches it
    // on.
    LayoutTest() {
        use_scene_dir({"Hud"});
        write_scene("Hud", R"({"objects": [
          {"name": "Canvas", "children": [
            {"name": "GamePlayPanel", "children": [
              {"name": "Time", "components": [{"type": "Text", "fields": {"text": "01:30", "font_size": 32}}]},
              {"name": "Score", "components": [{"type": "Text", "fields": {"text": "250", "font_size": 24}}]},
              {"name": "Health", "components": [{"type": "Slider", "fields": {"max_value": 1000, "value": 250}}]},
              {"name": "Pause", "components": [{"type": "Button"}], "children": [
                {"name": "Label", "components": [{"type": "Text", "fields": {"text": "II", "font_size": 20}}]}]},
              {"name": "Extra", "components": [{"type": "Button", "fields": {"interactable": false}}]}]},
            {"name": "PausePanel", "active": false, "children": [
              {"name": "Resume", "components": [{"type": "Button"}]}]},
            {"name": "TouchControls", "children": [
              {"name": "Jump", "components": [{"type": "TouchButton", "fields": {"key": "E"}}]},
              {"name": "Stick", "components": [{"type": "TouchJoystick"}]}]}]}]})");
        EXPECT_TRUE(scene_manager().load_now("Hud"));
    }
    // Returns a reference, so a failed lookup needs something to refer to: the static empty
    // element lets the test record the failure and carry on instead of following a null pointer.
    // The result refers into the frame, which must outlive it.
    const UiElement& of(const UiFrame& f, const char* path) {
        const UiElement* e = element_of(f, world().find_path(path));
        EXPECT_NE(e, nullptr) << path;
        static UiElement none;
        return e ? *e : none;
    }
    // Rects start at their top-left corner and y grows downwards, so a rect at 16 with width 100
    // has its centre at 66.
    static Vec2 centre(const UiElement& e) { return {e.rect.x + e.rect.width / 2, e.rect.y + e.rect.height / 2}; }
};

TEST_F(LayoutTest, TheHudStacksTextsTopLeftAndButtonsTopRight) {
    const UiFrame f = build_ui(world(), 1280, 720, estimate_text);
    const UiElement& time = of(f, "Canvas/GamePlayPanel/Time");
    const UiElement& score = of(f, "Canvas/GamePlayPanel/Score");
    const UiElement& health = of(f, "Canvas/GamePlayPanel/Health");
    const UiElement& pause = of(f, "Canvas/GamePlayPanel/Pause");
    EXPECT_EQ(time.rect.x, 16.0f);
    EXPECT_EQ(time.rect.y, 16.0f);
    EXPECT_EQ(time.text, "01:30");
    EXPECT_EQ(time.font_px, 32);
    EXPECT_GT(score.rect.y, time.rect.y + time.rect.height);  // a column, in scene order
    EXPECT_GT(health.rect.y, score.rect.y);
    // The slider's fill is its value as a share of max_value: 250 / 1000 = 0.25.
    EXPECT_FLOAT_EQ(health.value, 0.25f);
    EXPECT_EQ(pause.kind, UiKind::Button);
    EXPECT_EQ(pause.text, "II");  // its label child
    // The right edge is what is fixed, at 1280 - 16 = 1264; the width may vary with the label.
    EXPECT_FLOAT_EQ(pause.rect.x + pause.rect.width, 1280.0f - 16.0f);
    EXPECT_EQ(pause.rect.y, 16.0f);
    // Touch controls: the button bottom-right, the stick bottom-left.
    const UiElement& jump = of(f, "Canvas/TouchControls/Jump");
    const UiElement& stick = of(f, "Canvas/TouchControls/Stick");
    EXPECT_GT(centre(jump).x, 1000.0f);
    EXPECT_GT(centre(jump).y, 600.0f);
    EXPECT_LT(centre(stick).x, 300.0f);
    EXPECT_EQ(jump.text, "E");

    // Twice the height: twice the sizes and margins.
    const UiFrame big = build_ui(world(), 2560, 1440, estimate_text);
    // The scale is 1440 / 720 = 2, so the margin of 16 becomes 32 and the font of 32 becomes 64.
    EXPECT_EQ(of(big, "Canvas/GamePlayPanel/Time").rect.x, 32.0f);
    EXPECT_EQ(of(big, "Canvas/GamePlayPanel/Time").font_px, 64);
    EXPECT_FLOAT_EQ(of(big, "Canvas/GamePlayPanel/Pause").rect.height, 2.0f * pause.rect.height);
}

TEST_F(LayoutTest, PointersFindTheTopmostControlAndModalPanelsBlockTheRest) {
    UiFrame f = build_ui(world(), 1280, 720, estimate_text);
    // Copied out as a point, not kept as an element, so it stays usable after the frame is built
    // again below.
    const Vec2 pause = centre(of(f, "Canvas/GamePlayPanel/Pause"));
    const UiElement* hit = hit_test(f, pause.x, pause.y);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->object.name(), "Pause");
    EXPECT_TRUE(hit->interactive);
    // A greyed-out button still takes the tap, but does nothing with it.
    const Vec2 extra = centre(of(f, "Canvas/GamePlayPanel/Extra"));
    hit = hit_test(f, extra.x, extra.y);
    ASSERT_NE(hit, nullptr);
    EXPECT_FALSE(hit->interactive);
    EXPECT_EQ(hit_test(f, 640.0f, 300.0f), nullptr);  // open view: the press goes to the game

    world().find_path("Canvas/PausePanel").set_active(true);
    // Replacing the frame leaves the old hit pointer without a valid target, so hit is assigned
    // again before its next use.
    f = build_ui(world(), 1280, 720, estimate_text);
    const UiElement& resume = of(f, "Canvas/PausePanel/Resume");
    // The panel's only button lands in the middle of the screen: 1280 / 2 = 640 and 720 / 2 = 360.
    EXPECT_NEAR(centre(resume).x, 640.0f, 0.5f);
    EXPECT_NEAR(centre(resume).y, 360.0f, 0.5f);
    // The same point that reached the Pause button before the panel was opened.
    hit = hit_test(f, pause.x, pause.y);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->kind, UiKind::Backdrop);  // the HUD behind the pause menu is out of reach
    hit = hit_test(f, centre(resume).x, centre(resume).y);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->object.name(), "Resume");
}

TEST_F(LayoutTest, ImmediateModeItemsAndFadesAreDrawnAsGiven) {
    auto& gui = world().service<Gui>();
    world().find_path("Canvas/GamePlayPanel/Time").get_component<platform::Text>()->set_alpha(0.5f);
    frames(1);
    // The label and button are given after the frame has run, and build_ui reads them with no
    // further frame between.
    gui.label({20, 20, 200, 50}, "Kills 3", GuiStyle{30, TextAnchor::UpperLeft});
    gui.button({1000, 600, 120, 40}, "Fire");
    const UiFrame f = build_ui(world(), 1280, 720, estimate_text);
    EXPECT_FLOAT_EQ(of(f, "Canvas/GamePlayPanel/Time").color.w, 0.5f);
    int labels = 0;
    const UiElement* button = nullptr;
    for (const UiElement& e : f.elements) {
        // Every property has to match on one element, and the count must be exactly one, so an
        // item drawn twice fails as well.
        if (e.kind == UiKind::GuiLabel && e.text == "Kills 3" && e.font_px == 30 && e.rect.x == 20.0f) ++labels;
        if (e.kind == UiKind::GuiButton) button = &e;
    }
    EXPECT_EQ(labels, 1);
    ASSERT_NE(button, nullptr);
    // The point is inside the button, which covers x 1000 to 1120 and y 600 to 640. Comparing
    // addresses shows that hit_test returns an element of this very frame, not a copy.
    EXPECT_EQ(hit_test(f, 1050, 620), button);  // drawn last: on top of the touch controls
}

TEST(PanelPlacement, NamedPanelsHaveTheirPlaceAndOthersFollowTheRule) {
    struct Case {
        const char* name;
        bool has_button;
        TextAnchor widgets, buttons;
        bool modal;
    };
    // GamePlayPanel and MainMenu have different anchors for widgets and buttons, so swapping the
    // two would show there. PausePanel is the one modal row.
    const Case cases[] = {
        {"GamePlayPanel", true, TextAnchor::UpperLeft, TextAnchor::UpperRight, false},
        {"InstructionPanel", false, TextAnchor::LowerCenter, TextAnchor::LowerCenter, false},
        {"TransGamePlay", true, TextAnchor::LowerRight, TextAnchor::LowerRight, false},
        {"PausePanel", true, TextAnchor::MiddleCenter, TextAnchor::MiddleCenter, true},
        {"MainMenu", true, TextAnchor::UpperCenter, TextAnchor::MiddleLeft, false},
        {"WinWindow", false, TextAnchor::UpperCenter, TextAnchor::UpperCenter, false},
    };
    for (const Case& c : cases) {
        const PanelPlacement p = placement_of(c.name, c.has_button);
        EXPECT_EQ(p.widgets, c.widgets) << c.name;
        EXPECT_EQ(p.buttons, c.buttons) << c.name;
        EXPECT_EQ(p.modal, c.modal) << c.name;
    }
}

}  // namespace
