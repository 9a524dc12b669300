/*
 * Shift activates OtherPlayer and changes nothing else, so the current form stays as it is.
 */
#include "player/ShiftPlayer.h"

using namespace platform;

void ShiftPlayer::describe(Type<ShiftPlayer>& t) {
    t.field("OtherPlayer", &ShiftPlayer::OtherPlayer).op("Shift", &ShiftPlayer::Shift);
}

void ShiftPlayer::Shift() { OtherPlayer.set_active(true); }

MS_REGISTER_TYPE(ShiftPlayer);
