/*
 * Acts purely through the enable and disable callbacks, so a change made to the followed object in
 * between stays until the next one.
 */
#pragma once
// Shows and hides `FollowTargetObject` with its own object.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class ActiveFollowObject : public platform::Behaviour {
public:
    platform::SceneObject FollowTargetObject;

    void on_enable() override { FollowTargetObject.set_active(true); }
    void on_disable() override { FollowTargetObject.set_active(false); }

    static void describe(platform::Type<ActiveFollowObject>& t);
};
