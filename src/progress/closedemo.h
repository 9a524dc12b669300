#pragma once
// CloseDemo(), bound to a button, quits the application.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class closedemo : public platform::Behaviour {
public:
    void CloseDemo();

    static void describe(platform::Type<closedemo>& t);
};
