/*
 * Publishes itself as Instance on start and registers SwitchScene as an op, so it can be raised by
 * name. With no levelManager the call is logged and dropped, not kept for later.
 */
#include "progress/CutSceneScript.h"

#include "platform/core/Log.h"
#include "progress/levelManager.h"

using namespace platform;

void CutSceneScript::describe(Type<CutSceneScript>& t) {
    t.static_field("Instance", &CutSceneScript::Instance)
        .op("SwitchScene", &CutSceneScript::SwitchScene);
}

void CutSceneScript::on_start() {
    Instance = this;
}

void CutSceneScript::SwitchScene() {
    if (levelManager::Instance)
        levelManager::Instance->PlayGame();
    else
        log_warning("CutSceneScript on '", object().path(),
                    "': the cut-scene ended but no level-start manager is running");
}

MS_REGISTER_TYPE(CutSceneScript);
