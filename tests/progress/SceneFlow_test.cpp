/*
 * Builds small levels out of bare objects and checks what levelManager, the cut-scene and the
 * screen fades show, hide and move. LevelStart::manager stores the mode, level and character in
 * Preferences, wires up a levelManager and runs a frame, after which the level's state can be
 * checked. Fade adds a white screen on top of that, so its tests can follow a fade from its start
 * to the moment the cut-scene is hidden and the screen clears again. Time is advanced in steps
 * that stop just before and just after each expected change.
 */
#include <gtest/gtest.h>

#include "platform/audio/Sound.h"
#include "platform/input/Input.h"
#include "platform/kits/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "progress/CutSceneScript.h"
#include "progress/FadeInFadeOut.h"
#include "progress/Preferences.h"
#include "progress/SecondScene.h"
#include "progress/levelManager.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// A level with two level roots, two characters and their spawn points.
class LevelStart : public testing_support::WorldFixture {
protected:
    SceneObject make(const char* name, bool active = true) {
        SceneObject o = world().create_object(name);
        o.set_active(active);
        return o;
    }

    // Level and character count from 1 while the vectors count from 0, so the default 2 selects
    // Levels[1] and Players[1]. The preferences are written before the component exists, and its
    // fields are filled before the first frame runs.
    levelManager& manager(int mode, int level = 2, int character = 2) {
        Preferences& p = Preferences::Instance();
        p.GameMode(mode);
        p.Level(level);
        p.Itemselected(character);
        auto* m = make("LevelManager").add_component<levelManager>();
        for (int i = 0; i < 2; ++i) {
            m->Levels.push_back(make(i ? "Level2" : "Level1", false));
            m->Players.push_back(make(i ? "Player2" : "Player1"));
            SceneObject spawn = make(i ? "Spawn2" : "Spawn1");
            // The spawn points differ from each other and from the origin, where the players
            // start: the first is at x 10 turned by 90 degrees, the second at x 20 turned by 180.
            spawn.set_position_and_rotation({10.0f * (i + 1), 0.0f, 5.0f},
                                            quat_from_euler_deg({0.0f, 90.0f * (i + 1), 0.0f}));
            m->spawningPoints.push_back(spawn);
        }
        m->LevelOnCamera = make("LevelOnCamera");
        m->CutScene = make("CutScene");
        // The starting states are mixed on purpose for the checks: a panel that should appear
        // starts hidden, and one that should vanish starts shown.
        m->InstructionPanel = make("InstructionPanel", false);
        m->InstructionPanel2 = make("InstructionPanel2");
        m->CanvasGP = make("CanvasGP", false);
        m->GPSound.name = "level_music";
        frames(1);
        return *m;
    }
};

TEST_F(LevelStart, FreeModeShowsNoLevelAndMovesNobody) {
    // 1 is free mode, while 0 and 7 lie just outside the challenge range 2 to 6 and are treated
    // the same way.
    for (int mode : {1, 0, 7}) {
        levelManager& m = manager(mode);
        EXPECT_FALSE(m.LevelOnCamera.active_self()) << mode;
        for (const SceneObject& level : m.Levels) EXPECT_FALSE(level.active_self()) << mode;
        for (const SceneObject& player : m.Players) EXPECT_EQ(player.position(), kVec3Zero);
        EXPECT_FALSE(m.InstructionPanel.active_self());
        // Removed at once so that the next round's manager is the only one in the world.
        world().destroy_immediate(m.object());
    }
}

TEST_F(LevelStart, ChallengeModesShowTheLevelAndPlaceTheCharacter) {
    for (int mode = 2; mode <= 6; ++mode) {
        levelManager& m = manager(mode);
        EXPECT_TRUE(m.Levels[1].active_self()) << mode;
        EXPECT_FALSE(m.Levels[0].active_self());
        EXPECT_TRUE(m.InstructionPanel.active_self());
        EXPECT_TRUE(m.CanvasGP.active_self());
        EXPECT_EQ(m.Players[1].position(), m.spawningPoints[1].position());
        EXPECT_EQ(m.Players[0].position(), kVec3Zero);
        // Also shows that Instance moves on to the new manager after the previous round's was
        // destroyed.
        EXPECT_TRUE(levelManager::Instance == &m);
        // The levels are not children of the manager and outlive it. The loop copies handles, so
        // this still hides the real objects.
        for (SceneObject o : m.Levels) o.set_active(false);
        world().destroy_immediate(m.object());
    }
}

