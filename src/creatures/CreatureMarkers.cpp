/*
 * Registers two marker types that carry no fields or behaviour.
 */
#include "creatures/CreatureMarkers.h"

MS_REGISTER_TYPE(Plane_AI);
MS_REGISTER_TYPE(Plane_Player);
