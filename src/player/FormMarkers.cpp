/*
 * Turns contacts with a "top" object into showing or hiding UpperLimit.
 */
#include "player/FormMarkers.h"

#include "progress/MyGameManager.h"

using namespace platform;

void FlyingPlayer::touch(const Contact& contact, bool on) {
    if (!contact.other.compare_tag("top")) return;
    MyGameManager* gm = MyGameManager::Instance.get();
    // Stay contacts repeat, so a state that is already set is left alone.
    if (!gm || !gm->UpperLimit || gm->UpperLimit.active_self() == on) return;
    gm->UpperLimit.set_active(on);
}

MS_REGISTER_TYPE(gorilla);
MS_REGISTER_TYPE(FlyingPlayer);
