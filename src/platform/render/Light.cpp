/*
 * Exposes the light's fields to the type registry and keeps the light listed with the Render
 * service between enabling and disabling, which is where drawing finds it.
 */
#include "platform/render/Light.h"

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace platform {

MS_REGISTER_TYPE(Light);

void Light::describe(Type<Light>& t) {
    t.field("color", &Light::color).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
}

Vec3 Light::direction() const { return glm::normalize(object().forward()); }

void Light::on_enable() { world().service<Render>().add(this); }
void Light::on_disable() { world().service<Render>().remove(this); }

}  // namespace platform
