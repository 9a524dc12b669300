/*
 * Checks the air-combat display by what it draws: each test steps frames, then compares the items
 * the Gui service lists with exact texts and rectangles. A fixture writes a small scene holding a
 * jet, two weapons and a cockpit camera, loads it and keeps pointers to the display and the jet's
 * controller. Tests then act through simulated input, clicks found by button text, or direct
 * calls, and step frames before looking at the result. The display's Mode, the clock's time scale
 * and the jet's permission to act are checked together, as a pause changes all three. The last
 * test plays the shipped scene instead.
 */
#include <gtest/gtest.h>

#include "enemies/DamageManager.h"
#include "platform/app/App.h"
#include "platform/input/Input.h"
#include "platform/kits/AirCombat.h"
#include "platform/ui/Gui.h"
#include "progress/GameManager.h"
#include "progress/GameUI.h"
#include "progress/PlayerManager.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class AirDisplay : public testing_support::WorldFixture {
protected:
    // Expectations are used here because gtest's ASSERT macros return from the enclosing function,
    // which a constructor does not allow. The pointers are looked up only after the load and one
    // frame.
    AirDisplay() {
        use_scene_dir({"Air", "Mainmenu"});
        // The values differ on purpose so that a drawn text names its source: 30 rounds belong to
        // the gun, 300 points to the armour. The rockets have one round and an empty icon, and the
        // cockpit list ends in a null entry that a later test relies on.
        write_scene("Air", R"({"objects": [
          {"name": "GameManager", "components": [{"type": "GameManager"}]},
          {"name": "UI", "components": [{"type": "GameUI", "fields": {
            "Logo": "logo", "LogoWidth": 200, "LogoHeight": 100}}]},
          {"name": "View", "components": [{"type": "FlightView", "fields": {"cameras": ["Chase"]}}]},
          {"name": "Chase"},
          {"name": "Jet", "components": [
            {"type": "AirWeaponController", "fields": {"weapons": ["Jet/Gun", "Jet/Rockets"]}},
            {"type": "AirPlayerController", "fields": {"speed": 0}},
            {"type": "TargetIndicator", "fields": {"cockpit_cameras": ["Jet/Cockpit", null]}},
            {"type": "PlayerManager"},
            {"type": "DamageManager", "fields": {"HP": 300}}], "children": [
            {"name": "Gun", "components": [{"type": "AirWeapon", "fields": {"ammo_max": 30, "icon": "gun"}}]},
            {"name": "Rockets", "components": [{"type": "AirWeapon", "fields": {
              "ammo_max": 1, "reload_s": 4, "icon": ""}}]},
            {"name": "Cockpit", "active": false}]}]})");
        write_scene("Mainmenu", R"({"objects": []})");
        EXPECT_TRUE(scene_manager().load_now("Air"));
        // Every rectangle below follows from this size. A 200 wide label with a margin of 20 at
        // the right edge starts at 1000 - 200 - 20 = 780, and a centred 300 wide button starts at
        // (1000 - 300) / 2 = 350.
        world().service<App>().set_screen_size(1000, 600);
        frames(1);
        ui = world().find_first<GameUI>();
        jet = world().find_first<AirPlayerController>();
    }

    // Returns the first item matching both kind and text, or null, so the same helper also proves
    // that something is not drawn. The pointer addresses an entry of the drawn list, so read it
    // before stepping another frame.
    const GuiItem* item(GuiKind kind, const std::string& text) {
        for (const GuiItem& i : world().service<Gui>().drawn())
            if (i.kind == kind && i.text == text) return &i;
        return nullptr;
    }
    // The anchor is compared only when a positive font size is passed; with the default of -1 just
    // the rectangle counts. A missing item ends this helper, not the calling test, which carries
    // on with its next check.
    void expect(GuiKind kind, const std::string& text, Rect rect, int font = -1,
                TextAnchor anchor = TextAnchor::UpperLeft) {
        const GuiItem* i = item(kind, text);
        ASSERT_TRUE(i) << text;
        EXPECT_EQ(i->rect, rect) << text;
        if (font > 0) {
            EXPECT_EQ(i->font_size, font) << text;
            EXPECT_EQ(i->alignment, anchor) << text;
        }
    }

    GameUI* ui = nullptr;
    AirPlayerController* jet = nullptr;
};

