/*
 * Checks the tag of whatever enters the trigger and only writes to the log, changing no state.
 */
#include "enemies/CheckBulletHit.h"

#include "platform/core/Log.h"

using namespace platform;

void CheckBulletHit::on_start() {
    log_info("CheckBulletHit Active");
}

void CheckBulletHit::on_trigger_enter(const Contact& contact) {
    if (contact.other.compare_tag("RoboEnemy")) log_info("Bullet Hit RoboEnemy In CheckBulletHit ");
}

MS_REGISTER_TYPE(CheckBulletHit);
