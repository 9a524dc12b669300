#pragma once
// Marker behaviours without logic, placed on player forms so that code can find them: the
// gorilla form and the flying forms.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class gorilla : public platform::Behaviour {
public:
    static void describe(platform::Type<gorilla>&) {}
};

class FlyingPlayer : public platform::Behaviour {
public:
    static void describe(platform::Type<FlyingPlayer>&) {}
};