TEST_F(AirDisplay, PlayingShowsKillsScoreArmourAndTheGun) {
    // One call adds the points and also counts one kill, which is why the display must read "Kills
    // 1" next to "Score 150".
    world().find_first<GameManager>()->AddScore(150);
    frames(1);
    EXPECT_TRUE(jet->allowed_to_act());
    expect(GuiKind::Label, "Kills 1", {20, 20, 200, 50}, 30, TextAnchor::UpperLeft);
    expect(GuiKind::Label, "Score 150", {20, 60, 200, 50}, 30, TextAnchor::UpperLeft);
    expect(GuiKind::Label, "ARMOR 300", {780, 20, 200, 50}, 30, TextAnchor::UpperRight);
    expect(GuiKind::Texture, "gun", {900, 500, 80, 80});
    expect(GuiKind::Label, "30", {770, 480, 200, 30}, 16, TextAnchor::UpperRight);
    expect(GuiKind::Label, "R Mouse : Switch Guns C : Change Camera", {20, 550, 250, 30}, 16,
           TextAnchor::UpperLeft);

    // The rockets: one round, then a reload counted down in percent; no icon drawn.
    world().service<Input>().tap_button("Fire2");
    frames(2);
    world().service<Input>().set_button("Fire1", true);
    frames(1);
    world().service<Input>().set_button("Fire1", false);
    // One second into a reload of four leaves about three quarters, so the percentage must fall
    // between 60 and 80. The exact text is then built from the weapon's own progress, rounded
    // down: a progress of 0.255 would give 74.
    seconds(1.0f);
    auto* rockets = world().find_path("Jet/Rockets").get_component<AirWeapon>();
    ASSERT_TRUE(rockets->reloading());
    const int left = static_cast<int>(std::floor((1.0f - rockets->reload_progress()) * 100.0f));
    EXPECT_GT(left, 60);
    EXPECT_LT(left, 80);
    expect(GuiKind::Label, "Reloading " + std::to_string(left) + "%", {770, 480, 200, 30});
    EXPECT_FALSE(item(GuiKind::Texture, "gun"));

    // The flag is set while the rockets are still selected. The next switch goes past the last
    // weapon and back to the gun, whose count of 30 must now be absent.
    world().find_path("Jet/Gun").get_component<AirWeapon>()->unlimited = true;
    world().service<Input>().tap_button("Fire2");
    frames(2);
    EXPECT_FALSE(item(GuiKind::Label, "30")) << "an unlimited gun shows no count";
}

TEST_F(AirDisplay, EscapePausesAndTheButtonsAct) {
    world().service<Input>().tap_key("Escape");
    frames(2);
    EXPECT_EQ(ui->Mode, GameUI::kPaused);
    EXPECT_FALSE(jet->allowed_to_act());
    EXPECT_EQ(world().clock().time_scale(), 0.0f);
    expect(GuiKind::Label, "Pause", {0, 310, 1000, 30});
    // The logo's size comes from the scene fields, 200 by 100, and it is centred across the
    // screen: (1000 - 200) / 2 = 400.
    expect(GuiKind::Texture, "logo", {400, 150, 200, 100});
    expect(GuiKind::Button, "Resume", {350, 350, 300, 40});
    expect(GuiKind::Button, "Main menu", {350, 400, 300, 40});
    // Locking the mouse in the middle of a pause shows that the display releases it again on a
    // later frame, not just at the moment the pause begins.
    world().service<MouseLock>().lock();
    frames(1);
    EXPECT_FALSE(world().service<MouseLock>().locked());

    ASSERT_TRUE(world().service<Gui>().click("Resume"));
    frames(2);
    EXPECT_EQ(ui->Mode, GameUI::kPlaying);
    EXPECT_EQ(world().clock().time_scale(), 1.0f);
    EXPECT_TRUE(jet->allowed_to_act());

    // Leaving from a pause must also restore the time scale, or the menu scene would start with a
    // stopped clock.
    world().service<Input>().tap_key("Escape");
    frames(2);
    ASSERT_TRUE(world().service<Gui>().click("Main menu"));
    frames(2);
    EXPECT_EQ(scene_manager().current_name(), "Mainmenu");
    EXPECT_EQ(world().clock().time_scale(), 1.0f);
}

