/*
 * Exposes the waypoint's fields by name for scene data and, at creation, works out its state label
 * and flat heading from the next node.
 */
#include "platform/traffic/Node.h"

#include <cmath>

#include "platform/core/TypeRegistry.h"
#include "platform/traffic/TrafficPath.h"

namespace platform {

MS_REGISTER_TYPE(Node);

void Node::describe(Type<Node>& t) {
    t.field("previousNode", &Node::previousNode)
        .field("nextNode", &Node::nextNode)
        .field("widthDistance", &Node::widthDistance)
        .field("nodeColor", &Node::nodeColor)
        .field("trafficMode", &Node::trafficMode)
        .field("nodeState", &Node::nodeState)
        .field("mode", &Node::mode)
        .field("parentPath", &Node::parentPath)
        .field("firistNode", &Node::firistNode)
        .field("lastNode", &Node::lastNode)
        .field("trafficNode", &Node::trafficNode);
}

void Node::on_create() {
    if (!nextNode) return;
    nodeState = nextNode.get_component<TrafficPath>() ? "NextPoint" : "PreviousPoint";
    // Height is dropped before normalising: (3, 5, 4) has n = 5 and gives (0.6, 0, 0.8). A next
    // node straight above gives zero instead of a division by zero.
    Vec3 d = nextNode.position() - object().position();
    d.y = 0.0f;
    const float n = std::sqrt(d.x * d.x + d.z * d.z);
    lookDirection_ = n > 1e-6f ? d / n : Vec3(0.0f);
}

}  // namespace platform
