/*
 * Checks a settings panel that combines a page carousel, quality buttons with check marks, and a
 * volume slider. The fixture builds the panel from code, and each test steps a frame so it can
 * start before calling its handlers directly. Results are read from the services the panel drives:
 * quality level, recorded interface sounds, listener volume and stored settings. The volume test
 * also depends on a static flag that outlives a single panel.
 */
#include <gtest/gtest.h>

#include "platform/app/App.h"
#include "platform/audio/Sound.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Slider.h"
#include "progress/Game_Setting.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class SettingsPanel : public testing_support::WorldFixture {
protected:
    // A settings panel with `pages` carousel pages, the first one shown.
    Game_Setting* make_panel(int pages, float slider_value = 0.3f) {
        SceneObject root = world().create_object("Settings");
        // The root stays inactive until the slider, check marks, pages and sound are assigned, so
        // the panel becomes active with its fields complete.
        root.set_active(false);
        auto* slider = world().create_object("Volume", root).add_component<Slider>();
        slider->set_value(slider_value);
        auto* panel = root.add_component<Game_Setting>();
        panel->soundBar = slider;
        for (int k = 0; k < 3; ++k) panel->checkedd.push_back(world().create_object("Check", root));
        for (int k = 0; k < pages; ++k) {
            SceneObject page = world().create_object("Page" + std::to_string(k), root);
            page.set_active(k == 0);
            panel->Images.push_back(page);
        }
        panel->buttonClicksound = AudioClip("click");
        root.set_active(true);
        return panel;
    }
    // Returns the index of the visible page, or -1 when none is shown, and records a failure if
    // two are visible at once.
    int shown_page(const Game_Setting& g) {
        int found = -1;
        for (size_t k = 0; k < g.Images.size(); ++k)
            if (g.Images[k].active_self()) {
                EXPECT_EQ(found, -1) << "two pages shown";
                found = static_cast<int>(k);
            }
        return found;
    }
};

TEST_F(SettingsPanel, CarouselWrapsBothWays) {
    Game_Setting* g = make_panel(3);
    frames(1);
    // Stepping back from page 0 of 3 lands on page 2, and stepping forward from 2 returns to 0.
    g->pre();
    EXPECT_EQ(g->i, 2);
    EXPECT_EQ(shown_page(*g), 2);
    g->next();
    EXPECT_EQ(g->i, 0);
    EXPECT_EQ(shown_page(*g), 0);
    g->next();
    g->next();
    EXPECT_EQ(shown_page(*g), 2);
    // Four steps were made, one back and three forward, and each plays one click.
    EXPECT_EQ(world().service<Sound>().recorded(SoundCall::PlayUi).size(), 4u);
}

TEST_F(SettingsPanel, BackwardsWrapWithFewerThanThreePagesStaysInside) {
    Game_Setting* g = make_panel(2);
    frames(1);
    g->pre();
    EXPECT_EQ(g->i, 1);
    EXPECT_EQ(shown_page(*g), 1);
    EXPECT_TRUE(log_.contains(LogLevel::Error, "the carousel has 2 pages, not 3"));
}

TEST_F(SettingsPanel, QualityButtonsSetPresetAndCheckMarkWithoutSound) {
    Game_Setting* g = make_panel(3);
    frames(1);
    EXPECT_EQ(world().service<App>().quality_level(), 4);
    EXPECT_TRUE(g->checkedd[2].active_self());
    g->btnclick("btnLow");
    EXPECT_EQ(world().service<App>().quality_level(), 3);
    EXPECT_TRUE(g->checkedd[0].active_self());
    EXPECT_FALSE(g->checkedd[2].active_self());
    g->btnclick("OffMusic");
    EXPECT_EQ(world().service<Sound>().music_volume(), 0.0f);
    // The single recorded sound belongs to OffMusic, so btnLow played none. The unknown name that
    // follows must not add one either.
    EXPECT_EQ(world().service<Sound>().recorded(SoundCall::PlayUi).size(), 1u);
    g->btnclick("SomethingElse");
    EXPECT_EQ(world().service<Sound>().recorded(SoundCall::PlayUi).size(), 1u);
}

TEST_F(SettingsPanel, StoredVolumeAppliesOnlyAfterTheSliderMovedInThisProcess) {
    // The stored 0.8 must be ignored at first: no slider has been moved yet, so the panel applies
    // its own slider value, 0.3.
    SettingsStore::current().set_float("sound", 0.8f);
    make_panel(3, 0.3f);
    frames(1);
    EXPECT_FLOAT_EQ(world().service<Sound>().listener_volume(), 0.3f);

    Game_Setting* g = world().find_first<Game_Setting>();
    g->soundBar->set_value(0.6f);
    g->SetVolume();
    EXPECT_TRUE(Game_Setting::changeaccur);
    EXPECT_FLOAT_EQ(SettingsStore::current().get_float("sound", 0.0f), 0.6f);

    world().destroy(g->object());
    frames(1);
    // The second panel is built with 0.1 but takes the stored 0.6, because changeaccur was set by
    // the earlier move and survives the first panel's destruction.
    Game_Setting* again = make_panel(3, 0.1f);
    frames(1);
    EXPECT_FLOAT_EQ(world().service<Sound>().listener_volume(), 0.6f);
    EXPECT_FLOAT_EQ(again->soundBar->value(), 0.6f);
}

}  // namespace
