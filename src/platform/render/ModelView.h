#pragma once
// ModelView: names the model the window draws for its object in place of the object's Renderer
// shape. The model is `assets/models/<model>.glb`, placed at the object with `offset` and
// `scale` (object space). Its pose comes from the model's animation named `clip`, or, when
// `clip` is empty, from the animation named like the state playing on layer 0 of the nearest
// Animator on the object or an ancestor, sampled at that animator's normalised time (its first
// frame when there is no animator; the rest pose when the model has no such animation).
//
// Only data: headless runs never read the model. A missing or damaged model leaves the Renderer
// shape drawn, so an object that shows a model keeps a Renderer as its fallback.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <typename T>
class Type;

class ModelView : public Component {
public:
    std::string model;
    std::string clip;
    Vec3 offset{0.0f};
    Vec3 scale{1.0f};

    static void describe(Type<ModelView>& t);
};

}  // namespace platform
