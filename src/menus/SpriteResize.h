#pragma once
// Stretches a backdrop sprite over the main camera's whole orthographic view (a little wider, so
// no seam shows at the sides), once, on its first frame.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class SpriteResize : public platform::Behaviour {
public:
    static constexpr float kExtraWidth = 0.02f;

    void on_start() override;
    static void describe(platform::Type<SpriteResize>&) {}
};
