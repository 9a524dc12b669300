#pragma once
// A loot box of the menus: opens (animator "Open"), shows what is inside and is gone 2.5 s later.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class LootBoxEffect : public platform::Behaviour {
public:
    static constexpr float kLifetime_s = 2.5f;

    void StratLootBoxEffect();
    static void describe(platform::Type<LootBoxEffect>& t);
};
