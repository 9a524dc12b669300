#include "enemies/RagdollOff.h"

#include "platform/core/World.h"

using namespace platform;

namespace {
constexpr float kRagdollLife_s = 2.0f;
}

void RagdollOff::describe(Type<RagdollOff>& t) {
    t.field("parti", &RagdollOff::parti)
        .field("_rand", &RagdollOff::_rand)
        .op("Off", &RagdollOff::Off);
}

void RagdollOff::on_enable() {
    if (parti.empty()) return;
    // The draw leaves the last entry out (count − 1 choices); with a single entry the empty
    // range gives 0, that entry.
    _rand = world().random().range(0, static_cast<int>(parti.size()) - 1);
    parti[static_cast<size_t>(_rand)].set_active(true);
}

void RagdollOff::on_start() {
    invoke("Off", kRagdollLife_s);
}

void RagdollOff::Off() {
    world().destroy(object());
}

MS_REGISTER_TYPE(RagdollOff);
