#pragma once
// The pedals on screen now: each VehiclePedal joins while it is shown and enabled and leaves when
// hidden, so a car asks one short list instead of walking the scene every physics step.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Service.h"

namespace platform {

class VehiclePedal;

/// What the pedals say to one car in this instant.
struct PedalState {
    bool gas = false;
    bool brake = false;
    bool left = false;
    bool right = false;

    /// True when any pedal is down.
    bool any() const { return gas || brake || left || right; }
};

class VehiclePedals : public Service {
public:
    /// The world's pedal list (world.service<VehiclePedals>()): empty until a pedal is shown.
    explicit VehiclePedals(World& world) : Service(world) {}

    /// The pressed pedals meant for `car` (theirs, or those that name no car).
    PedalState state_for(SceneObject car) const;
    /// Pedals on screen (tests, diagnostics).
    size_t count() const;

    // Engine (VehiclePedal): join while shown, leave when hidden.
    /// Puts the pedal last in the list, once (adding again moves it to the end).
    void add(VehiclePedal* pedal);
    /// Takes the pedal (and any destroyed one) out; a pedal not in the list is ignored.
    void remove(VehiclePedal* pedal);

private:
    std::vector<Handle<VehiclePedal>> pedals_;
};

}  // namespace platform
