// Registration of the camera and traffic behaviours whose first versions are header-only.
#include "progress/CarCamera.h"
#include "progress/CreateAI.h"
#include "progress/HeroCamera.h"

MS_REGISTER_TYPE(CarCamera);
MS_REGISTER_TYPE(HeroCamera);
MS_REGISTER_TYPE(CreateAI);
