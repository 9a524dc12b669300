/*
 * Registers the link to the next waypoint as a named field.
 */
#include "enemies/NextAiPointAssign.h"

void NextAiPointAssign::describe(platform::Type<NextAiPointAssign>& t) {
    t.field("nextPoint", &NextAiPointAssign::nextPoint);
}

MS_REGISTER_TYPE(NextAiPointAssign);
