/*
 * Registers an empty marker type, which TextureOfset looks up by type.
 */
#include "menus/Race.h"

MS_REGISTER_TYPE(Race);
