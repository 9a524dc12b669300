/*
 * Converts pedal roles from and to names and numbers, and ties a pedal's pressed flag to its being
 * shown. A role from a scene file passes through load(), a generic value through set(), and both
 * refuse anything outside the enum. Enabling a pedal adds it to the world's VehiclePedals list and
 * disabling takes it out; that list is where held pedals are gathered per car.
 */
#include "platform/vehicle/VehiclePedal.h"

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/vehicle/VehiclePedals.h"

namespace platform {

namespace {
// Indexed by the enum's value, so the order must match PedalRole and kRoleCount the length: load()
// casts the index it finds, making "Left" at 2 PedalRole::Left.
constexpr const char* kRoleNames[] = {"Gas", "Brake", "Left", "Right"};
constexpr int kRoleCount = 4;
}  // namespace

const char* pedal_role_name(PedalRole role) {
    const int i = static_cast<int>(role);
    return i >= 0 && i < kRoleCount ? kRoleNames[i] : "?";
}

std::string FieldCodec<PedalRole>::load(const Json& j, PedalRole& out, LoadContext&) {
    if (j.is_string()) {
        for (int i = 0; i < kRoleCount; ++i)
            if (j.get<std::string>() == kRoleNames[i]) {
                out = static_cast<PedalRole>(i);
                return {};
            }
        return "unknown pedal role '" + j.get<std::string>() +
               "' (use \"Gas\", \"Brake\", \"Left\" or \"Right\")";
    }
    if (j.is_number_integer()) {
        // Range-checked as 64 bits before the cast, so 4294967296 is refused instead of wrapping
        // to 0.
        const int64_t v = j.get<int64_t>();
        if (v >= 0 && v < kRoleCount) {
            out = static_cast<PedalRole>(v);
            return {};
        }
        return "pedal role out of range (0 Gas, 1 Brake, 2 Left, 3 Right)";
    }
    return std::string("expected a pedal role (\"Gas\", \"Brake\", \"Left\" or \"Right\"), got ") +
           json_kind(j);
}

bool FieldCodec<PedalRole>::set(PedalRole& v, const Value& in) {
    const int* i = in.get_if<int>();
    if (!i || *i < 0 || *i >= kRoleCount) return false;
    v = static_cast<PedalRole>(*i);
    return true;
}

void VehiclePedal::describe(Type<VehiclePedal>& t) {
    t.field("role", &VehiclePedal::role)
        .field("vehicle", &VehiclePedal::vehicle)
        .op("press", &VehiclePedal::press)
        .op("release", &VehiclePedal::release);
}

void VehiclePedal::press() {
    if (!is_active_and_enabled()) return;  // a hidden pedal cannot be touched
    pressed_ = true;
}

void VehiclePedal::on_enable() {
    world().service<VehiclePedals>().add(this);
}

void VehiclePedal::on_disable() {
    // Hiding the driving canvas must not leave the car with its foot down.
    pressed_ = false;
    // The list may be absent here, hence the lookup with a null check.
    if (VehiclePedals* p = world().find_service<VehiclePedals>()) p->remove(this);
}

MS_REGISTER_TYPE(VehiclePedal);

}  // namespace platform
