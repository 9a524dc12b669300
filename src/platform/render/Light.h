#pragma once
// Light: the scene's directional light, shining along its object's forward (+Z). The first
// enabled light on an active object lights the view; `ambient` is the light every surface gets
// besides it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <typename T>
class Type;

class Light : public Behaviour {
public:
    Vec4 color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;
    float ambient = 0.35f;

    /// The direction the light travels, in world space (unit length).
    Vec3 direction() const;

    void on_enable() override;
    void on_disable() override;

    static void describe(Type<Light>& t);
};

}  // namespace platform
