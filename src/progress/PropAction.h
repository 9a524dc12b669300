#pragma once
// Knocks street props about: a prop (tag "Prop") it touches, other than the last one, is removed
// 10 s later; the first such prop also gets a physics body, so it flies off.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"

class PropAction : public platform::Behaviour {
public:
    platform::Handle<platform::Rigidbody> rb;
    std::string _name;

    void on_collision_enter(const platform::Contact& c) override { touched(c); }
    void on_trigger_enter(const platform::Contact& c) override { touched(c); }

    static void describe(platform::Type<PropAction>& t);

private:
    void touched(const platform::Contact& c);
};
