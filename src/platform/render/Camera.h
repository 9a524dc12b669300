#pragma once
// Camera: a view of the scene from its object (looking along the object's forward, +Z). The
// view drawn is that of the active camera: the enabled camera on an active object with the
// highest depth; of equal depths, the one enabled last (showing a form's camera takes over).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <typename T>
class Type;
class World;

/// The numbers of a view, checked: what the renderer uses.
struct CameraParams {
    float field_of_view_deg = 60.0f;  // vertical
    bool orthographic = false;
    float orthographic_size = 5.0f;  // half the view's height, in units
    float near_clip = 0.3f;
    float far_clip = 1000.0f;
};

class Camera : public Behaviour {
public:
    float field_of_view = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographic_size = 5.0f;  // half the height of the view, in units
    float near_clip = 0.3f;
    float far_clip = 1000.0f;
    float depth = 0.0f;  // higher wins

    /// The fields, made safe: a field of view outside 1..179, a near plane not above 0 or a far
    /// plane not beyond the near one is replaced (one warning per camera).
    CameraParams params() const;
    /// Order in which cameras were last enabled (engine: ties of depth go to the newest).
    uint64_t enable_order() const { return enable_order_; }

    void on_enable() override;
    void on_disable() override;

    static void describe(Type<Camera>& t);

private:
    uint64_t enable_order_ = 0;
    mutable bool warned_ = false;
};

/// World-to-view matrix of a viewer at position looking along rotation's +Z (GL view space:
/// -Z forward, +Y up).
glm::mat4 view_matrix(const Vec3& position, const Quat& rotation);
/// GL projection (depth -1..1) for a view of width/height `aspect`.
glm::mat4 projection_matrix(const CameraParams& p, float aspect);

/// The camera the game calls "main": the first enabled camera tagged "MainCamera" on an active
/// object, else the active camera; null when there is none.
Camera* main_camera(World& world);

}  // namespace platform
