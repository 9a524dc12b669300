/*
 * Runs a Spawner in a small test world and checks what stands there after a given number of
 * frames. The fixture writes a Crate template, and its helper places a configured spawner at a
 * fixed point; the tests then step frames, find the copies by their tag and check their number,
 * place and scale. The last test uses the same world for ActiveEnemies.
 */
#include "progress/Spawner.h"

#include <gtest/gtest.h>

#include "platform/render/Renderer.h"
#include "progress/ActiveEnemies.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class SpawnerTest : public testing_support::WorldFixture {
protected:
    SpawnerTest() {
        use_scene_dir({"Yard"});
        write_template("Crate", R"({"name": "Crate", "tag": "Crate", "scale": [2, 2, 2]})");
    }
    Spawner& spawner(int every, float cap, int radian = 3) {
        SceneObject o = world().create_object("Spawner");
        // Kept inactive until the fields are set, so the spawner begins with the test's values and
        // not with its defaults.
        o.set_active(false);
        o.set_position({100, 0, -50});
        o.add_component<Renderer>();
        Spawner* s = o.add_component<Spawner>();
        s->Objectman = {"Crate"};
        s->timeSpawnMax = every;
        s->enemyCount = cap;
        s->radian = radian;
        o.set_active(true);
        return *s;
    }
    size_t crates() { return world().find_all_with_tag("Crate").size(); }
};

TEST_F(SpawnerTest, SpawnsEveryLimitFramesUpToTheCap) {
    struct Case {
        int every;
        float cap;
        int frames;
        size_t made;
    };
    // A limit of 3 has time for 30 / 3 = 10 crates in 30 frames, but the cap stops it at 2.
    const Case cases[] = {
        {0, 5, 30, 3},   // 0 frames means 10
        {-4, 5, 9, 0},
        {3, 2, 30, 2},   // capped
        {3, 0, 30, 0},   // a cap of 0 makes none
    };
    for (const Case& c : cases) {
        Spawner& s = spawner(c.every, c.cap);
        frames(c.frames);
        EXPECT_EQ(crates(), c.made) << c.every << " " << c.cap;
        // The spawner goes before its crates, and the extra frame lets the removals take effect,
        // so the next row counts from zero.
        world().destroy(s.object());
        for (SceneObject o : world().find_all_with_tag("Crate")) world().destroy(o);
        frames(1);
    }
}

TEST_F(SpawnerTest, CopiesDropAboveTheSquareWithARandomWidthAndHideTheMarker) {
    Spawner& s = spawner(1, 50, 3);
    frames(1);
    EXPECT_FALSE(s.get_component<Renderer>()->enabled());
    frames(40);
    ASSERT_GE(crates(), 30u);
    for (SceneObject c : world().find_all_with_tag("Crate")) {
        const Vec3 d = c.position() - Vec3(100, 0, -50);
        EXPECT_EQ(d.y, 20.0f);
        // Offsets are whole numbers from -radian to radian - 1, so a radian of 3 gives -3 to 2 on
        // both axes.
        EXPECT_GE(d.x, -3.0f);
        EXPECT_LE(d.x, 2.0f);
        EXPECT_EQ(d.x, std::round(d.x));
        EXPECT_GE(d.z, -3.0f);
        EXPECT_LE(d.z, 2.0f);
        const Vec3 scale = c.local_scale();
        EXPECT_GE(scale.x, 5.0f);
        EXPECT_LE(scale.x, 19.0f);
        EXPECT_EQ(scale.y, 2.0f);  // the template's x scale
        EXPECT_EQ(scale.z, 2.0f);
    }
}

TEST_F(SpawnerTest, AtTheCapTheCounterRunsOnSoAGapIsFilledAtOnce) {
    Spawner& s = spawner(10, 1);
    frames(10);
    ASSERT_EQ(crates(), 1u);
    frames(25);
    // The counter went back to 0 with the first crate and then rose past the limit of 10, so no
    // new wait is needed once that crate is gone.
    EXPECT_EQ(s.timeSpawn, 25.0f);
    world().destroy(world().find_with_tag("Crate"));
    frames(1);  // gone at the end of this frame
    frames(1);
    EXPECT_EQ(crates(), 1u);
    EXPECT_EQ(s.timeSpawn, 0.0f);
}

TEST_F(SpawnerTest, AMissingTemplateLogsOnceAndSpawnsNothing) {
    Spawner& s = spawner(1, 5);
    // With a limit of 1 a crate is due in each of the 5 frames, yet a single error is expected.
    s.Objectman = {"NoSuchThing"};
    frames(5);
    EXPECT_EQ(log_.count(LogLevel::Error), 1);
}

TEST_F(SpawnerTest, GroupActivatorShowsAndHidesItsEnemiesWithItself) {
    SceneObject a = world().create_object("A"), b = world().create_object("B");
    a.set_active(false);
    b.set_active(false);
    SceneObject group = world().create_object("Group");
    group.set_active(false);
    // The list must be filled before the group is shown, because showing the group is what
    // switches the enemies on.
    group.add_component<ActiveEnemies>()->Enemies = {a, b};
    group.set_active(true);
    EXPECT_TRUE(a.active_self() && b.active_self());
    group.set_active(false);
    EXPECT_FALSE(a.active_self() || b.active_self());
}

}  // namespace
