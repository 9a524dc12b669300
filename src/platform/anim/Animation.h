#pragma once
// The animation service: advances every live animator once per frame, after delayed calls and
// sequences, with the game delta (time scale 0: nothing advances and no clip event fires).
#include <cstddef>
#include <vector>

#include "platform/core/Service.h"

namespace platform {

class Animator;

class Animation : public Service {
public:
    /// The world's animation service (world.service<Animation>()): no animators until one joins.
    explicit Animation(World& world) : Service(world) {}
    ~Animation() override;

    void on_animate(float dt_s) override;

    /// Animators that are enabled and on an active object.
    size_t animator_count() const { return animators_.size() - holes_; }

private:
    friend class Animator;
    /// An animator joins when it becomes live; one that joins during an update runs from the next.
    void join(Animator& a);
    void leave(Animator& a);
    void compact();

    std::vector<Animator*> animators_;  // join order; null where one left
    size_t holes_ = 0;
    bool walking_ = false;
};

}  // namespace platform
