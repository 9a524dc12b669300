/*
 * Turns an "OnDead" message into a virtual OnDead call, so derived handlers get the killer without
 * unpacking the Value.
 */
#include "player/FlightOnDead.h"

using namespace platform;

void FlightOnDead::describe(Type<FlightOnDead>& t) {
    t.op("OnDead", &FlightOnDead::on_dead_message);
}

void FlightOnDead::OnDead(SceneObject) {}

void FlightOnDead::on_dead_message(const Value& value) {
    const SceneObject* killer = value.get_if<SceneObject>();
    OnDead(killer ? *killer : SceneObject());
}

MS_REGISTER_TYPE(FlightOnDead);
