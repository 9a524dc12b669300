/*
 * Steers traffic vehicles along linked nodes, one step a frame. on_enable joins the Traffic list
 * and resets the motion state; on_update then publishes the pose, calls set_off when the route
 * differs from the remembered pair, and either calls arrive or turns, picks a speed and moves.
 * blocked reads the poses other drivers published in at_ and heading_, so on_update refreshes them
 * even for vehicles it does not move. The codecs convert the two enums from scene JSON and runtime
 * values.
 */
#include "platform/traffic/TrafficDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/traffic/Node.h"
#include "platform/traffic/Traffic.h"

namespace platform {

namespace {

// Indexed by the enum's number, so the order must match DriverStatus, and the bound of 5 used
// below must change with it.
constexpr const char* kStatusNames[] = {"EmptyOff", "EmptyOn", "AI", "Player", "ChasePlayer"};
// A driver ahead closer than this sideways is in our lane.
constexpr float kLaneHalfWidth = 1.5f;
// Frames between two looks for colliders of the yield mask ahead.
constexpr int kYieldCheckFrames = 3;
// The slowest a driver takes a sharp turn, as a share of its speed: slow enough that it never
// circles a node it cannot turn onto.
constexpr float kTurnSpeedShare = 0.25f;

Vec3 flat_unit(Vec3 v) {
    v.y = 0.0f;
    const float n = std::sqrt(v.x * v.x + v.z * v.z);
    return n > 1e-6f ? v / n : Vec3(0.0f);
}

/// Right of a flat direction (the engine's x for a forward of z).
Vec3 right_of(const Vec3& f) { return Vec3(f.z, 0.0f, -f.x); }

}  // namespace

const char* driver_status_name(DriverStatus s) {
    const int i = static_cast<int>(s);
    return i >= 0 && i < 5 ? kStatusNames[i] : "?";
}

std::string FieldCodec<DriverStatus>::load(const Json& j, DriverStatus& out, LoadContext&) {
    if (j.is_string()) {
        for (int i = 0; i < 5; ++i)
            if (j.get<std::string>() == kStatusNames[i]) return out = static_cast<DriverStatus>(i), "";
        return "unknown driver status '" + j.get<std::string>() +
               "' (expected EmptyOff, EmptyOn, AI, Player or ChasePlayer)";
    }
    // The range is tested on 64 bits before narrowing, so 4294967296 is refused instead of
    // wrapping to 0.
    if (j.is_number_integer() && j.get<int64_t>() >= 0 && j.get<int64_t>() < 5)
        return out = static_cast<DriverStatus>(j.get<int>()), "";
    return std::string("expected a driver status name, got ") + json_kind(j);
}

bool FieldCodec<DriverStatus>::set(DriverStatus& v, const Value& in) {
    if (const std::string* s = in.get_if<std::string>()) {
        for (int i = 0; i < 5; ++i)
            if (*s == kStatusNames[i]) return v = static_cast<DriverStatus>(i), true;
        return false;
    }
    if (const int* i = in.get_if<int>(); i && *i >= 0 && *i < 5)
        return v = static_cast<DriverStatus>(*i), true;
    return false;
}

std::string FieldCodec<TravelDirection>::load(const Json& j, TravelDirection& out, LoadContext&) {
    if (j.is_string() && (j.get<std::string>() == "Left" || j.get<std::string>() == "Right")) {
        out = j.get<std::string>() == "Left" ? TravelDirection::Left : TravelDirection::Right;
        return {};
    }
    return "expected \"Left\" or \"Right\"";
}

bool FieldCodec<TravelDirection>::set(TravelDirection& v, const Value& in) {
    const std::string* s = in.get_if<std::string>();
    if (!s || (*s != "Left" && *s != "Right")) return false;
    v = *s == "Left" ? TravelDirection::Left : TravelDirection::Right;
    return true;
}

MS_REGISTER_TYPE(TrafficDriver);

void TrafficDriver::describe(Type<TrafficDriver>& t) {
    t.field("status", &TrafficDriver::status)
        .field("direction", &TrafficDriver::direction)
        .field("state", &TrafficDriver::state)
        .field("currentNode", &TrafficDriver::currentNode)
        .field("nextNode", &TrafficDriver::nextNode)
        .field("randomWay", &TrafficDriver::randomWay)
        .field("speed", &TrafficDriver::speed)
        .field("turn_speed", &TrafficDriver::turn_speed)
        .field("arrive_distance", &TrafficDriver::arrive_distance)
        .field("brake_distance", &TrafficDriver::brake_distance)
        .field("yield_mask", &TrafficDriver::yield_mask);
}

// Clearing set_off_ makes the next driving frame measure the lane again, so a vehicle enabled at a
// new spot does not keep the offset of its last run.
void TrafficDriver::on_enable() {
    world().service<Traffic>().add(this);
    at_ = object().position();
    heading_ = flat_unit(object().forward());
    set_off_ = false;
    current_speed_ = 0.0f;
    yield_check_ = 0;
    yield_blocked_ = false;
}

void TrafficDriver::on_disable() { world().service<Traffic>().remove(this); }

void TrafficDriver::set_off() {
    // Whoever placed the vehicle gave it a route: keep the side offset it stands at from the
    // road's line, and go on the way the route points.
    set_off_ = true;
    routed_current_ = currentNode;
    routed_next_ = nextNode;
    along_next_ = true;
    lane_offset_ = 0.0f;
    const Node* from = currentNode.get_component<Node>();
    // Backwards only when nextNode matches the previous link and not the next one; if both links
    // lead to the same node, the next link wins.
    if (from && nextNode != from->nextNode && nextNode == from->previousNode) along_next_ = false;
    if (status != DriverStatus::AI || !currentNode || currentNode == nextNode) return;
    const Vec3 way = flat_unit(nextNode.position() - currentNode.position());
    Vec3 off = object().position() - currentNode.position();
    off.y = 0.0f;
    // With the current node at the origin and the next at (0, 0, 10), right is (1, 0, 0), so a
    // vehicle at (2, 0, -3) gets an offset of 2.
    lane_offset_ = glm::dot(off, right_of(way));
}

// The offset is taken to the right of the current leg, so it changes sides when the vehicle turns
// round: an offset of 2 lies at x = 2 when driving along +z and at x = -2 on the way back.
Vec3 TrafficDriver::lane_point(SceneObject node) const {
    const Vec3 p = node.position();
    if (lane_offset_ == 0.0f || !currentNode || currentNode == node) return p;
    return p + right_of(flat_unit(p - currentNode.position())) * lane_offset_;
}

// Moves the route on by one node. A target without a Node passes null here, which leaves no next
// node and parks the vehicle.
void TrafficDriver::arrive(Node* reached) {
    currentNode = nextNode;
    SceneObject next;
    if (reached) {
        next = along_next_ ? reached->nextNode : reached->previousNode;
        // The flipped direction is kept for the following nodes too. If the other link is empty as
        // well, the vehicle parks.
        if (!next && reached->two_way()) {
            along_next_ = !along_next_;
            next = along_next_ ? reached->nextNode : reached->previousNode;
        }
    }
    nextNode = next;  // none: the road ends here, the vehicle parks
    // Remembering the new pair keeps on_update from taking it for a route given from outside and
    // calling set_off, which would measure the lane offset afresh at each node.
    routed_current_ = currentNode;
    routed_next_ = nextNode;
}

bool TrafficDriver::blocked(const Vec3& at, const Vec3& forward) {
    const Vec3 right = right_of(forward);
    for (const TrafficDriver* d : world().service<Traffic>().drivers()) {
        if (d == this) continue;
        Vec3 rel = d->at_ - at;
        rel.y = 0.0f;
        const float ahead = glm::dot(rel, forward);
        if (ahead <= 0.0f || ahead > brake_distance) continue;
        // With a brake_distance of 8, a driver 5 ahead and 1 to the side is tested further; one 5
        // ahead and 2 to the side is ignored.
        if (std::fabs(glm::dot(rel, right)) > kLaneHalfWidth) continue;
        // Only one going our way holds us up: stopping for oncoming or crossing traffic could
        // leave two drivers waiting for each other for ever.
        if (glm::dot(forward, d->heading_) > 0.3f) return true;
    }
    if (yield_mask.value == 0u) return false;
    // The count is 0 after on_enable, so the first call to get here looks at once and then every
    // third one does; the calls between reuse the last answer.
    if (--yield_check_ <= 0) {
        yield_check_ = kYieldCheckFrames;
        // Centred its own radius ahead, the sphere reaches from the vehicle to brake_distance: for
        // 8, radius 4 covers 0 to 8 units.
        const float r = brake_distance * 0.5f;
        yield_blocked_ =
            !world().service<Physics>()
                 .overlap_sphere(at + forward * r, r, yield_mask, 1, QueryTriggers::Ignore)
                 .empty();
    }
    return yield_blocked_;
}

void TrafficDriver::on_update() {
    current_speed_ = 0.0f;
    SceneObject self = object();
    Vec3 at = self.position();
    Vec3 forward = flat_unit(self.forward());
    // An object facing straight up or down has no flat heading, and the turn below needs one.
    if (forward == Vec3(0.0f)) forward = Vec3(0.0f, 0.0f, 1.0f);
    at_ = at;
    heading_ = forward;
    if (status != DriverStatus::AI && status != DriverStatus::ChasePlayer) return;
    const float dt = world().clock().delta_time();
    if (dt <= 0.0f || !nextNode) return;
    if (!set_off_ || routed_current_ != currentNode || routed_next_ != nextNode) set_off();

    const bool chasing = status == DriverStatus::ChasePlayer;
    Vec3 to = (chasing ? nextNode.position() : lane_point(nextNode)) - at;
    to.y = 0.0f;
    float dist = std::sqrt(to.x * to.x + to.z * to.z);
    const Node* signal = chasing ? nullptr : nextNode.get_component<Node>();
    if (!chasing && dist <= arrive_distance) {
        arrive(nextNode.get_component<Node>());
        return;  // the new leg starts next frame
    }

    // The floor on the divisor matters when chasing, which has no arrival test and can stand
    // exactly on its target.
    const Vec3 want = to / std::max(dist, 1e-6f);
    const float angle = signed_angle_deg(forward, want, kVec3Up);
    const float max_turn = turn_speed * dt;
    // At 120 degrees per second and a frame of 0.02 s the vehicle turns at most 2.4 degrees.
    const float turn = std::clamp(angle, -max_turn, max_turn);
    forward = flat_unit(glm::angleAxis(glm::radians(turn), kVec3Up) * forward);

    // The speed follows the angle before this frame's turn: 60 degrees off halves it, and from
    // about 75 degrees on the floor holds it at a quarter.
    float v = speed * std::max(kTurnSpeedShare, std::cos(glm::radians(std::min(std::fabs(angle), 90.0f))));
    // arrive_distance is added because the node counts as reached that far out: with 3 and 8, the
    // hold begins 11 units away. A vehicle already inside arrive_distance has taken the node above
    // and is not held.
    if (signal && signal->trafficMode == TrafficMode::Stop && dist <= brake_distance + arrive_distance)
        v = 0.0f;
    else if (signal && signal->trafficMode == TrafficMode::Wait)
        v *= 0.5f;
    if (chasing && dist <= brake_distance) v = 0.0f;
    if (v > 0.0f && blocked(at, forward)) v = 0.0f;
    // v is exactly zero when one of the rules above stopped it. A stopped vehicle that still has
    // to turn goes on and turns on the spot.
    if (v == 0.0f && turn == 0.0f) return;  // waiting: its collider need not be moved
    at += forward * (v * dt);
    self.set_position_and_rotation(at, quat_look_rotation(forward));
    at_ = at;
    heading_ = forward;
    current_speed_ = v;
}

}  // namespace platform
