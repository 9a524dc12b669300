#pragma once
// The score keeper of the air-combat levels: points and kills scored by the player's hand.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class GameManager : public platform::Behaviour {
public:
    int Score = 0;
    int Killed = 0;

    void on_start() override;
    /// Adds the points and counts one kill.
    void AddScore(int score);
    /// Puts the scene's score display into its game-over mode.
    void GameOver();

    static void describe(platform::Type<GameManager>& t);
};
