/*
 * Asks the game manager to run FlyCarToCar when an object tagged "FlyCar" enters; without a
 * manager nothing happens.
 */
#include "player/TriggerToChangeCar.h"

#include "progress/MyGameManager.h"

using namespace platform;

void TriggerToChangeCar::on_trigger_enter(const Contact& other) {
    if (other.other.compare_tag("FlyCar") && MyGameManager::Instance)
        MyGameManager::Instance->FlyCarToCar();
}

MS_REGISTER_TYPE(TriggerToChangeCar);
