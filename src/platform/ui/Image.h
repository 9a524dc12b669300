#pragma once
// Image: a sprite (by asset name) with a fill amount for bars and timers. The fill always lies
// in 0..1; adding past full stops at exactly 1. Disabling the behaviour hides the image.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/UnitFloat.h"

namespace platform {

class Image : public Graphic {
public:
    std::string sprite;  // asset name; empty draws a plain rectangle in `color`
    UnitFloat fill_amount{1.0f};

    static void describe(Type<Image>& t);
};

}  // namespace platform
