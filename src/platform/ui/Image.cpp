/*
 * Registers Image and describes its sprite and fill amount after the fields inherited from
 * Graphic.
 */
#include "platform/ui/Image.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

MS_REGISTER_TYPE(Image);

void Image::describe(Type<Image>& t) {
    t.inherit<Graphic>().field("sprite", &Image::sprite).field("fill_amount", &Image::fill_amount);
}

}  // namespace platform
