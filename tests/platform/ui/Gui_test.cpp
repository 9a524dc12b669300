#include <gtest/gtest.h>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/Gui.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// Draws a small pause screen every frame, as an immediate-mode display does.
class PauseScreen : public Behaviour {
public:
    int resumes = 0;
    void on_update() override {
        Gui& gui = world().service<Gui>();
        gui.label({0, 250, 800, 30}, "Pause", GuiStyle{30, TextAnchor::MiddleCenter});
        gui.texture({300, 100, 200, 100}, "logo");
        if (gui.button({250, 300, 300, 40}, "Resume")) ++resumes;
        gui.button({250, 350, 300, 40}, "Main menu");
    }
};

// A script that clicks a button from its own update, before the screen draws this frame.
class ClickScript : public Behaviour {
public:
    bool click_now = false;
    bool clicked = false;
    void on_update() override {
        if (click_now) clicked = world().service<Gui>().click("Resume");
        click_now = false;
    }
};

}  // namespace

MS_REGISTER_TYPE(PauseScreen);
MS_REGISTER_TYPE(ClickScript);

namespace {

class GuiTest : public testing_support::WorldFixture {
protected:
    GuiTest() {
        script = world().create_object("Script").add_component<ClickScript>();
        screen = world().create_object("UI").add_component<PauseScreen>();
    }
    Gui& gui() { return world().service<Gui>(); }
    ClickScript* script;
    PauseScreen* screen;
};

TEST_F(GuiTest, RecordsWhatTheFrameDrew) {
    frames(2);
    const auto& items = gui().drawn();
    ASSERT_EQ(items.size(), 4u);  // one frame's worth, not two
    EXPECT_EQ(items[0].kind, GuiKind::Label);
    EXPECT_EQ(items[0].text, "Pause");
    EXPECT_EQ(items[0].rect, (Rect{0, 250, 800, 30}));
    EXPECT_EQ(items[0].font_size, 30);
    EXPECT_EQ(items[0].alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(items[1].kind, GuiKind::Texture);
    EXPECT_EQ(items[1].text, "logo");
    EXPECT_EQ(items[2].kind, GuiKind::Button);
    EXPECT_EQ(items[2].alignment, TextAnchor::MiddleCenter);  // the button style's default
    EXPECT_EQ(items[3].text, "Main menu");

    screen->object().set_active(false);
    frames(1);
    EXPECT_TRUE(gui().drawn().empty());
}

TEST_F(GuiTest, ClickByTextLandsInTheNextFrameOnce) {
    frames(1);
    EXPECT_TRUE(gui().click("Resume"));
    EXPECT_EQ(screen->resumes, 0);
    frames(1);
    EXPECT_EQ(screen->resumes, 1);
    frames(3);
    EXPECT_EQ(screen->resumes, 1);
    EXPECT_EQ(log_.count(LogLevel::Warning), 0);  // the click was taken, not dropped

    EXPECT_FALSE(gui().click("Restart"));
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "no button with that text was drawn"));
    frames(1);
    EXPECT_EQ(screen->resumes, 1);
}

TEST_F(GuiTest, AScriptClickingMidFrameSeesTheLastCompleteFrame) {
    frames(1);
    script->click_now = true;
    frames(1);  // the script runs before the screen has drawn anything this frame
    EXPECT_TRUE(script->clicked);
    EXPECT_EQ(screen->resumes, 0);
    frames(1);
    EXPECT_EQ(screen->resumes, 1);
}

TEST_F(GuiTest, PointerClickHitsTheButtonUnderIt) {
    frames(1);
    EXPECT_FALSE(gui().click_at(400, 260));  // the label, not a button
    EXPECT_TRUE(gui().click_at(400, 320));
    frames(1);
    EXPECT_EQ(screen->resumes, 1);
}

TEST_F(GuiTest, ClickOnAButtonThatIsNotDrawnAgainIsDropped) {
    frames(1);
    ASSERT_TRUE(gui().click("Resume"));
    screen->object().set_active(false);
    frames(1);
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "found no such button; dropped"));
    screen->object().set_active(true);
    frames(1);
    EXPECT_EQ(screen->resumes, 0);  // a stale click never fires later
}

}  // namespace
