#pragma once
// Text: a line or block of text drawn in its object's rectangle.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

class Text : public Graphic {
public:
    std::string text;
    int font_size = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    static void describe(Type<Text>& t);
};

}  // namespace platform
