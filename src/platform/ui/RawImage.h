#pragma once
// RawImage: a texture shown as it is (downloaded or SDK-provided pictures).
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

class RawImage : public Graphic {
public:
    std::string texture;  // asset name; empty draws nothing but `color`

    static void describe(Type<RawImage>& t);
};

}  // namespace platform
