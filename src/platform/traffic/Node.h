#pragma once
// A waypoint of a traffic path. Drivers go from node to node along `nextNode` or `previousNode`;
// `widthDistance` is half the road's width and `mode` "TwoWay" marks a road driven both ways.
// `trafficMode` is the node's signal: a driver waits before a node that says Stop and slows
// down for one that says Wait.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <typename T>
class Type;

enum class TrafficMode { Go = 1, Wait = 2, Stop = 3 };

class Node : public Behaviour {
public:
    static constexpr const char* kTwoWay = "TwoWay";

    SceneObject previousNode;
    SceneObject nextNode;
    float widthDistance = 5.0f;
    Vec4 nodeColor{0.0f, 1.0f, 0.0f, 1.0f};  // editor display only
    TrafficMode trafficMode = TrafficMode::Go;
    std::string nodeState;
    std::string mode = "OneWay";
    std::string parentPath;
    bool firistNode = false;
    bool lastNode = false;
    bool trafficNode = false;

    /// nodeState: "NextPoint" when the next node's object carries a path controller (the road
    /// runs on into another path), else "PreviousPoint".
    void on_create() override;

    /// True when the road at this node carries traffic both ways (mode "TwoWay").
    bool two_way() const { return mode == kTwoWay; }
    /// Flat unit direction from this node to its next one, as it was when the node was created;
    /// zero without a next node.
    Vec3 look_direction() const { return lookDirection_; }

    static void describe(Type<Node>& t);

private:
    Vec3 lookDirection_{0.0f};
};

}  // namespace platform
