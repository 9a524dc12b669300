#pragma once
// An advert-loading cover that removes itself shortly after it is shown.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class DestroyAdsLoadPannel : public platform::Behaviour {
public:
    static constexpr float kLifetime_s = 0.3f;

    void on_enable() override;

    static void describe(platform::Type<DestroyAdsLoadPannel>& t);
};
