/*
 * Registers the delay and the OffMuzzle operation, whose name on_enable() passes to invoke().
 */
#include "progress/Objectoff.h"

MS_REGISTER_TYPE(Objectoff);

void Objectoff::describe(platform::Type<Objectoff>& t) {
    t.field("time", &Objectoff::time).op("OffMuzzle", &Objectoff::OffMuzzle);
}
