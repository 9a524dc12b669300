#pragma once
// An on-screen driving control: gas, brake, left or right. While it is pressed (and shown) every
// car that reads pedals drives as if the matching axis were held (gas = "Vertical" +1, brake =
// "Vertical" -1, left / right = "Horizontal" -1 / +1). The front end, UI or a test presses and
// releases it; game code reads is_pressed() (the road-scroll decoration, a telemetry readout).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"

namespace platform {

template <typename T>
class Type;

enum class PedalRole { Gas = 0, Brake = 1, Left = 2, Right = 3 };

/// Scene files name the role: "Gas", "Brake", "Left" or "Right" (0..3 also read).
template <>
struct FieldCodec<PedalRole> {
    /// Reads a role name or its number; "" or what is wrong (out untouched then).
    static std::string load(const Json& j, PedalRole& out, LoadContext&);
    /// The role as its number (0..3), for set() and the inspector.
    static Value get(const PedalRole& v) { return Value(static_cast<int>(v)); }
    /// Takes a number 0..3; false (v untouched) for anything else.
    static bool set(PedalRole& v, const Value& in);
};

/// The role's name as scene files spell it.
const char* pedal_role_name(PedalRole role);

class VehiclePedal : public Behaviour {
public:
    // Scene-set fields.
    PedalRole role = PedalRole::Gas;
    /// The car this pedal drives; none drives every car that reads pedals.
    SceneObject vehicle;

    /// A finger went down on the pedal; ignored while the pedal is hidden or disabled.
    void press();
    /// The finger left the pedal.
    void release() { pressed_ = false; }
    /// Held down now (a hidden pedal is never pressed).
    bool is_pressed() const { return pressed_; }

    void on_enable() override;
    void on_disable() override;

    static void describe(Type<VehiclePedal>& t);

private:
    bool pressed_ = false;
};

}  // namespace platform
