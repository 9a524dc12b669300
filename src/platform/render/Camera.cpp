/*
 * Turns a camera's editable fields into checked view numbers and builds the view and projection
 * matrices from such numbers. Cameras join the Render service while enabled, and main_camera picks
 * from that list.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace platform {

MS_REGISTER_TYPE(Camera);

void Camera::describe(Type<Camera>& t) {
    t.field("field_of_view", &Camera::field_of_view)
        .field("orthographic", &Camera::orthographic)
        .field("orthographic_size", &Camera::orthographic_size)
        .field("near_clip", &Camera::near_clip)
        .field("far_clip", &Camera::far_clip)
        .field("depth", &Camera::depth);
}

// Each field is copied only if it passes its test, so a refused one keeps the CameraParams
// default. NaN fails the comparisons and is refused too.
CameraParams Camera::params() const {
    CameraParams p;
    p.orthographic = orthographic;
    bool bad = false;
    if (field_of_view >= 1.0f && field_of_view <= 179.0f)
        p.field_of_view_deg = field_of_view;
    else
        bad = true;
    if (orthographic_size > 0.0f && std::isfinite(orthographic_size))
        p.orthographic_size = orthographic_size;
    else
        bad = true;
    if (near_clip > 0.0f && std::isfinite(near_clip))
        p.near_clip = near_clip;
    else
        bad = true;
    // Compared with the checked near plane, not the raw field, so the result has far beyond near
    // even when near_clip was replaced.
    if (far_clip > p.near_clip && std::isfinite(far_clip))
        p.far_clip = far_clip;
    else {
        bad = true;
        // A near plane of 600 with a bad far plane gives 1200; one of 0.3 gives 1000.
        p.far_clip = std::max(p.near_clip * 2.0f, 1000.0f);
    }
    if (bad && !warned_) {
        warned_ = true;
        log_warning("Camera on '", object().path(), "': field_of_view ", field_of_view,
                    ", orthographic_size ", orthographic_size, ", near_clip ", near_clip,
                    ", far_clip ", far_clip,
                    " out of range (1..179 degrees, sizes above 0, far beyond near); defaults used");
    }
    return p;
}

void Camera::on_enable() {
    Render& r = world().service<Render>();
    // A fresh number on each enable makes a re-enabled camera the newest among equal depths.
    enable_order_ = r.next_enable_order();
    r.add(this);
}

void Camera::on_disable() { world().service<Render>().remove(this); }

glm::mat4 view_matrix(const Vec3& position, const Quat& rotation) {
    // The engine looks along +Z; GL view space along -Z: mirror z after the inverse pose.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    // For a viewer at the origin without rotation, the point (0, 0, 5) ahead becomes (0, 0, -5).
    return glm::scale(glm::mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 projection_matrix(const CameraParams& p, float aspect) {
    // The negated test also catches NaN; a view without a usable shape is treated as square.
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
    if (p.orthographic) {
        const float h = p.orthographic_size;
        return glm::ortho(-h * aspect, h * aspect, -h, h, p.near_clip, p.far_clip);
    }
    return glm::perspective(glm::radians(p.field_of_view_deg), aspect, p.near_clip, p.far_clip);
}

// The tag outranks depth, so this can differ from the camera being drawn.
Camera* main_camera(World& world) {
    Render* r = world.find_service<Render>();
    if (!r) return nullptr;
    for (Camera* c : r->cameras())
        if (c->object().compare_tag("MainCamera")) return c;
    return r->active_camera();
}

}  // namespace platform
