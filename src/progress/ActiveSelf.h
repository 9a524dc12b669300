#pragma once
// A pickup respawner: brings back the hidden pickups of `childs` 3 s after a collector took one.
// The request is the shared flag `help`, set by every collector and taken by the first
// respawner whose frame runs after it. Each request starts one timed return per hidden entry;
// the first to come back cancels the rest, which wait for the next request.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"

class ActiveSelf : public platform::Behaviour {
public:
    static inline bool help = false;

    std::vector<platform::SceneObject> childs;

    void on_start() override { help = false; }
    void on_update() override;

    static void describe(platform::Type<ActiveSelf>& t);

private:
    platform::Sequence ActiveSelfe(int index);
};
