/*
 * Registers an empty marker type; its describe exposes no fields.
 */
#include "menus/Right.h"

MS_REGISTER_TYPE(Right);
