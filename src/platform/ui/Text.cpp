/*
 * Registers Text and describes its string, font size and alignment after the fields inherited from
 * Graphic.
 */
#include "platform/ui/Text.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

MS_REGISTER_TYPE(Text);

void Text::describe(Type<Text>& t) {
    t.inherit<Graphic>()
        .field("text", &Text::text)
        .field("font_size", &Text::font_size)
        .field("alignment", &Text::alignment);
}

}  // namespace platform
