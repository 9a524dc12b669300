#include "progress/PlayerManager.h"

MS_REGISTER_TYPE(PlayerManager);
