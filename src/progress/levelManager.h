#pragma once
// The level-start manager: on the level's first frame it shows the chosen level and moves the
// chosen character to that level's spawn point; PlayGame does the same at the end of an intro
// cut-scene.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class levelManager : public platform::Behaviour {
public:
    using SceneObject = platform::SceneObject;

    static inline platform::Handle<levelManager> Instance;

    std::vector<SceneObject> Levels;
    std::vector<SceneObject> Players;
    std::vector<SceneObject> spawningPoints;
    int curLevel = 1;
    int selectedPlayer = 1;
    int gamemode = 0;
    SceneObject LevelOnCamera;
    SceneObject CutScene;
    SceneObject InstructionPanel;
    SceneObject InstructionPanel2;
    SceneObject CanvasGP;
    platform::AudioClip GPSound;

    void on_start() override;
    void LevelActive();
    void PlayGame();

    static void describe(platform::Type<levelManager>& t);

private:
    void PlacePlayer();
};
