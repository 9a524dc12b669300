#pragma once
// The flying car's wing flames: shown and hidden together, at once or after a delay.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class ParticilController : public platform::Behaviour {
public:
    platform::SceneObject fireparticleLeft;
    platform::SceneObject fireparticlRight;

    void ActiveObject();
    void UnActiveObject();
    void ActiveAfter(float time);
    void UnActiveAfter(float time);

    static void describe(platform::Type<ParticilController>& t);

private:
    void show(bool on);
};
