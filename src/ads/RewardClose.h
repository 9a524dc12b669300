#pragma once
// The close action of the daily-reward panel: it opens the first-run gate of the main menu for
// good ("MMValue" = 1) and shows the main-menu panel.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class RewardClose : public platform::Behaviour {
public:
    /// Stores 1 under "MMValue" and asks the main-menu canvas to show its panel.
    void SetMMValue();

    static void describe(platform::Type<RewardClose>& t);
};