TEST_F(AirDisplay, GameOverOffersRestartAndMenu) {
    world().find_first<GameManager>()->GameOver();
    frames(1);
    EXPECT_EQ(ui->Mode, GameUI::kGameOver);
    EXPECT_FALSE(jet->allowed_to_act());
    expect(GuiKind::Label, "Game Over", {0, 310, 1000, 30});
    expect(GuiKind::Button, "Restart", {350, 350, 300, 40});
    expect(GuiKind::Button, "Main menu", {350, 400, 300, 40});
    // The constructor has already loaded a scene, so the restart is measured as one more load than
    // now, not as an absolute count.
    const int loads = scene_manager().loads_completed();
    ASSERT_TRUE(world().service<Gui>().click("Restart"));
    frames(2);
    EXPECT_EQ(scene_manager().loads_completed(), loads + 1);
    EXPECT_EQ(scene_manager().current_name(), "Air");
    // The display is looked up afresh because the reload replaced the scene that the fixture's
    // pointer came from.
    EXPECT_EQ(world().find_first<GameUI>()->Mode, GameUI::kPlaying);
}

TEST_F(AirDisplay, TheJetsDeathEndsTheGameAndALostJetIsFoundAgain) {
    // The scene text leaves this link unset, so it is made here; through it the jet's death
    // reaches the GameManager and ends the game.
    world().find_path("Jet").get_component<AirPlayerController>()->report_death_to =
        world().find_path("GameManager");
    world().find_path("Jet").send_message("OnDead", Value(5));
    frames(1);
    EXPECT_EQ(ui->Mode, GameUI::kGameOver);
    // Mode is put back to playing so that the empty screen checked below comes from the missing
    // jet and not from the game-over state.
    ui->Mode = GameUI::kPlaying;
    world().destroy(world().find_path("Jet"));
    frames(2);
    EXPECT_TRUE(world().service<Gui>().drawn().empty()) << "nothing drawn while the jet is gone";
}

TEST_F(AirDisplay, PlayerManagerHandsItsCockpitCamerasToTheFlightView) {
    auto* view = world().find_first<FlightView>();
    // The view starts with one camera, Chase, and the jet offers two entries, one of them null. A
    // size of 2 therefore shows that the null was dropped and the cockpit was appended after
    // Chase.
    ASSERT_EQ(view->cameras.size(), 2u);
    EXPECT_EQ(view->cameras[1], world().find_path("Jet/Cockpit"));
    auto* pm = world().find_first<PlayerManager>();
    EXPECT_TRUE(pm->PlayerControl == jet);
    EXPECT_TRUE(world().find_path("Chase").active_self());
    EXPECT_FALSE(world().find_path("Jet/Cockpit").active_self());
    world().service<Input>().tap_key("C");
    frames(2);
    EXPECT_FALSE(world().find_path("Chase").active_self());
    EXPECT_TRUE(world().find_path("Jet/Cockpit").active_self());
}

}  // namespace

namespace {

// The shipped air-combat scene: the jet's cannon downs a drone, which the display counts.
using AirCombatScene = testing_support::WorldFixture;

TEST_F(AirCombatScene, ACannonKillScoresAndShows) {
    scene_manager().set_scenes_dir(std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes");
    ASSERT_TRUE(scene_manager().load_now("AirCombat"));
    frames(1);
    World& w = world();
    SceneObject jet = w.find_path("PlayerJet");
    SceneObject drone = w.find_path("Enemies/Drone1");
    w.service<Input>().set_button("Fire1", true);
    // The jet is turned towards the drone before each frame, so the fire follows it. The drone's
    // handle turns false once it is destroyed, which ends the loop early and keeps position() from
    // being asked of a dead object.
    for (int i = 0; i < 120 && drone; ++i) {
        jet.set_rotation(quat_look_rotation(glm::normalize(drone.position() - jet.position())));
        frames(1);
    }
    EXPECT_FALSE(drone) << "the drone is destroyed";
    // One more frame lets the display draw the new kill count before the drawn items are searched.
    frames(1);
    auto* game = w.find_first<GameManager>();
    EXPECT_EQ(game->Killed, 1);
    EXPECT_EQ(game->Score, 100);
    bool shown = false;
    for (const GuiItem& i : w.service<Gui>().drawn()) shown |= i.text == "Kills 1";
    EXPECT_TRUE(shown);
}

}  // namespace
