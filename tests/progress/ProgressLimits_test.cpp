// Stored and counted values never overflow, whatever the settings file held: each one is walked
// to its type's limit by the game's own operations and stays there.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "support/LevelFixture.h"
#include "enemies/DamageManager.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/store/SettingsStore.h"
#include "player/HeroWeapon.h"
#include "progress/GameManager.h"

using namespace platform;

namespace {

class Limits : public LevelFixture {
public:
    // The cases' steps advance the level themselves.
    using LevelFixture::frames;
    using LevelFixture::seconds;
    using LevelFixture::world;
};

struct Edge {
    const char* what;
    int mode = 2;
    std::function<void()> before_start;  // writes the edge value into the store
    // One operation of the game, run twice; the level controller is fetched anew each time, as
    // next and skip reload the scene.
    std::function<void(Limits&, MyGameManager&)> step;
    std::function<int()> value;
    int limit;
};

TEST_F(Limits, EveryCountedValueStopsAtItsLimit) {
    auto store = [] { return &SettingsStore::current(); };
    auto set_key = [store](const char* key, int v) {
        return [store, key, v] {
            store()->set_int(key, v);
            store()->save();
            Preferences::DropInstance();  // the record loads what the store holds
        };
    };
    auto prefs = [] { return &Preferences::Instance(); };
    const std::vector<Edge> cases = {
        {"coins paid by a win", 2, set_key("coins", INT_MAX - 100),
         [](Limits& t, MyGameManager& gm) {
             Preferences::Instance().Score(gm.ActualTarget);
             t.frames(1);
             t.seconds(6.1f);
         },
         [prefs] { return prefs()->Coins(); }, INT_MAX},
        {"coins paid at free roam's time up", 1, set_key("coins", INT_MAX - 10),
         [](Limits& t, MyGameManager& gm) {
             gm.myTime = 0.001f;
             t.frames(1);
             MyGameManager::GameEnd = false;  // a second time up in the same level
         },
         [prefs] { return prefs()->Coins(); }, INT_MAX},
        {"score from enemy points", 2, {},
         [prefs](Limits&, MyGameManager& gm) {
             if (prefs()->Score() == 0) prefs()->Score(INT_MAX - 100);
             gm.LevelPoint(250);
         },
         [prefs] { return prefs()->Score(); }, INT_MAX},
        {"score taken away", 2, {},
         [prefs](Limits&, MyGameManager& gm) {
             if (prefs()->Score() == 0) prefs()->Score(INT_MIN + 100);
             gm.LevelPoint(-250);
         },
         [prefs] { return prefs()->Score(); }, INT_MIN},
        {"level raised by next", 2, {},
         [prefs](Limits& t, MyGameManager& gm) {
             prefs()->RateUs(1);
             if (prefs()->Level() < INT_MAX - 1) prefs()->Level(INT_MAX - 1);
             gm.btn_Next();
             t.frames(1);
         },
         [prefs] { return prefs()->Level(); }, INT_MAX},
        {"level raised by a watched skip video", 2, {},
         [prefs](Limits& t, MyGameManager& gm) {
             if (prefs()->Level() < INT_MAX) prefs()->Level(INT_MAX);
             gm.SuccessSkipVideo();
             t.frames(1);
         },
         [prefs] { return prefs()->Level(); }, INT_MAX},
        {"health lowered by hits on the robot", 2, {},
         [](Limits&, MyGameManager&) {
             ThirdPersonCharacter::damage_sink(1e30f);  // beyond an int: taken as the most
         },
         [] { return MyGameManager::PlayerHealth; }, INT_MIN},
        {"health lowered by the damage receiver", 2, {},
         [](Limits& t, MyGameManager&) {
             SceneObject o = t.world().create_object("Player");
             o.set_tag("Player");
             auto* d = o.add_component<DamageManager>();
             d->HP = 1000;
             d->MyParent = o;
             d->ApplyDamage({std::numeric_limits<float>::infinity(), {}});
         },
         [] { return MyGameManager::PlayerHealth; }, INT_MIN},
    };
    for (const Edge& c : cases) {
        if (c.before_start) c.before_start();
        start_level(c.mode, 1, 1);
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(MyGameManager::Instance) << c.what;
            c.step(*this, *MyGameManager::Instance);
            if (i == 0) {
                EXPECT_NE(c.value(), c.limit == INT_MAX ? INT_MIN : INT_MAX) << c.what;
            }
        }
        EXPECT_EQ(c.value(), c.limit) << c.what;
        // What the record holds is what the store holds: the limit reached the file too.
        Preferences::DropInstance();
        EXPECT_EQ(c.value(), c.limit) << c.what << " after a reload";
    }
}

TEST_F(Limits, AStoreHoldingTheExtremesStillStartsALevel) {
    for (int v : {INT_MIN, INT_MAX}) {
        for (const char* key : {"level", "itemselected", "gameMode", "score", "coins"})
            SettingsStore::current().set_int(key, v);
        SettingsStore::current().save();
        Preferences::DropInstance();
        ASSERT_TRUE(scene_manager().load_now("GamePlay")) << v;
        frames(3);
        ASSERT_TRUE(MyGameManager::Instance) << v;
    }
}

TEST(KillCount, ScoreAndKillsOfTheAirCombatKeeperStopAtTheLimit) {
    GameManager gm;
    gm.Score = INT_MAX - 5;
    gm.Killed = INT_MAX - 1;
    for (int i = 0; i < 3; ++i) gm.AddScore(100);
    EXPECT_EQ(gm.Score, INT_MAX);
    EXPECT_EQ(gm.Killed, INT_MAX);
}

TEST(TimeText, AClockBeyondEveryWholeNumberStillReads) {
    const float big = std::numeric_limits<float>::max();
    EXPECT_EQ(MyGameManager::FormatTime(big).substr(0, 19), "9223372036854775807");
    EXPECT_EQ(MyGameManager::FormatTime(-big).substr(0, 20), "-9223372036854775807");
    EXPECT_EQ(MyGameManager::FormatTime(std::nanf("")), "00:00");
}

}  // namespace

// The missile stocks only ever go down by one per launch and stop at empty: a stock that holds
// anything (a scenario may set it) never wraps round to a full magazine.
TEST_F(Limits, MissileStocksStopAtEmptyWhateverTheyHeld) {
    start_level(2, 1, 1);
    SceneObject form = world().create_object("MissileForm");
    SceneObject gun = world().create_object("Launcher", form);
    auto* launcher = gun.add_component<WeaponLauncher>();
    auto* hero = form.add_component<HeroWeapon>();
    hero->WeaponLists = {Handle<WeaponLauncher>(launcher)};
    frames(1);
    struct Stock {
        const char* what;
        int* value;
        void (HeroWeapon::*launch)();
    };
    const Stock stocks[] = {{"robot", &HeroWeapon::racket_val, &HeroWeapon::LaunchRocket},
                            {"bull", &HeroWeapon::bull_rocket_val, &HeroWeapon::LaunchBullRocket},
                            {"formula", &HeroWeapon::formula_rocket_val,
                             &HeroWeapon::LaunchFormulaRocket}};
    const std::pair<int, int> edges[] = {
        {INT_MIN, INT_MIN}, {-1, -1}, {0, 0}, {1, 0}, {2, 1}, {INT_MAX, INT_MAX - 1}};
    for (const Stock& s : stocks)
        for (const auto& [held, after] : edges) {
            *s.value = held;
            (hero->*s.launch)();
            EXPECT_EQ(*s.value, after) << s.what << " holding " << held;
        }
}
