/*
 * Puts a one-second delay before the fade: StartGame() schedules CallStartGame() by name, and that
 * starts it on the shared FadeInFadeOut.
 */
#include "progress/SecondScene.h"

#include "platform/core/Log.h"
#include "progress/FadeInFadeOut.h"

using namespace platform;

void SecondScene::describe(Type<SecondScene>& t) {
    t.op("StartGame", &SecondScene::StartGame).op("CallStartGame", &SecondScene::CallStartGame);
}

void SecondScene::StartGame() {
    invoke("CallStartGame", 1.0f);
}

void SecondScene::CallStartGame() {
    // Without a fade object the call ends in a warning.
    if (FadeInFadeOut::Instance)
        FadeInFadeOut::Instance->FadeIn2(1.0f);
    else
        log_warning("SecondScene on '", object().path(), "': no white fade in the scene");
}

MS_REGISTER_TYPE(SecondScene);
