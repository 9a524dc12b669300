// Registration of the traffic behaviour whose first version is header-only.
#include "progress/CreateAI.h"

MS_REGISTER_TYPE(CreateAI);
