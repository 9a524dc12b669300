/*
 * Switches between a play panel and three others by turning objects on and off. The show buttons
 * go through show_only, and btnBack reverses what they did. No separate state is kept, so the
 * panels' own active flags are the only record of what is showing.
 */
#include "connectivity/GamePlayTest_Corvane.h"

#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

void GamePlayTest_Corvane::describe(Type<GamePlayTest_Corvane>& t) {
    t.field("pasuePannel", &GamePlayTest_Corvane::pasuePannel)
        .field("gameOverPannel", &GamePlayTest_Corvane::gameOverPannel)
        .field("gameSuccessPannel", &GamePlayTest_Corvane::gameSuccessPannel)
        .field("gameOn", &GamePlayTest_Corvane::gameOn)
        .op("btnPause", &GamePlayTest_Corvane::btnPause)
        .op("btnGameOver", &GamePlayTest_Corvane::btnGameOver)
        .op("btnGameSuccess", &GamePlayTest_Corvane::btnGameSuccess)
        .op("btnBack", &GamePlayTest_Corvane::btnBack)
        .op("btnBackMainMenu", &GamePlayTest_Corvane::btnBackMainMenu);
}

// Expects the other two panels to be down already, as btnBack leaves them, since only gameOn is
// turned off here.
void GamePlayTest_Corvane::show_only(SceneObject panel) {
    panel.set_active(true);
    gameOn.set_active(false);
}

void GamePlayTest_Corvane::hide_panels() {
    gameOverPannel.set_active(false);
    gameSuccessPannel.set_active(false);
    pasuePannel.set_active(false);
}

void GamePlayTest_Corvane::btnPause() {
    show_only(pasuePannel);
}
void GamePlayTest_Corvane::btnGameOver() {
    show_only(gameOverPannel);
}
void GamePlayTest_Corvane::btnGameSuccess() {
    show_only(gameSuccessPannel);
}

// Works from whichever panel is up, because hide_panels turns off all three without asking.
void GamePlayTest_Corvane::btnBack() {
    hide_panels();
    gameOn.set_active(true);
}

// Unlike btnBack, this leaves gameOn alone, so play is not shown again before the load.
void GamePlayTest_Corvane::btnBackMainMenu() {
    hide_panels();
    world().service<SceneManager>().load(1);
}

MS_REGISTER_TYPE(GamePlayTest_Corvane);
