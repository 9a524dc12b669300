/*
 * Opens a loot box on request and schedules its removal; the animator and the first child are both
 * optional, and a box without them is still destroyed after the delay.
 */
#include "menus/LootBoxEffect.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

using namespace platform;

void LootBoxEffect::describe(Type<LootBoxEffect>& t) {
    t.op("StratLootBoxEffect", &LootBoxEffect::StratLootBoxEffect);
}

void LootBoxEffect::StratLootBoxEffect() {
    if (auto* anim = object().get_component<Animator>()) anim->set_bool("Open", true);
    if (object().child_count() > 0) object().child(0).set_active(true);
    world().destroy(object(), kLifetime_s);
}

MS_REGISTER_TYPE(LootBoxEffect);
