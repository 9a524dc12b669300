/*
 * Schedules Switch() once from on_start(), using the delay set in the time field.
 */
#include "progress/SceneSwitch_Zorv.h"

#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

void SceneSwitch_Zorv::describe(Type<SceneSwitch_Zorv>& t) {
    t.field("time", &SceneSwitch_Zorv::time).op("Switch", &SceneSwitch_Zorv::Switch);
}

void SceneSwitch_Zorv::on_start() {
    // The string must match the operation name registered in describe().
    invoke("Switch", static_cast<float>(time));
}

void SceneSwitch_Zorv::Switch() {
    world().service<SceneManager>().load(1);
}

MS_REGISTER_TYPE(SceneSwitch_Zorv);
