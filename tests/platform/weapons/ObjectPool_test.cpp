#include <gtest/gtest.h>

#include "WeaponsKit.h"
#include "platform/weapons/PooledObject.h"

using namespace platform;
using weapons_test::WeaponsFixture;

namespace {

using Pool = WeaponsFixture;

TEST_F(Pool, AfterWarmUpShotsReuseThePooledCopies) {
    WeaponLauncher* g = gun(Vec3(0.0f), [](WeaponLauncher& l) {
        l.FireInterval = 0.1f;
        l.InfinityAmmo = true;
    });
    auto fire_for = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            steps(1);
            g->Shoot();
        }
    };
    fire_for(150);  // 3 s: more than a shot's 2 s life, so the first ones have come back
    const int64_t misses = pool().misses();
    const size_t objects = world().object_count();
    const int64_t hits = pool().hits();
    // 2 s of life at 10 shots a second: 20 in flight, one more if a shot leaves in the frame
    // before the oldest lands.
    EXPECT_GE(misses, 20);
    EXPECT_LE(misses, 21);
    fire_for(150);
    EXPECT_EQ(pool().misses(), misses) << "no new copies";
    EXPECT_EQ(world().object_count(), objects);
    EXPECT_EQ(pool().hits() - hits, 15 * 2);
}

TEST_F(Pool, PrewarmedCopiesServeTheFirstShots) {
    EXPECT_EQ(pool().prewarm("Shot", 5), 5);
    EXPECT_EQ(pool().prewarm("Shot", 5), 0) << "already there";
    EXPECT_EQ(pool().waiting("Shot"), 5u);
    WeaponLauncher* g = gun(Vec3(0.0f), [](WeaponLauncher& l) { l.FireInterval = 0.0f; });
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(g->Shoot());
        steps(1);
    }
    EXPECT_EQ(pool().misses(), 5) << "only the prewarmed ones";
    EXPECT_EQ(pool().hits(), 5);
}

TEST_F(Pool, ReleaseSpawnAndDelayedReleaseKeepTheirPromises) {
    // An object the pool never made is destroyed instead.
    SceneObject plain = world().create_object("Plain");
    pool().release(plain);
    steps(1);
    EXPECT_FALSE(plain.valid());

    // Handed out at the asked pose under the asked parent; returned once however often asked.
    SceneObject holder = world().create_object("Holder");
    holder.set_position(Vec3(10.0f, 0.0f, 0.0f));
    SceneObject a = pool().spawn("Spark", Vec3(1.0f, 2.0f, 3.0f), quat_identity(), holder);
    ASSERT_TRUE(a.valid());
    EXPECT_EQ(a.parent(), holder);
    EXPECT_NEAR(glm::length(a.position() - Vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
    a.send_message("ReturnToPool");  // how a health component hands back its dead object
    pool().release(a);
    EXPECT_FALSE(a.active_self());
    EXPECT_EQ(pool().waiting("Spark"), 1u);
    SceneObject again = pool().spawn("Spark", Vec3(0.0f), quat_identity());
    EXPECT_EQ(again, a) << "the same copy, reused";
    EXPECT_FALSE(again.parent().valid()) << "at the root, as asked";
    EXPECT_EQ(pool().misses(), 1);

    // A delayed return of one use never takes back the next use of the same copy.
    pool().release_after(a, 0.1f);
    pool().release(a);
    SceneObject reused = pool().spawn("Spark", Vec3(0.0f), quat_identity());
    ASSERT_EQ(reused, a);
    steps(10);
    EXPECT_TRUE(a.active_self()) << "the old timer belonged to the earlier use";

    // A waiting copy that someone switched on is in use: not handed out twice.
    pool().release(a);
    a.set_active(true);
    SceneObject fresh = pool().spawn("Spark", Vec3(0.0f), quat_identity());
    EXPECT_NE(fresh, a);
    EXPECT_EQ(pool().misses(), 2);

    // Waiting copies destroyed with the scene are forgotten, not handed out.
    pool().release(fresh);
    world().destroy(fresh);
    steps(1);
    EXPECT_EQ(pool().waiting("Spark"), 0u);
    EXPECT_TRUE(pool().spawn("Spark", Vec3(0.0f), quat_identity()).valid());
    EXPECT_EQ(pool().misses(), 3);

    // A template that does not exist gives nothing and says so.
    EXPECT_FALSE(pool().spawn("NoSuchThing", Vec3(0.0f), quat_identity()).valid());
    EXPECT_TRUE(log_.contains(LogLevel::Error, "NoSuchThing"));
}

}  // namespace
