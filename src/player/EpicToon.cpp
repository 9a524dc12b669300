/*
 * Chains two delayed calls, Active scheduling Deactive in its turn: with `time` at 2, the effect
 * appears 2 s after enabling and goes at 5 s.
 */
#include "player/EpicToon.h"

using namespace platform;

namespace {
constexpr float kShown_s = 3.0f;
}

void EpicToon::describe(Type<EpicToon>& t) {
    t.field("epiceffect", &EpicToon::epiceffect)
        .field("time", &EpicToon::time)
        .op("Active", &EpicToon::Active)
        .op("Deactive", &EpicToon::Deactive);
}

void EpicToon::on_enable() { invoke("Active", time); }

void EpicToon::Active() {
    epiceffect.set_active(true);
    invoke("Deactive", kShown_s);
}

void EpicToon::Deactive() { epiceffect.set_active(false); }

MS_REGISTER_TYPE(EpicToon);
