#pragma once
// The dog form: the ground-creature walk, rising and sinking on I / M, and the underwater
// overlay with bubbles while in water. Its animation never switches to running.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/CharacterController.h"

class DogControler : public platform::Behaviour {
public:
    float runSpeed = 10.0f;     // units per second at full stick
    float rotateSpeed = 120.0f; // degrees per second at full stick
    platform::Handle<platform::CharacterController> controller;  // taken on the first frame
    float hori = 0.0f;
    float vert = 0.0f;
    platform::SceneObject waterLayer1;  // found on the first frame
    platform::SceneObject bubleparticle;

    void on_start() override;
    void on_update() override;
    void on_trigger_stay(const platform::Contact& contact) override;
    void on_trigger_exit(const platform::Contact& contact) override;

    static void describe(platform::Type<DogControler>& t);
};
