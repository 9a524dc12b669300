/*
 * Checks that a respawner brings back its hidden children one at a time, in list order, three
 * seconds after a request. The request is the static flag ActiveSelf::help, shared by all
 * respawners: pickups made in the same step merge into one, and the first respawner to run uses it
 * up.
 */
#include "progress/ActiveSelf.h"

#include <gtest/gtest.h>

#include "PickupBench.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

constexpr float kDt = 0.02f;

class Respawner : public testing_support::WorldFixture {};

TEST_F(Respawner, ThreeHiddenAtOnceGiveOneBackAfterThreeSecondsTheNextAfterAFurtherPickup) {
    PickupBench<EffectScript1> b(world(), {0, 1, 0}, 0);
    b.show();
    // Three coins on one spot: all three are taken in one step.
    const Vec3 spot{10, 1, 0};
    std::vector<SceneObject> coins = {b.pickup("coin", spot), b.pickup("coin", spot),
                                      b.pickup("coin", spot)};
    SceneObject respawner = world().create_object("Respawner");
    respawner.add_component<ActiveSelf>()->childs = coins;
    frames(1, kDt);
    b.go_to(spot);
    frames(2, kDt);
    for (SceneObject c : coins) ASSERT_FALSE(c.active_self());
    b.go_to({0, 1, 0});
    // The waits of 2.9 s and 0.2 s bracket the three-second delay. Only the first coin returns,
    // because three pickups in one step leave just one request.
    seconds(2.9f, kDt);
    EXPECT_FALSE(coins[0].active_self());
    seconds(0.2f, kDt);
    EXPECT_TRUE(coins[0].active_self());
    EXPECT_FALSE(coins[1].active_self());
    EXPECT_FALSE(coins[2].active_self());
    seconds(5.0f, kDt);
    EXPECT_FALSE(coins[1].active_self());  // no request, no return

    // This coin isn't in the respawner's list; taking it merely raises the request that releases
    // the second coin.
    SceneObject other = b.pickup("coin", {-10, 1, 0});
    b.go_to(other.position());
    frames(2, kDt);
    seconds(3.1f, kDt);
    EXPECT_TRUE(coins[1].active_self());
    EXPECT_FALSE(coins[2].active_self());
    EXPECT_FALSE(other.active_self());  // not one of this respawner's
}

TEST_F(Respawner, TheFirstRespawnerToRunTakesTheRequest) {
    SceneObject a = world().create_object("A"), b = world().create_object("B");
    a.set_active(false);
    b.set_active(false);
    SceneObject first = world().create_object("First");
    first.add_component<ActiveSelf>()->childs = {a};
    SceneObject second = world().create_object("Second");
    second.add_component<ActiveSelf>()->childs = {b};
    frames(1, kDt);
    // Raises the request directly, without a pickup. Both respawners have a hidden child, so only
    // their running order decides who serves it.
    ActiveSelf::help = true;
    seconds(3.1f, kDt);
    EXPECT_TRUE(a.active_self());
    EXPECT_FALSE(b.active_self());
}

}  // namespace
