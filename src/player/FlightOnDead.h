#pragma once
// The death handler of flying enemies: a base whose OnDead(killer) does nothing; behaviours
// that react to an enemy's death (EnemyDead) extend it.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Value.h"

// "OnDead" arrives with the damage amount (an int), with the killer (an object) or with no value
// at all. An operation argument of type Value takes whichever came, so the receiver decides what
// it means instead of the message being refused as the wrong kind.
namespace platform::detail {
template <>
inline bool value_to_arg<Value>(const Value& in, Value& out) {
    out = in;
    return true;
}
}  // namespace platform::detail

class FlightOnDead : public platform::Behaviour {
public:
    /// Called when the enemy dies; killer is the object that dealt the last hit, or none.
    virtual void OnDead(platform::SceneObject killer);

    /// Receiver of the "OnDead" message: an object value is the killer, anything else is none.
    void on_dead_message(const platform::Value& value);

    static void describe(platform::Type<FlightOnDead>& t);
};
