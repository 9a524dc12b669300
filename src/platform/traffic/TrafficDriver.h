#pragma once
// The driver of a traffic vehicle. With status AI it drives its object from node to node: it
// heads for `nextNode` (kept on its lane: the side offset it had from the road's line when it
// set off), and on reaching it carries on the same way along the road (`nextNode` links when it
// came along them, `previousNode` links when it came back along those). At the end of a
// two-way road it turns round; at the end of a one-way road it parks. With ChasePlayer it heads
// straight for `nextNode` wherever that goes. Empty and player-driven vehicles are not moved.
// It brakes for a driver ahead going its way, for colliders of `yield_mask` in front of it, and
// before a node whose signal says Stop. Moves kinematically on the flat: its height is kept.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"
#include "platform/physics/LayerMask.h"

namespace platform {

template <typename T>
class Type;
class Node;

enum class DriverStatus { EmptyOff, EmptyOn, AI, Player, ChasePlayer };
enum class TravelDirection { Left, Right };

/// "EmptyOff", "EmptyOn", "AI", "Player", "ChasePlayer".
const char* driver_status_name(DriverStatus s);

class TrafficDriver : public Behaviour {
public:
    static constexpr const char* kNextPoint = "NextPoint";
    static constexpr const char* kPreviousPoint = "PreviousPoint";

    DriverStatus status = DriverStatus::AI;
    TravelDirection direction = TravelDirection::Right;
    std::string state = kPreviousPoint;
    SceneObject currentNode;
    SceneObject nextNode;
    int randomWay = 0;

    float speed = 10.0f;            // units per second
    float turn_speed = 120.0f;      // degrees per second
    float arrive_distance = 3.0f;   // units from a node's lane point that count as reaching it
    float brake_distance = 8.0f;    // units ahead that must be clear to drive on
    LayerMask yield_mask{0u};       // colliders it stops for (the player's layer); none by default

    /// Units per second it drove last frame (0 while braking or parked).
    float current_speed() const { return current_speed_; }
    /// Signed side offset from the road's line it keeps (positive: right of its way).
    float lane_offset() const { return lane_offset_; }

    void on_enable() override;
    void on_disable() override;
    void on_update() override;

    static void describe(Type<TrafficDriver>& t);

private:
    void set_off();
    void arrive(Node* reached);
    Vec3 lane_point(SceneObject node) const;
    bool blocked(const Vec3& at, const Vec3& forward);

    bool set_off_ = false;        // lane and way worked out since the route was given
    bool along_next_ = true;      // going along nextNode links
    float lane_offset_ = 0.0f;
    float current_speed_ = 0.0f;
    SceneObject routed_current_;  // the route the offsets were worked out for
    SceneObject routed_next_;
    int yield_check_ = 0;         // frames until the next look for colliders ahead
    bool yield_blocked_ = false;
    // Where it stands and which way it faces (flat), as of its last frame: what the drivers
    // behind it look at, so that none of them works out another's pose.
    Vec3 at_{0.0f};
    Vec3 heading_{0.0f, 0.0f, 1.0f};
};

template <>
struct FieldCodec<DriverStatus> {
    /// Reads a status name ("EmptyOff", "EmptyOn", "AI", "Player", "ChasePlayer") or its number
    /// 0..4; "" or what is wrong (out untouched then).
    static std::string load(const Json& j, DriverStatus& out, LoadContext& ctx);
    /// The status as its name.
    static Value get(const DriverStatus& v) { return Value(driver_status_name(v)); }
    /// Takes a name or a number 0..4; false (v untouched) for anything else.
    static bool set(DriverStatus& v, const Value& in);
};

template <>
struct FieldCodec<TravelDirection> {
    /// Reads "Left" or "Right"; "" or what is wrong (out untouched then).
    static std::string load(const Json& j, TravelDirection& out, LoadContext& ctx);
    /// The direction as its name.
    static Value get(const TravelDirection& v) {
        return Value(v == TravelDirection::Left ? "Left" : "Right");
    }
    /// Takes "Left" or "Right"; false (v untouched) for anything else.
    static bool set(TravelDirection& v, const Value& in);
};

}  // namespace platform
