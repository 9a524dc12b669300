/*
 * Registers Left, a behaviour with no fields or logic of its own, with the type registry.
 */
#include "menus/Left.h"

MS_REGISTER_TYPE(Left);
