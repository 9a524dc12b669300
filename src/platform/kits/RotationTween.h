#pragma once
// The tween kit's rotation tween: turns its object's local rotation from `from` to `to` (Euler
// degrees) over `duration` seconds of game time once play() is called, then back again when
// `ping_pong` is set (the wing flap of the flying car), or holds at `to`. Disabling the
// component holds the object where it is.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <typename T>
class Type;

class RotationTween : public Behaviour {
public:
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    float duration = 1.0f;  // seconds one way
    bool ping_pong = true;
    bool play_on_start = false;

    /// Starts again from `from`.
    void play();
    /// From play() until the turn is done (never ends with ping_pong).
    bool playing() const { return playing_; }

    void on_start() override;
    void on_update() override;

    static void describe(Type<RotationTween>& t);

private:
    void apply();
    bool playing_ = false;
    float elapsed_s_ = 0.0f;
};

}  // namespace platform
