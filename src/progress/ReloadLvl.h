#pragma once
// Debug keys that jump between scenes: 0 loads build index 0, 9 index 1, 8 index 2, 7 index 3,
// 6 index 4 and 5 index 5. When several go down in one frame the first of that list wins.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class ReloadLvl : public platform::Behaviour {
public:
    void on_update() override;

    static void describe(platform::Type<ReloadLvl>&) {}
};
