/*
 * Switches between two panels and loads the level scene, with each action registered by name as an
 * operation. The two panel actions each set both panels, so the result does not depend on which
 * was showing before.
 */
#include "ads/AdsTest_Corvane.h"

#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

void AdsTest_Corvane::describe(Type<AdsTest_Corvane>& t) {
    t.field("MainMenuPannel", &AdsTest_Corvane::MainMenuPannel)
        .field("selectionPannel", &AdsTest_Corvane::selectionPannel)
        .op("BtnMainMenu", &AdsTest_Corvane::BtnMainMenu)
        .op("BtnSelection", &AdsTest_Corvane::BtnSelection)
        .op("BtnGamePlay", &AdsTest_Corvane::BtnGamePlay);
}

void AdsTest_Corvane::BtnMainMenu() {
    MainMenuPannel.set_active(true);
    selectionPannel.set_active(false);
}

void AdsTest_Corvane::BtnSelection() {
    MainMenuPannel.set_active(false);
    selectionPannel.set_active(true);
}

void AdsTest_Corvane::BtnGamePlay() {
    // The scene is chosen by this name, not by a build index.
    world().service<SceneManager>().load("GamePlay");
}

MS_REGISTER_TYPE(AdsTest_Corvane);
