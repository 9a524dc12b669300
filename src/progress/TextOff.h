#pragma once
// OffMe(), called from the scene (an animation's end), hides its object.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class TextOff : public platform::Behaviour {
public:
    void OffMe() { object().set_active(false); }

    static void describe(platform::Type<TextOff>& t);
};
