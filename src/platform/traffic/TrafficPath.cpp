/*
 * Turns the order of a road's child objects into links between their nodes, filling only the links
 * that are still empty, each side on its own.
 */
#include "platform/traffic/TrafficPath.h"

#include "platform/core/TypeRegistry.h"
#include "platform/traffic/Node.h"

namespace platform {

MS_REGISTER_TYPE(TrafficPath);

void TrafficPath::describe(Type<TrafficPath>& t) { t.field("loop", &TrafficPath::loop); }

std::vector<Node*> TrafficPath::nodes() const {
    std::vector<Node*> out;
    const SceneObject self = object();
    for (int i = 0; i < self.child_count(); ++i)
        if (Node* n = self.child(i).get_component<Node>()) out.push_back(n);
    return out;
}

void TrafficPath::on_create() {
    // The root is created before its children, so the nodes see these links when they are.
    const std::vector<Node*> list = nodes();
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
        Node& n = *list[i];
        n.parentPath = object().name();
        n.firistNode = i == 0;
        n.lastNode = i == count - 1;
        // The count test keeps a lone node on a loop from being linked to itself.
        const bool has_next = i + 1 < count || (loop && count > 1);
        const bool has_previous = i > 0 || (loop && count > 1);
        // The modulo only wraps on a loop: of 4 nodes, the last gets (3 + 1) % 4 = 0 as next and
        // the first gets (0 + 3) % 4 = 3 as previous.
        if (!n.nextNode && has_next) n.nextNode = list[(i + 1) % count]->object();
        if (!n.previousNode && has_previous) n.previousNode = list[(i + count - 1) % count]->object();
    }
}

}  // namespace platform