TEST_F(LevelStart, PlayGameTwicePutsTheCharacterBackOnTheSpawnPoint) {
    levelManager& m = manager(3);
    auto* cut = m.CutScene.add_component<CutSceneScript>();
    frames(1);
    EXPECT_TRUE(CutSceneScript::Instance == cut);
    SceneObject player = m.Players[1];
    for (int round = 0; round < 2; ++round) {
        // Moved and turned away before each round, so the second SwitchScene has to place the
        // player again and cannot pass on the first one's result.
        player.set_position_and_rotation({-40.0f, 3.0f, 7.0f}, quat_identity());
        cut->SwitchScene();  // the cut-scene's end
        EXPECT_EQ(player.position(), m.spawningPoints[1].position()) << round;
        // The rotation left after undoing the spawn point's own is the difference between the two;
        // its angle must be nearly zero.
        EXPECT_LT(glm::angle(player.rotation() * glm::inverse(m.spawningPoints[1].rotation())),
                  1e-3f);
    }
    EXPECT_FALSE(m.CutScene.active_self());
    EXPECT_FALSE(m.InstructionPanel2.active_self());
    EXPECT_TRUE(m.InstructionPanel.active_self());
    EXPECT_TRUE(m.Levels[1].active_self());
    EXPECT_EQ(SettingsStore::current().get_int("CutScene", 0), 1);
    EXPECT_EQ(world().service<Sound>().music_clip().name, "level_music");
    EXPECT_FLOAT_EQ(world().service<Sound>().music_track_volume(), 0.8f);
}

class Fade : public LevelStart {
protected:
    FadeInFadeOut& fade() {
        SceneObject o = make("Fade");
        auto* f = o.add_component<FadeInFadeOut>();
        f->whiteScreen = make("WhiteScreen").add_component<Image>();
        frames(1);
        EXPECT_FLOAT_EQ(f->whiteScreen->alpha(), 0.0f);
        return *f;
    }
};

TEST_F(Fade, RunsAtNormalSpeedWhileTheClockIsFrozen) {
    levelManager& m = manager(2);
    FadeInFadeOut& f = fade();
    world().clock().set_time_scale(0.0f);
    f.FadeIn(1.0f);
    seconds(0.2f);
    // Half visible after 0.2 s means the fade takes about 0.4 s, so it is complete at the next
    // check, 0.45 s in.
    EXPECT_NEAR(f.whiteScreen->visible_alpha(), 0.5f, 0.05f);
    seconds(0.25f);
    EXPECT_FLOAT_EQ(f.whiteScreen->visible_alpha(), 1.0f);
    seconds(2.0f);
    // 2.45 s have passed in real time but none in game time, so the FadeOut due one second after
    // FadeIn(1.0f) is still pending.
    EXPECT_TRUE(m.CutScene.active_self()) << "FadeOut waits for game time";
    world().clock().set_time_scale(1.0f);
    // Just past the one-second delay now that game time runs again. The fade back is then about
    // 0.05 s old, so it is still visible 0.3 s later and finished after another 0.25 s.
    seconds(1.05f);
    EXPECT_FALSE(m.CutScene.active_self());
    EXPECT_FALSE(f.is_invoking("FadeOut"));
    seconds(0.3f);
    EXPECT_GT(f.whiteScreen->visible_alpha(), 0.0f);
    seconds(0.25f);
    EXPECT_FLOAT_EQ(f.whiteScreen->alpha(), 0.0f);
}

TEST_F(Fade, SecondSceneWaitsASecondThenFadesWithTheSecondPair) {
    levelManager& m = manager(2);
    FadeInFadeOut& f = fade();
    auto* second = make("Second").add_component<SecondScene>();
    frames(1);
    second->StartGame();
    // The checks fall at 0.95, 1.05, 1.5, 2.05 and 2.6 s after StartGame. The fade starts at 1 s,
    // is fully white by 1.5 s, hides the cut-scene at 2 s and has cleared by 2.6 s.
    seconds(0.95f);
    EXPECT_FLOAT_EQ(f.whiteScreen->alpha(), 0.0f);
    seconds(0.1f);
    // Only the second pair's call may be pending; FadeOut belongs to the other fade.
    EXPECT_TRUE(f.is_invoking("FadeOut2"));
    EXPECT_FALSE(f.is_invoking("FadeOut"));
    seconds(0.45f);
    EXPECT_FLOAT_EQ(f.whiteScreen->visible_alpha(), 1.0f);
    EXPECT_TRUE(m.CutScene.active_self());
    seconds(0.55f);
    EXPECT_FALSE(m.CutScene.active_self()) << "1 s after the fade started the level shows";
    seconds(0.55f);
    EXPECT_FLOAT_EQ(f.whiteScreen->alpha(), 0.0f);
}

}  // namespace
