#pragma once
// The flying car's controller. For now only what an enemy hit needs: Rigbdy() holds the car
// still for half a second.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"

class CarController : public platform::Behaviour {
public:
    /// The last flying car that started.
    static inline platform::Handle<CarController> Instance;

    platform::Handle<platform::Rigidbody> rig;  // taken on the first frame

    void on_start() override;
    void on_disable() override;
    /// Freezes the car (kinematic body) for 0.5 s of game time; a new hit restarts the 0.5 s.
    void Rigbdy();

    static void describe(platform::Type<CarController>& t);

private:
    platform::Sequence Dragmin();
    bool frozen_ = false;  // Rigbdy made the body kinematic and Dragmin has not released it yet
};
