#pragma once
// The dragon form: the ground-creature walk with a running animation, and a flame breath on key
// F fed by an energy bar that drains 0.005 per frame of flame and refills as fast without.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Image.h"

class Race;
namespace platform {
class Animator;
class CharacterController;
class Rigidbody;
}  // namespace platform

class NewDragonController : public platform::Behaviour {
public:
    /// The last dragon that started.
    static inline platform::Handle<NewDragonController> Instance;

    float runSpeed = 10.0f;      // units per second; 10 from the second frame on
    float rotateSpeed = 120.0f;  // degrees per second at full stick
    platform::Handle<platform::CharacterController> controller;  // taken on the first frame
    platform::Handle<platform::Animator> anim;                   // taken on the first frame
    platform::Handle<platform::Rigidbody> ri;                    // taken on the first frame
    float hori = 0.0f;
    float vert = 0.0f;
    platform::SceneObject FireParticle;
    platform::Handle<platform::Image> firepower;  // its fill is the flame energy, 0..1
    platform::Handle<Race> FireHealthImage;       // the marker on that image

    static constexpr float kFlameStep = 0.005f;  // energy per frame, not per second

    void on_start() override;
    void on_update() override;

    static void describe(platform::Type<NewDragonController>& t);

private:
    void flame();
};
