#include "platform/kits/ThirdPersonCharacter.h"

namespace platform {

void ThirdPersonCharacter::describe(Type<ThirdPersonCharacter>& t) {
    t.field("camera", &ThirdPersonCharacter::camera);
}

MS_REGISTER_TYPE(ThirdPersonCharacter);

}  // namespace platform
