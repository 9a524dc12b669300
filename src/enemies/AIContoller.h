#pragma once
// The level's traffic manager: keeps the transform that traffic and enemies chase (the player's
// current form, retargeted as the player changes form) and the templates and limits the traffic
// spawner builds cars and pedestrians from. Key R reloads the level.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TemplateName.h"
#include "platform/core/TypeRegistry.h"

class AIContoller : public platform::Behaviour {
public:
    static inline platform::Handle<AIContoller> manager;

    int maxChaseVehicles = 8;
    int maxVehicles = 0;
    int maxHumans = 0;
    std::vector<platform::TemplateName> vehiclesPrefabs;
    std::vector<platform::TemplateName> vehiclesChasePrefabs;
    std::vector<platform::TemplateName> humansPrefabs;
    // Live counts, kept by the traffic code.
    int currentVehicles = 0;
    int currentCahseVehicles = 0;
    int currentHumans = 0;

    /// The player's forms: 0 the robot, 1 the vehicle or creature (modes 2-4), 2 that form in
    /// modes 5 and 6.
    std::vector<platform::SceneObject> ActiveCamera;
    platform::SceneObject player;
    int curplayer = 0;
    int gamemode = 0;

    void on_create() override;
    void on_start() override;
    void on_update() override;
    void GiveRobotPlayerToAI();
    void GiveBikePlayerToAI();
    void GiveLizardPlayerToAI();
    /// The last form of ActiveCamera whose object is active.
    void GetPlayer();

    static void describe(platform::Type<AIContoller>& t);

private:
    void point_at(int index_modes_2_to_4, int index_modes_5_6);
    void read_progress();
};
