#pragma once
// Marker behaviours placed on player forms so that code can find them: the gorilla form and the
// flying forms. A flying form also shows the level's ceiling warning while it touches the top.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class gorilla : public platform::Behaviour {
public:
    static void describe(platform::Type<gorilla>&) {}
};

class FlyingPlayer : public platform::Behaviour {
public:
    void on_trigger_enter(const platform::Contact& contact) override { touch(contact, true); }
    void on_trigger_stay(const platform::Contact& contact) override { touch(contact, true); }
    void on_trigger_exit(const platform::Contact& contact) override { touch(contact, false); }
    void on_collision_enter(const platform::Contact& contact) override { touch(contact, true); }
    void on_collision_stay(const platform::Contact& contact) override { touch(contact, true); }
    void on_collision_exit(const platform::Contact& contact) override { touch(contact, false); }

    static void describe(platform::Type<FlyingPlayer>&) {}

private:
    /// Shows or hides the level controller's UpperLimit while the contact is the ceiling "top".
    static void touch(const platform::Contact& contact, bool on);
};
