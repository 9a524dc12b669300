#pragma once
// The blasts' wreck: a copy of a template standing where the blasted car stood, removed after a
// while.
#include "platform/core/TemplateName.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace blast {

/// Places a copy of `wreck` at `car`'s position and rotation and destroys it after life_s;
/// none (and nothing placed) without a template or when the copy fails.
inline platform::SceneObject place_wreck(const platform::TemplateName& wreck,
                                         platform::SceneObject car, float life_s) {
    if (wreck.empty() || !car) return {};
    platform::SceneObject copy = platform::spawn(wreck.name, car.position(), car.rotation());
    if (copy) copy.world()->destroy(copy, life_s);
    return copy;
}

}  // namespace blast
