#pragma once
// A path controller: sits on the root of one road and reads the Node records of its children,
// in order. When created it names itself in each node's `parentPath`, marks the first and the
// last node, and links in order the nodes whose `previousNode` / `nextNode` the scene left
// empty (with `loop`, the last runs on to the first). Links the scene set are kept, so a road
// can run on into another path.
#include <vector>

#include "platform/core/Component.h"

namespace platform {

template <typename T>
class Type;
class Node;

class TrafficPath : public Behaviour {
public:
    bool loop = false;

    void on_create() override;
    /// The nodes of this path, in order (children carrying a Node).
    std::vector<Node*> nodes() const;

    static void describe(Type<TrafficPath>& t);
};

}  // namespace platform
