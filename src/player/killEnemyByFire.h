#pragma once
// A diagnostic contact logger: while a body touches it, it logs what touches it. It changes
// nothing in the game.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class killEnemyByFire : public platform::Behaviour {
public:
    void on_collision_stay(const platform::Contact& contact) override;

    static void describe(platform::Type<killEnemyByFire>& t);
};
