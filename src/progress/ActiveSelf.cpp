/*
 * Polls a shared flag every frame and answers it with one delayed activation per hidden entry.
 */
#include "progress/ActiveSelf.h"

namespace {
constexpr float kRespawn_s = 3.0f;
}  // namespace

MS_REGISTER_TYPE(ActiveSelf);

void ActiveSelf::describe(platform::Type<ActiveSelf>& t) {
    t.static_field("help", &ActiveSelf::help).field("childs", &ActiveSelf::childs);
}

void ActiveSelf::on_update() {
    if (!help) return;
    // Cleared before the scan, so a request is served once, even when no entry is hidden.
    help = false;
    for (int i = 0; i < static_cast<int>(childs.size()); ++i)
        if (childs[i] && !childs[i].active_self()) start_sequence("ActiveSelfe", ActiveSelfe(i));
}

platform::Sequence ActiveSelf::ActiveSelfe(int index) {
    co_await platform::wait(kRespawn_s);
    // The size is checked again because the list may have changed during the wait.
    if (index < static_cast<int>(childs.size())) childs[index].set_active(true);
    stop_sequences("ActiveSelfe");
}
