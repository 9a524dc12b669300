#pragma once
// A test screen for the level flow: buttons that show the pause, game-over and success panels
// over a stand-in "game on" panel, and one that goes back to the menu.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class GamePlayTest_Corvane : public platform::Behaviour {
public:
    platform::SceneObject pasuePannel;
    platform::SceneObject gameOverPannel;
    platform::SceneObject gameSuccessPannel;
    platform::SceneObject gameOn;

    void btnPause();
    void btnGameOver();
    void btnGameSuccess();
    void btnBack();
    void btnBackMainMenu();

    static void describe(platform::Type<GamePlayTest_Corvane>& t);

private:
    void show_only(platform::SceneObject panel);
    void hide_panels();
};
