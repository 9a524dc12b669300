#pragma once
// A fill image over buttons that blocks input while an advert may still come up: it fills over
// about 200 frames each time it is shown, then hides itself.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Image.h"

class ButtonBloker : public platform::Behaviour {
public:
    static constexpr float kFillPerFrame = 0.005f;

    platform::Handle<platform::Image> image;  // its own image

    void on_create() override;
    void on_start() override;
    void on_update() override;

    static void describe(platform::Type<ButtonBloker>& t);
};
