/*
 * Registers RawImage and adds its texture name to the fields inherited from Graphic.
 */
#include "platform/ui/RawImage.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

MS_REGISTER_TYPE(RawImage);

void RawImage::describe(Type<RawImage>& t) {
    t.inherit<Graphic>().field("texture", &RawImage::texture);
}

}  // namespace platform
