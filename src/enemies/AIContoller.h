#pragma once
// The level's traffic manager. This first version keeps the transform that traffic and enemies
// chase (the player's current form) and retargets it as the player changes form; the traffic
// templates and limits come with the enemies.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class AIContoller : public platform::Behaviour {
public:
    static inline platform::Handle<AIContoller> manager;

    /// The player's forms: 0 the robot, 1 the vehicle or creature (modes 2-4), 2 that form in
    /// modes 5 and 6.
    std::vector<platform::SceneObject> ActiveCamera;
    platform::SceneObject player;
    int curplayer = 0;
    int gamemode = 0;

    void on_create() override;
    void GiveRobotPlayerToAI();
    void GiveBikePlayerToAI();
    void GiveLizardPlayerToAI();
    /// The last form of ActiveCamera whose object is active.
    void GetPlayer();

    static void describe(platform::Type<AIContoller>& t);

private:
    void point_at(int index_modes_2_to_4, int index_modes_5_6);
};
