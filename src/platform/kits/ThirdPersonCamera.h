#pragma once
// The third-person character kit's follow camera: it trails its target at a distance and height,
// swinging round behind it with some smoothing, and looks at it. "Mouse X" / "Mouse Y" orbit it
// for a while; level geometry between the target and the camera pulls it in. The game writes the
// distance, height, smoothing and turn-with-camera settings when forms change. docs/character.md
// has the whole contract and the scene-file fields.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

namespace platform {

class ThirdPersonCamera : public Behaviour {
public:
    SceneObject target;
    /// Distance behind the target the camera returns to, in units.
    float default_distance = 6.0f;
    /// Height above the target, in units.
    float height = 2.0f;
    /// How fast the camera turns after the target (higher is quicker), per second.
    float rotation_smoothing = 6.0f;
    /// When set, the character turns with the camera instead of the camera following it.
    bool turn_with_camera = false;

    /// Limits of default_distance, in units; a wall never pulls the camera closer than
    /// min_distance either.
    float min_distance = 0.5f;
    float max_distance = 50.0f;
    /// Axes that orbit the camera ("" for none) and degrees per unit of axis motion (0: off).
    std::string orbit_x_axis = "Mouse X";
    std::string orbit_y_axis = "Mouse Y";
    float orbit_speed = 3.0f;
    /// Orbit pitch limits in degrees (positive raises the camera above its height).
    float min_pitch = -20.0f;
    float max_pitch = 60.0f;
    /// Seconds after the last orbit motion before the camera swings back behind the target.
    float recenter_delay_s = 1.5f;
    /// What blocks the view (the "Player" layer is always left out); triggers never block.
    LayerMask collision_layers{Physics::kDefaultRaycastLayers};
    /// Gap kept in front of what blocks the view, in units.
    float collision_padding = 0.2f;
    /// How fast the camera moves back out once the view is clear, per second.
    float zoom_smoothing = 4.0f;

    /// The point the camera looks at: the target raised by half the height.
    Vec3 focus_point() const;
    /// Yaw of the camera's view in degrees (0 looks along +Z, 90 along +X).
    float yaw_deg() const { return yaw_deg_; }
    /// Orbit pitch in degrees (0: exactly at `height`).
    float pitch_deg() const { return pitch_deg_; }
    /// Distance from the focus point along the view line now, after walls pulled it in.
    float current_distance() const { return line_length_; }
    /// The next update puts the camera straight at its resting place behind the target.
    void snap() { initialised_ = false; }

    void on_enable() override;
    void on_late_update() override;

    static void describe(Type<ThirdPersonCamera>& t);

private:
    /// Nearest blocking hit from `from` to `to`, passing through the target's own colliders;
    /// returns the distance from `from`, or a negative value when the view is clear.
    float obstruction(const Vec3& from, const Vec3& to) const;

    bool initialised_ = false;
    float yaw_deg_ = 0.0f;
    float pitch_deg_ = 0.0f;
    float line_length_ = 0.0f;
    float recenter_hold_s_ = 0.0f;
};

}  // namespace platform
