/*
 * Hands the menu load to a SceneLoader, trying its own object before the whole world, and falls
 * back to a direct SceneManager load with a warning when there is none. LoadScene is also
 * registered by name as an operation.
 */
#include "progress/SwitchSplashScene.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/SceneLoader.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

namespace {
constexpr const char* kMenuScene = "MainMenu";
}

void SwitchSplashScene::describe(Type<SwitchSplashScene>& t) {
    t.op("LoadScene", &SwitchSplashScene::LoadScene);
}

void SwitchSplashScene::on_start() {
    SceneLoader* loader = object().get_component<SceneLoader>();
    if (!loader) loader = world().find_first<SceneLoader>();
    if (loader) {
        loader->load_scene(kMenuScene);
        // Without this return the direct load below would be requested as well.
        return;
    }
    log_warning("SwitchSplashScene on '", object().path(),
                "': the scene has no SceneLoader; loading the menu without a loading screen");
    LoadScene();
}

void SwitchSplashScene::LoadScene() {
    world().service<SceneManager>().load(kMenuScene);
}

MS_REGISTER_TYPE(SwitchSplashScene);
