#include "player/ExploreBody.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {
constexpr float kDelay_s = 0.01f;
}

void ExploreBody::describe(Type<ExploreBody>& t) {
    t.field("radius", &ExploreBody::radius)
        .field("power", &ExploreBody::power)
        .field("upforce", &ExploreBody::upforce)
        .op("addexplosion", &ExploreBody::addexplosion);
}

void ExploreBody::on_start() { invoke("addexplosion", kDelay_s); }

void ExploreBody::addexplosion() {
    const Vec3 centre = object().position();
    for (Collider* c : world().service<Physics>().overlap_sphere(centre, radius)) {
        // Only a body on the collider's own object: a collider on a child of a body is part of
        // that body but does not push it.
        if (auto* body = c->object().get_component<Rigidbody>())
            body->add_explosion_force(power, centre, radius, upforce, ForceMode::Impulse);
    }
}

MS_REGISTER_TYPE(ExploreBody);
