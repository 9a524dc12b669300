#include "player/FormMarkers.h"

MS_REGISTER_TYPE(gorilla);
MS_REGISTER_TYPE(FlyingPlayer);
