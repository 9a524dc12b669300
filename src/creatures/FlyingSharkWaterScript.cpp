/*
 * Turns the layer found in on_start on while water contact lasts and off when it ends.
 */
#include "creatures/FlyingSharkWaterScript.h"

#include "creatures/WaterOverlay.h"

using namespace platform;

void FlyingSharkWaterScript::describe(Type<FlyingSharkWaterScript>&) {}

void FlyingSharkWaterScript::on_start() {
    waterLayer1 = WaterOverlay::find_layer(world(), *this);
}

void FlyingSharkWaterScript::on_trigger_stay(const Contact& contact) {
    // The empty braces take the place of the bubble object, as this creature has none.
    if (WaterOverlay::is_water(contact)) WaterOverlay::show(waterLayer1, {}, true);
}

void FlyingSharkWaterScript::on_trigger_exit(const Contact& contact) {
    if (WaterOverlay::is_water(contact)) WaterOverlay::show(waterLayer1, {}, false);
}

MS_REGISTER_TYPE(FlyingSharkWaterScript);
