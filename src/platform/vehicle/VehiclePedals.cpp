/*
 * Works out which controls are held for one car by scanning the handles of shown pedals and
 * merging the pressed ones into four flags. A handle that no longer resolves is skipped.
 */
#include "platform/vehicle/VehiclePedals.h"

#include <algorithm>

#include "platform/core/HandleList.h"
#include "platform/vehicle/VehiclePedal.h"

namespace platform {

PedalState VehiclePedals::state_for(SceneObject car) const {
    PedalState s;
    for (const Handle<VehiclePedal>& h : pedals_) {
        const VehiclePedal* p = h.get();
        if (!p || !p->is_pressed()) continue;
        // Without a valid vehicle a pedal counts for every car, otherwise just for the one it
        // names. Left and right held together set both flags; neither cancels the other here.
        if (p->vehicle.valid() && !(p->vehicle == car)) continue;
        switch (p->role) {
            case PedalRole::Gas:
                s.gas = true;
                break;
            case PedalRole::Brake:
                s.brake = true;
                break;
            case PedalRole::Left:
                s.left = true;
                break;
            case PedalRole::Right:
                s.right = true;
                break;
        }
    }
    return s;
}

size_t VehiclePedals::count() const {
    return static_cast<size_t>(
        std::count_if(pedals_.begin(), pedals_.end(), [](const auto& h) { return h.get(); }));
}

void VehiclePedals::add(VehiclePedal* pedal) { join_handle_list(pedals_, pedal); }

void VehiclePedals::remove(VehiclePedal* pedal) { leave_handle_list(pedals_, pedal); }

}  // namespace platform
