#pragma once
// The flying car: yaw and pitch from the stick, banking into turns, levelling off gently when
// the stick is let go, thrust along the nose from the throttle slider, a drag brake on
// LeftShift, and a landing mode that looks for the ground below. It takes off with the nose
// held up for the first 2 s, wings spreading.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
class Slider;
}

class CarController : public platform::Behaviour {
public:
    /// The last flying car that started.
    static inline platform::Handle<CarController> Instance;

    platform::Handle<platform::Rigidbody> rig;  // taken on the first frame
    float power = 500.0f;      // thrust per unit of throttle
    float xRotSpeed = 50.0f;   // yaw, degrees per second at full stick
    float yRotSpeed = 50.0f;   // pitch, degrees per second at full stick
    float hAxis = 0.0f;
    float vAxis = 0.0f;
    float gasThrottle = 0.0f;  // 0..1, the slider's value of this frame
    platform::Handle<platform::Slider> slider;
    bool isEndFly = false;     // landing: look for the ground below
    platform::SceneObject flyWings;
    bool StartForce = false;   // take-off: the nose is held up
    platform::RaycastHit hit;  // the last ground probe that hit
    platform::LayerMask layer;

    void on_enable() override;
    void on_start() override;
    void on_disable() override;
    void on_update() override;
    void on_fixed_update() override;

    /// Freezes the car (kinematic body) for 0.5 s of game time; a new hit restarts the 0.5 s.
    void Rigbdy();
    /// Ends the take-off phase.
    void ChangeBool();
    /// Folds the wings: tweens off, "wingsOpen" off, the wing flames out; hides them 2 s later.
    void EndFly();
    void OffWings();
    /// Throttle from a slider of the scene.
    void GasPedal(platform::Handle<platform::Slider> from);

    static void describe(platform::Type<CarController>& t);

private:
    platform::Sequence Dragmin();
    void set_wing_tweens(bool on);
    bool frozen_ = false;  // Rigbdy made the body kinematic and Dragmin has not released it yet
};
