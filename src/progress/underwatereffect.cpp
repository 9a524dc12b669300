/*
 * Registers the object that the trigger callbacks show and hide.
 */
#include "progress/underwatereffect.h"

MS_REGISTER_TYPE(underwatereffect);

void underwatereffect::describe(platform::Type<underwatereffect>& t) {
    t.field("UnderWaterEffect", &underwatereffect::UnderWaterEffect);
}
