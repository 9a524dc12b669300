/*
 * Each enable schedules OffMuzzle, which deactivates the object, so showing it again restarts the
 * delay.
 */
#include "player/MuzzleOff.h"

using namespace platform;

void MuzzleOff::describe(Type<MuzzleOff>& t) { t.op("OffMuzzle", &MuzzleOff::OffMuzzle); }
void MuzzleOff::on_enable() { invoke("OffMuzzle", 0.1f); }
void MuzzleOff::OffMuzzle() { object().set_active(false); }

MS_REGISTER_TYPE(MuzzleOff);
