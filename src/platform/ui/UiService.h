#pragma once
// The UI service: moves the widgets' cross-fades on every frame, after the behaviours' updates.
// Fades count the clock's real time, so they run while the game is frozen (time scale 0).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Service.h"

namespace platform {

class Graphic;

class UiService : public Service {
public:
    /// The world's UI service (world.service<UiService>()): no fades running.
    explicit UiService(World& world) : Service(world) {}
    void on_update(float dt_s) override;

    /// Engine use (Graphic::cross_fade_alpha): the graphic has a fade to move on.
    void track_fade(Graphic& graphic);
    /// Number of graphics with a fade in the list (finished ones leave it on the next frame).
    size_t fades() const { return fading_.size(); }

private:
    std::vector<Handle<Graphic>> fading_;
};

}  // namespace platform
