#include "enemies/RagdollsCreater1.h"

using namespace platform;

namespace {
constexpr float kCarRagdollLife_s = 5.0f;
constexpr float kSoundDelay_s = 1.0f;
constexpr float kFlagDelay_s = 2.0f;
}  // namespace

void RagdollsCreater1::describe(Type<RagdollsCreater1>& t) {
    t.inherit<RagdollBlast>();
}

void RagdollsCreater1::swap(SceneObject hit) {
    if (!hit.compare_tag("Vehicle") || oncemore) return;
    oncemore = true;
    invoke("BollTrue", kFlagDelay_s);
    hit.set_active(false);
    spawn_ragdoll(TrafficCarRagdoll, hit, kCarRagdollLife_s);
    invoke("PlaySound", kSoundDelay_s);
}

MS_REGISTER_TYPE(RagdollsCreater1);
