/*
 * Enters the Break type in the platform's type registry.
 */
#include "menus/Break.h"

MS_REGISTER_TYPE(Break);
