#include "enemies/EnemyDead.h"

#include "enemies/DamageManager.h"
#include "platform/core/World.h"
#include "progress/GameManager.h"
#include "progress/PlayerManager.h"

using namespace platform;

void EnemyDead::describe(Type<EnemyDead>& t) {
    t.inherit<FlightOnDead>().field("ScoreAdd", &EnemyDead::ScoreAdd);
}

void EnemyDead::on_enable() {
    awarded_ = false;
}  // a pooled enemy starts a new life

void EnemyDead::OnDead(SceneObject killer) {
    // The health component's messages carry the damage amount or nothing; who fired is its
    // last attacker.
    if (!killer)
        if (const auto* health = get_component<DamageManager>()) killer = health->LatestHit;
    if (!awarded_ && killer && killer.get_component<PlayerManager>()) {
        if (GameManager* game = world().find_first<GameManager>()) {
            awarded_ = true;
            game->AddScore(ScoreAdd);
        }
    }
    FlightOnDead::OnDead(killer);
}

MS_REGISTER_TYPE(EnemyDead);
