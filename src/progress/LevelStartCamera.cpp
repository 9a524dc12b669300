/*
 * Two intro behaviours share one helper that starts play through the level controller's btn_Done,
 * the one place where the intro is closed. With no controller registered the call only logs a
 * warning, and the intro stays up.
 */
#include "progress/LevelStartCamera.h"

#include "platform/core/Log.h"
#include "progress/MyGameManager.h"

namespace {
void start_play(const platform::Behaviour& from) {
    if (MyGameManager::Instance)
        MyGameManager::Instance->btn_Done();
    else
        platform::log_warning("'", from.object().path(),
                              "': the intro ended but no level controller is running");
}
}  // namespace

void LevelStartCamera::StopLevelCamera() { start_play(*this); }

void LevelStartCamera::describe(platform::Type<LevelStartCamera>& t) {
    t.op("StopLevelCamera", &LevelStartCamera::StopLevelCamera);
}

void StartCamScript::StartGame() { start_play(*this); }

void StartCamScript::describe(platform::Type<StartCamScript>& t) {
    t.op("StartGame", &StartCamScript::StartGame);
}

MS_REGISTER_TYPE(LevelStartCamera);
MS_REGISTER_TYPE(StartCamScript);
