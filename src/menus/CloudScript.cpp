/*
 * Moves a cloud left at a random speed chosen once, then trades it for a new one at the left edge.
 */
#include "menus/CloudScript.h"

#include "menus/CloudBackdrop.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

void CloudScript::describe(Type<CloudScript>&) {}

void CloudScript::on_start() {
    velocityValue = world().random().range(-3.0f, 0.0f);
}

void CloudScript::on_fixed_update() {
    if (auto* body = object().get_component<Rigidbody>())
        body->set_velocity_2d(Vec2(velocityValue, 0.0f));
    if (object().local_position().x > kLeftEdge) return;
    SceneObject env = world().find("Env");
    // Without an "Env" object or a backdrop on it, the cloud still goes but is not replaced.
    if (auto* backdrop = env ? env.get_component<CloudBackdrop>() : nullptr)
        backdrop->CreateCloud();
    world().destroy(object());
    set_enabled(false);  // gone at the end of the frame: no second request meanwhile
}

MS_REGISTER_TYPE(CloudScript);
