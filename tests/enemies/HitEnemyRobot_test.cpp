/*
 * Checks two trigger volumes by moving tagged kinematic balls into a box at the origin. The first
 * test follows a chain: a StopPoint swaps the lizard for its conversion rig, a white fade starts 3
 * s later, and behind the white the level manager replaces the cut-scene with the level. The
 * second test counts exact log lines. Both need a step after setup, so that the components have
 * started before anything enters.
 */
#include <gtest/gtest.h>

#include "support/EnemyArena.h"
#include "enemies/CheckBulletHit.h"
#include "enemies/HitEnemyRobot.h"
#include "progress/FadeInFadeOut.h"
#include "progress/Preferences.h"
#include "progress/levelManager.h"

using namespace platform;
using enemies_test::EnemyArena;

namespace {

// The volume and the movers start 10 units apart, so an overlap begins when enter() is called and
// not while the scene is being set up.
class TriggerVolumes : public EnemyArena {
protected:
    /// A trigger box at the origin.
    SceneObject volume(const char* name) {
        SceneObject o = world().create_object(name);
        auto* c = o.add_component<BoxCollider>();
        c->size = Vec3(2.0f);
        c->is_trigger = true;
        return o;
    }
    /// A kinematic ball with that tag, parked away from the volume; enter() moves it in.
    SceneObject mover(const char* tag) {
        SceneObject o = world().create_object(tag);
        o.set_tag(tag);
        o.set_position(Vec3(10.0f, 0.0f, 0.0f));
        o.add_component<SphereCollider>()->radius = 0.3f;
        o.add_component<Rigidbody>()->is_kinematic = true;
        return o;
    }
    // The move is a jump to the centre; the two steps give physics time to report it before the
    // caller checks the result.
    void enter(SceneObject o) {
        o.set_position(Vec3(0.0f));
        steps(2);
    }
};

TEST_F(TriggerVolumes, AStopPointTurnsTheLizardAndThreeSecondsLaterTheScreenGoesWhite) {
    SceneObject lizard = world().create_object("Lizard");
    SceneObject rig = world().create_object("ConversionLizard");
    rig.set_active(false);
    SceneObject v = volume("StopVolume");
    auto* h = v.add_component<HitEnemyRobot>();
    h->Lizard = lizard;
    h->ConversionLizard = rig;
    auto* white = world().create_object("WhiteScreen").add_component<Image>();
    auto* fade = world().create_object("Fade").add_component<FadeInFadeOut>();
    fade->whiteScreen = white;
    // The level the fade starts: its cut-scene is hidden and the level shown.
    SceneObject level = world().create_object("Level1");
    level.set_active(false);
    SceneObject cut = world().create_object("CutScene");
    auto* lm = world().create_object("LevelManager").add_component<levelManager>();
    // Each list has a single entry to go with the selected item 1, so the fade has a complete
    // level to start.
    lm->Levels = {level};
    lm->CutScene = cut;
    lm->Players = {world().create_object("Hero")};
    lm->spawningPoints = {world().create_object("Spawn")};
    lm->GPSound = AudioClip("level_music");
    Preferences::Instance().Itemselected(1);
    steps(1);
    EXPECT_EQ(white->alpha(), 0.0f) << "the fade starts clear";

    enter(mover("Untagged"));
    EXPECT_TRUE(lizard.active_self()) << "only a StopPoint counts";
    EXPECT_FALSE(rig.active_self());
    SceneObject stop = mover("StopPoint");
    enter(stop);
    // Read after the two steps of enter(), so the waits below count from when the trigger has
    // already been handled.
    const double entered = now();
    EXPECT_FALSE(lizard.active_self());
    EXPECT_TRUE(rig.active_self());

    while (now() < entered + 2.9) steps(1);
    // 2.9 s is just before the delay ends; any white here would mean that the fade came early.
    EXPECT_EQ(white->visible_alpha(), 0.0f);
    while (now() < entered + 3.0 + kDt / 2) steps(1);
    EXPECT_TRUE(white->fading()) << "the white fade begins 3 s after the stop point";
    const double faded = now();
    while (now() < faded + 0.45) steps(1);
    EXPECT_EQ(white->visible_alpha(), 1.0f) << "fully white within 0.4 s";
    // The cut-scene is still shown at full white, so the change to the level 1.5 s into the fade
    // is hidden from the player.
    EXPECT_TRUE(cut.active_self());
    while (now() < faded + 1.5 + kDt / 2) steps(1);
    EXPECT_FALSE(cut.active_self()) << "1.5 s later the level starts";
    EXPECT_TRUE(level.active_self());
    while (now() < faded + 2.1) steps(1);
    EXPECT_EQ(white->visible_alpha(), 0.0f) << "and the white clears over 0.5 s";
    EXPECT_EQ(log_.count(LogLevel::Error) + log_.count(LogLevel::Warning), 0);
}

TEST_F(TriggerVolumes, CheckBulletHitLogsItselfAndEachEnemyRobotThatEnters) {
    volume("Check").add_component<CheckBulletHit>();
    steps(1);
    // Compares whole lines, so the space at the end of the hit message is part of the match.
    const auto count = [&](const std::string& text) {
        int n = 0;
        for (const LogLine& l : log_.lines())
            if (l.text == text) ++n;
        return n;
    };
    EXPECT_EQ(count("CheckBulletHit Active"), 1);
    enter(mover("Untagged"));
    EXPECT_EQ(count("Bullet Hit RoboEnemy In CheckBulletHit "), 0);
    enter(mover("RoboEnemy"));
    EXPECT_EQ(count("Bullet Hit RoboEnemy In CheckBulletHit "), 1);
    // One line for the start and one for the RoboEnemy make two; the untagged ball must add none.
    EXPECT_EQ(log_.lines().size(), 2u) << "nothing else";
}

}  // namespace
