#pragma once
// The advert test screen's navigation: a main panel, a selection panel and a way into the level.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class AdsTest_Corvane : public platform::Behaviour {
public:
    platform::SceneObject MainMenuPannel;
    platform::SceneObject selectionPannel;

    void BtnMainMenu();
    void BtnSelection();
    void BtnGamePlay();

    static void describe(platform::Type<AdsTest_Corvane>& t);
};
