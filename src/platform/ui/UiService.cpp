/*
 * Keeps a list of graphics with running fades and advances them on each update, dropping those
 * finished or destroyed.
 */
#include "platform/ui/UiService.h"

#include "platform/core/World.h"
#include "platform/ui/Graphic.h"

namespace platform {

void UiService::track_fade(Graphic& graphic) {
    fading_.emplace_back(&graphic);
}

void UiService::on_update(float) {
    const Clock& clock = world().clock();
    size_t kept = 0;
    for (size_t i = 0; i < fading_.size(); ++i) {
        Graphic* g = fading_[i].get();
        if (!g) continue;  // destroyed mid-fade
        // Survivors move down over the gaps in place; kept never passes i, so no unread entry is
        // overwritten.
        if (g->advance_fade(clock.time(), clock.real_time()))
            fading_[kept++] = fading_[i];
        else
            g->tracked_ = false;
    }
    fading_.resize(kept);
}

}  // namespace platform
