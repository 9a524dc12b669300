#pragma once
// A critter that chases a target over the ground: random size, pace and gait, kept on the
// ground, and it sends the target flying when it bumps into it.
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshAgent.h"

class BunnyMove : public platform::Behaviour {
public:
    platform::SceneObject target;
    platform::Handle<platform::NavMeshAgent> agent;  // taken on the first frame
    platform::Handle<platform::Animator> animator;   // taken on the first frame
    float speedChangeDelta = 0.0f;                   // seconds until the next change of pace

    void on_start() override;
    void on_update() override;
    void on_fixed_update() override;
    void on_collision_enter(const platform::Contact& contact) override;

    static void describe(platform::Type<BunnyMove>& t);

private:
    void change_speed();
};
