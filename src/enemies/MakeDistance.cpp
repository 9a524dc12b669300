/*
 * Remeasures the straight-line gap to the target each frame and renews the agent's destination
 * while it is too wide, so a moving target is tracked.
 */
#include "enemies/MakeDistance.h"

#include <glm/geometric.hpp>

using namespace platform;

void MakeDistance::describe(Type<MakeDistance>& t) {
    t.field("target", &MakeDistance::target)
        .field("followDistance", &MakeDistance::followDistance)
        .field("distance", &MakeDistance::distance);
}

void MakeDistance::on_start() { agent = object().get_component<NavMeshAgent>(); }

void MakeDistance::on_update() {
    // Without a target, distance keeps its last value.
    if (!target) return;
    distance = glm::distance(object().position(), target.position());
    if (distance >= followDistance && agent) agent->set_destination(target.position());
}

MS_REGISTER_TYPE(MakeDistance);
