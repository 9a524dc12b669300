/*
 * Swaps the first vehicle a blast offers; here the inherited oncemore flag limits cars, not
 * robots.
 */
#include "enemies/RagdollsCreater1.h"

using namespace platform;

void RagdollsCreater1::describe(Type<RagdollsCreater1>& t) {
    t.inherit<RagdollBlast>();
}

void RagdollsCreater1::swap(SceneObject hit) {
    if (!hit.compare_tag("Vehicle") || oncemore) return;
    oncemore = true;
    invoke("BollTrue", kFlagDelay_s);
    // Being inactive, the car fails JumpForce's later test and is not pushed.
    hit.set_active(false);
    ragdoll_car(hit);
}

MS_REGISTER_TYPE(RagdollsCreater1);
