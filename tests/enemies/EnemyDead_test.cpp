#include <gtest/gtest.h>

#include "support/EnemyArena.h"
#include "enemies/EnemyDead.h"
#include "progress/GameManager.h"
#include "progress/PlayerManager.h"

using namespace platform;
using enemies_test::EnemyArena;

namespace {

class EnemyDeath : public EnemyArena {
protected:
    GameManager* keeper() {
        auto* g = world().create_object("GameManager").add_component<GameManager>();
        g->Score = 9;
        g->Killed = 3;
        steps(1);
        EXPECT_EQ(g->Score, 0) << "its first frame starts the count";
        EXPECT_EQ(g->Killed, 0);
        return g;
    }
    /// An enemy craft that dies at its first hit of 60.
    SceneObject drone() {
        SceneObject o = world().create_object("Drone");
        o.set_tag("RoboEnemy");
        auto* d = o.add_component<DamageManager>();
        d->HP = 50;
        d->isenemyhelth = true;
        o.add_component<EnemyDead>();
        return o;
    }
};

TEST_F(EnemyDeath, OnlyAKillAtThePlayersHandScoresAndOnlyOnce) {
    GameManager* game = keeper();
    SceneObject player = world().create_object("Plane");
    player.add_component<PlayerManager>();
    SceneObject ally = world().create_object("EnemyPlane");
    struct Case {
        const char* what;
        SceneObject killer;
        int score_after;  // the count goes on from case to case
    };
    const Case cases[] = {{"the player's craft", player, 250},
                          {"another enemy", ally, 250},
                          {"nobody", SceneObject(), 250}};
    for (const Case& c : cases) {
        // The health component says "OnDead" twice: with the damage, then with nothing.
        drone().get_component<DamageManager>()->ApplyDamage({60.0f, c.killer});
        steps(1);
        EXPECT_EQ(game->Score, c.score_after) << c.what;
        EXPECT_EQ(game->Killed, 1) << c.what;
    }
    // The killer may also come as the message's value.
    SceneObject plain = world().create_object("Balloon");
    plain.add_component<EnemyDead>()->ScoreAdd = 40;
    plain.send_message("OnDead", Value(7));
    EXPECT_EQ(game->Score, 250);
    plain.send_message("OnDead", Value(player));
    EXPECT_EQ(game->Score, 290);
    EXPECT_EQ(game->Killed, 2);
    EXPECT_EQ(log_.count(LogLevel::Error), 0) << "every kind of value is taken";
}

TEST_F(EnemyDeath, APooledEnemyScoresAgainInItsNextLife) {
    // The mark is in the template: the health component looks for it when it is created, before
    // the pool would add one to a copy it makes.
    write_template("Drone", R"({"name": "Drone", "tag": "RoboEnemy", "components": [
        {"type": "PooledObject"},
        {"type": "DamageManager", "fields": {"HP": 50, "isenemyhelth": true}},
        {"type": "EnemyDead", "fields": {"ScoreAdd": 100}}]})");
    GameManager* game = keeper();
    SceneObject player = world().create_object("Plane");
    player.add_component<PlayerManager>();
    SceneObject first;
    for (int life = 1; life <= 2; ++life) {
        SceneObject d = pool().spawn("Drone", Vec3(0.0f), quat_identity());
        if (life == 1) first = d;
        ASSERT_EQ(d, first) << "the same copy, back from the pool";
        d.get_component<DamageManager>()->HP = 50;  // what the spawner of a new life does
        d.get_component<DamageManager>()->ApplyDamage({60.0f, player});
        steps(1);
        EXPECT_FALSE(d.active_self()) << "back in the pool";
        EXPECT_EQ(game->Score, 100 * life);
        EXPECT_EQ(game->Killed, life);
    }
}

}  // namespace
