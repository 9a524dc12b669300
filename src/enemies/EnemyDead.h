#pragma once
// Awards the air-combat score keeper when an enemy dies at the player's hand (the killer carries
// a PlayerManager). The health component says "OnDead" more than once per death; the award is
// paid once per life.
#include "platform/core/TypeRegistry.h"
#include "player/FlightOnDead.h"

class EnemyDead : public FlightOnDead {
public:
    int ScoreAdd = 250;

    void on_enable() override;
    /// Killer none: the last attacker recorded by the DamageManager on this object.
    void OnDead(platform::SceneObject killer) override;

    static void describe(platform::Type<EnemyDead>& t);

private:
    bool awarded_ = false;  // this life's award is paid
};
