#pragma once
// Makes its navigation agent follow `target` once it is `followDistance` or more away; closer
// than that the agent keeps its last destination (it is not stopped).
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshAgent.h"

class MakeDistance : public platform::Behaviour {
public:
    platform::SceneObject target;
    float followDistance = 0.0f;  // units
    float distance = 0.0f;        // last measured, units
    platform::Handle<platform::NavMeshAgent> agent;

    void on_start() override;
    void on_update() override;

    static void describe(platform::Type<MakeDistance>& t);
};
