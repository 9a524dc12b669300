#pragma once
// The death handler of flying enemies: a base whose OnDead(killer) does nothing; behaviours
// that react to an enemy's death (EnemyDead) extend it.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Value.h"

// "OnDead" arrives with the damage amount (an int), with the killer (an object) or with no value
// at all: the receiver takes a Value (an operation argument of that type takes whichever came).
class FlightOnDead : public platform::Behaviour {
public:
    /// Called when the enemy dies; killer is the object that dealt the last hit, or none.
    virtual void OnDead(platform::SceneObject killer);

    /// Receiver of the "OnDead" message: an object value is the killer, anything else is none.
    void on_dead_message(const platform::Value& value);

    static void describe(platform::Type<FlightOnDead>& t);
};
