/*
 * Places the camera around a creature form in one of three views. The late update reads the keys
 * and mouse into camInput, settles camState, and then runs either the head view or the shared
 * behind view, which serves both third person and orbit. Yaw, pitch and the distances live in
 * members and carry over from frame to frame, so a change of view goes on from the last angles.
 * With idle orbit on, the form's own controller also switches the state, according to whether it
 * is moving.
 */
#include "progress/HeroCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/Angles.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "player/NewRoboControl.h"

using namespace platform;

namespace {
constexpr float kFirstPersonFov = 80.0f;
constexpr float kOtherFov = 70.0f;
constexpr float kTurnBackRate = 15.0f;  // per second: how fast the form turns to the view

float yaw_of(const Quat& q) {
    return wrap_deg(euler_deg_from_quat(q).y);
}
float pitch_of(const Quat& q) {
    return wrap_deg(euler_deg_from_quat(q).x);
}

// Goes the short way round: from 170 to -170 the difference of -340 wraps to 20, so halfway is 180
// and not 0.
float lerp_angle(float from, float to, float t) {
    return from + wrap_deg(to - from) * std::clamp(t, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Walks the whole tree, parent before children, and overwrites the result at each match, so the
// last one visited wins. With no match the result keeps its old value.
void find_last_head(SceneObject o, SceneObject& found) {
    if (o.name() == "head") found = o;
    for (int i = 0; i < o.child_count(); ++i) find_last_head(o.child(i), found);
}
}  // namespace

void HeroCamera::describe(Type<HeroCamera>& t) {
    t.field("collisionLayers", &HeroCamera::collisionLayers)
        .field("heroHeight", &HeroCamera::heroHeight)
        .field("heroDistance", &HeroCamera::heroDistance)
        .field("minDistance", &HeroCamera::minDistance)
        .field("maxDistance", &HeroCamera::maxDistance)
        .field("zoomRate", &HeroCamera::zoomRate)
        .field("zoomDampening", &HeroCamera::zoomDampening)
        .field("xSpeed", &HeroCamera::xSpeed)
        .field("ySpeed", &HeroCamera::ySpeed)
        .field("invertMouseY", &HeroCamera::invertMouseY)
        .field("rotationDampening", &HeroCamera::rotationDampening)
        .field("offsetFromWall", &HeroCamera::offsetFromWall)
        .field("fpsCamDist", &HeroCamera::fpsCamDist)
        .field("useIdleOrbit", &HeroCamera::useIdleOrbit)
        .field("camState", &HeroCamera::camState)
        .field("minAngleY", &HeroCamera::minAngleY)
        .field("maxAngleY", &HeroCamera::maxAngleY)
        .field("cam", &HeroCamera::cam)
        .field("headBone", &HeroCamera::headBone)
        .field("Rotatetarget", &HeroCamera::Rotatetarget)
        .field("roateSpeed", &HeroCamera::roateSpeed)
        .field("xAngl", &HeroCamera::xAngl)
        .field("yAngl", &HeroCamera::yAngl)
        .field("curDist", &HeroCamera::curDist)
        .field("desDist", &HeroCamera::desDist)
        .field("finalDist", &HeroCamera::finalDist);
}

float HeroCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    // std::clamp needs its lower bound not to exceed the upper one, so a reversed pair collapses
    // to min.
    return std::clamp(angle, min, std::max(min, max));
}

void HeroCamera::on_start() {
    hero = object();
    controller_ = object().get_component<NewRoboControl>();
    // A camera pitched up reads as a small negative angle here, never as 350 degrees.
    xAngl = yaw_of(cam.rotation());
    yAngl = pitch_of(cam.rotation());
    // All three distances start equal, so the view opens without a zoom.
    curDist = desDist = finalDist = heroDistance;
    if (!headBone) find_last_head(object(), headBone);
}

void HeroCamera::on_update() {
    Input& in = world().service<Input>();
    rotateX = in.get_axis("Mouse X");
    // The display object is turned by the mouse only while neither movement axis is in use.
    if (in.get_axis("Horizontal") != 0.0f || in.get_axis("Vertical") != 0.0f) return;
    Rotatetarget.rotate({0.0f, rotateX * roateSpeed * world().clock().delta_time(), 0.0f});
}

void HeroCamera::on_late_update() {
    if (!cam) return;
    Input& in = world().service<Input>();
    camInput.doFPS = in.get_key_down("1");
    camInput.do3rdP = in.get_key_down("2");
    camInput.doOrbit = in.get_key_down("3");
    camInput.doLShift = in.get_key("LeftShift");
    camInput.mX = in.get_axis("Mouse X");
    camInput.mY = in.get_axis("Mouse Y");
    camInput.mSW = in.get_axis("Mouse ScrollWheel");
    // Key 1 wins over 2 and 3 when pressed together, and skips the idle check on that frame so
    // that it cannot replace the chosen view at once.
    if (camInput.doFPS) {
        set_field_of_view(kFirstPersonFov);
        camState = FirstPerson;
    } else {
        if (camInput.do3rdP) {
            set_field_of_view(kOtherFov);
            camState = ThirdPerson;
        } else if (camInput.doOrbit) {
            set_field_of_view(kOtherFov);
            camState = Orbit;
        }
        if (useIdleOrbit) idle_orbit();
    }
    switch (camState) {
        case FirstPerson:
            first_person();
            break;
        case Orbit:
            behind(true);
            break;
        default:
            behind(false);
            break;
    }
}

void HeroCamera::idle_orbit() {
    NewRoboControl* c = controller_.get();
    if (!c) return;
    if (c->hori == 0.0f && c->vert == 0.0f) {
        c->canRotate = false;
        camState = Orbit;
    } else if (camState == Orbit) {
        // Only the yaw is taken from the camera, so the form stays upright however far the view is
        // pitched.
        const Quat facing = quat_from_euler_deg({0.0f, yaw_of(cam.rotation()), 0.0f});
        const float t = std::clamp(world().clock().delta_time() * kTurnBackRate, 0.0f, 1.0f);
        hero.set_rotation(glm::slerp(hero.rotation(), facing, t));
        c->canRotate = true;
        camState = ThirdPerson;
    }
}

// With ySpeed 200, a mouse movement of 1 changes the pitch by -4 degrees, or by +4 when inverted.
float HeroCamera::pitch_step() const {
    return camInput.mY * ySpeed * (invertMouseY ? 0.02f : -0.02f);
}

void HeroCamera::first_person() {
    xAngl = yaw_of(hero.rotation());
    // The limits are tighter than in the other views: the defaults of -50 and 60 become about
    // -33.3 and 54.5.
    yAngl = ClampAngle(yAngl, minAngleY / 1.5f, maxAngleY / 1.1f);
    desDist = fpsCamDist;
    const Quat rotation = quat_from_euler_deg({yAngl, xAngl, 0.0f});
    const Quat now = cam.rotation();
    const Vec3 anchor = headBone ? headBone.position() : hero.position();
    // The distance is subtracted along the view, so the default of -0.15 puts the camera slightly
    // in front of the anchor.
    const Vec3 position =
        anchor - now * kVec3Forward * desDist + now * kVec3Up * (heroHeight / 4.0f);
    yAngl += pitch_step();  // shows on the next frame
    cam.set_position_and_rotation(position, rotation);
}

void HeroCamera::behind(bool orbit) {
    const float dt = world().clock().delta_time();
    // The step scales with the distance: wheel 0.1, a frame of 0.02 s, rate 200 and distance 5
    // give 2, so the camera goes from 5 to 3.
    desDist -= camInput.mSW * dt * static_cast<float>(zoomRate) * std::fabs(desDist);
    desDist = std::clamp(desDist, minDistance, std::max(minDistance, maxDistance));
    finalDist = desDist;

    if (orbit)
        xAngl += camInput.mX * xSpeed * 0.02f;
    else
        xAngl = lerp_angle(yaw_of(cam.rotation()), yaw_of(hero.rotation()), rotationDampening * dt);
    yAngl = ClampAngle(yAngl, static_cast<float>(minAngleY), static_cast<float>(maxAngleY));
    const Quat rotation = quat_from_euler_deg({yAngl, xAngl, 0.0f});
    // The negative offset is subtracted below, which raises the camera by about 1.67 for a height
    // of 2.
    const Vec3 offset(0.0f, -heroHeight / 1.2f, 0.0f);
    const Vec3 hero_pos = hero.position();

    const Vec3 wanted = hero_pos - (rotation * kVec3Forward * desDist + offset);
    const Vec3 look_at = hero_pos + Vec3(0.0f, heroHeight, 0.0f);
    const Vec3 probe_end =
        orbit ? wanted : wanted - Vec3(0.0f, 1.0f, 0.0f) + Vec3(0.0f, 0.0f, 1.0f);
    RaycastHit hit;
    if (world().service<Physics>().linecast(look_at, probe_end, collisionLayers, hit,
                                            QueryTriggers::Ignore)) {
        finalDist = glm::distance(look_at, hit.point) - offsetFromWall;
        // An obstacle pulls the camera in at once but lets it out gradually. A hit at 3.1 with a
        // margin of 0.1 gives 3.0: a current distance of 5 jumps to 3, while 2 only eases towards
        // it.
        curDist = curDist >= finalDist ? finalDist : lerp(curDist, finalDist, dt * zoomDampening);
    } else {
        curDist = lerp(curDist, finalDist, dt * zoomDampening);
    }
    const Vec3 position = hero_pos - (rotation * kVec3Forward * curDist + offset);
    // Holding the left shift key keeps the pitch still. The step is added after the rotation was
    // built, so it is clamped and shown on the next frame.
    if (!camInput.doLShift) yAngl += pitch_step();
    cam.set_position_and_rotation(position, rotation);
}

void HeroCamera::set_field_of_view(float degrees) {
    if (auto* c = cam.get_component<Camera>()) c->field_of_view = degrees;
}

MS_REGISTER_TYPE(HeroCamera);
