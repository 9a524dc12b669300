/*
 * Switches two flame objects as a pair. The delayed operations only schedule the immediate ones,
 * and those both go through show, which skips a side that is not set.
 */
#include "player/ParticilController.h"

using namespace platform;

void ParticilController::describe(Type<ParticilController>& t) {
    t.field("fireparticleLeft", &ParticilController::fireparticleLeft)
        .field("fireparticlRight", &ParticilController::fireparticlRight)
        .op("ActiveObject", &ParticilController::ActiveObject)
        .op("UnActiveObject", &ParticilController::UnActiveObject)
        .op("ActiveAfter", &ParticilController::ActiveAfter)
        .op("UnActiveAfter", &ParticilController::UnActiveAfter);
}

void ParticilController::show(bool on) {
    if (fireparticleLeft) fireparticleLeft.set_active(on);
    if (fireparticlRight) fireparticlRight.set_active(on);
}

void ParticilController::ActiveObject() {
    show(true);
}

void ParticilController::UnActiveObject() {
    show(false);
}

// The string has to match the operation name given in describe, so the two must be renamed
// together. The same holds for UnActiveAfter.
void ParticilController::ActiveAfter(float time) {
    invoke("ActiveObject", time);
}

void ParticilController::UnActiveAfter(float time) {
    invoke("UnActiveObject", time);
}

MS_REGISTER_TYPE(ParticilController);
