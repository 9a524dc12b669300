/*
 * Each enabling schedules destruction of the whole object, not just this component, 0.3 seconds
 * later.
 */
#include "ads/DestroyAdsLoadPannel.h"

#include "platform/core/World.h"

using namespace platform;

void DestroyAdsLoadPannel::describe(Type<DestroyAdsLoadPannel>& t) { (void)t; }

void DestroyAdsLoadPannel::on_enable() { world().destroy(object(), kLifetime_s); }

MS_REGISTER_TYPE(DestroyAdsLoadPannel);
