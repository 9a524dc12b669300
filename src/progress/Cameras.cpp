// Registration of the camera behaviours whose first versions are header-only.
#include "progress/CarCamera.h"
#include "progress/HeroCamera.h"

MS_REGISTER_TYPE(CarCamera);
MS_REGISTER_TYPE(HeroCamera);
