#pragma once
// The traffic service: the drivers on the road now, so each can see who is ahead of it without
// a physics query. Drivers join while enabled on an active object.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Service.h"

namespace platform {

class TrafficDriver;

class Traffic : public Service {
public:
    /// The world's traffic (world.service<Traffic>()): no drivers until one is enabled.
    explicit Traffic(World& world) : Service(world) {}

    /// Drivers on the road, in the order they joined.
    const std::vector<TrafficDriver*>& drivers() const { return drivers_; }

private:
    // Drivers join as they are enabled and leave as they are disabled; nothing else may.
    friend class TrafficDriver;
    /// Adds the driver last, once (adding again keeps its place); remove of one absent is a no-op.
    void add(TrafficDriver* d);
    void remove(TrafficDriver* d);

    // Plain pointers: a driver leaves in on_disable, which runs before it can be destroyed.
    std::vector<TrafficDriver*> drivers_;
};

}  // namespace platform
