/*
 * Keeps running totals that on_start sets to zero; each AddScore call counts one kill, whatever
 * its points. GameOver changes only the first GameUI found, and does nothing when there is none.
 */
#include "progress/GameManager.h"

#include "platform/core/World.h"
#include "progress/GameUI.h"

using namespace platform;

void GameManager::describe(Type<GameManager>& t) {
    t.field("Score", &GameManager::Score)
        .field("Killed", &GameManager::Killed)
        .op("AddScore", &GameManager::AddScore)
        .op("GameOver", &GameManager::GameOver);
}

void GameManager::on_start() {
    Score = 0;
    Killed = 0;
}

void GameManager::AddScore(int score) {
    Score += score;
    Killed += 1;
}

void GameManager::GameOver() {
    if (GameUI* ui = world().find_first<GameUI>()) ui->Mode = GameUI::kGameOver;
}

MS_REGISTER_TYPE(GameManager);
