#pragma once
// An on-screen joystick of the touch layer. While it is attached and shown, its stick feeds two
// virtual axes ("Horizontal" / "Vertical" by default). Detaching switches that binding off, the
// stick stays on screen, so an attack can hold the robot still; attaching switches it on again.
// The front end (or a test) moves the stick with set_stick.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class TouchJoystick : public Behaviour {
public:
    // Scene-set fields.
    std::string horizontal_axis = "Horizontal";  // axis fed by the stick's x; "" feeds none
    std::string vertical_axis = "Vertical";      // axis fed by the stick's y; "" feeds none
    std::string layer;                           // "" the touch overlay; "rig" a second rig
    bool attached = true;                        // the binding to the axes is on

    /// Switches the stick's binding to the axes off; the stick stays on screen.
    void detach() { attached = false; }
    /// Switches the binding on again.
    void attach() { attached = true; }
    bool is_attached() const { return attached; }

    /// Front end: the stick is held at v (each component -1..1; longer vectors are shortened).
    void set_stick(Vec2 v);
    /// Front end: the finger left the stick; it springs back to the centre.
    void release_stick() { stick_ = Vec2(0.0f); }
    /// Where the stick is held, attached or not.
    Vec2 stick() const { return stick_; }
    /// What the stick feeds into its axes now: the stick while attached and shown, else zero.
    Vec2 output() const;

    void on_enable() override;
    void on_disable() override;

    // Engine (Input).
    /// Indices of the fed axes, -1 for none (an unknown name logs an error); looked up again when
    /// the fields change.
    int horizontal_index();
    int vertical_index();

    static void describe(Type<TouchJoystick>& t);

private:
    int resolve_axis(const std::string& name, const char* field) const;

    Vec2 stick_{0.0f};
    int h_index_ = 0;
    int v_index_ = 1;
    std::string resolved_h_ = "Horizontal";  // the names the indices belong to
    std::string resolved_v_ = "Vertical";
};

}  // namespace platform
