/*
 * Logs the name and tag of the touching object on each contact-stay call, with an extra line for
 * the tag "RoboEnemy".
 */
#include "player/killEnemyByFire.h"

#include "platform/core/Log.h"

using namespace platform;

void killEnemyByFire::describe(Type<killEnemyByFire>&) {}

void killEnemyByFire::on_collision_stay(const Contact& contact) {
    log_info("Detecting ", contact.other.name());
    log_info("Detectinggg ", contact.other.tag());
    if (contact.other.compare_tag("RoboEnemy")) log_info("Detecting RoboEnemy2");
}

MS_REGISTER_TYPE(killEnemyByFire);
