#pragma once
// The showroom's dresser: when shown, it skins the chosen character's robot and vehicle for the
// game mode (each material's "_MainTex" := that character's texture), and now and then plays one
// of its voice clips.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"

class SelectionManager : public platform::Behaviour {
public:
    static constexpr float kClipInterval_s = 10.0f;

    platform::Handle<platform::Material> CarRobotMat, CarMat;
    std::vector<std::string> CarRobotTxtr, CarMatTxtr;
    platform::Handle<platform::Material> BikeRobotMat, BikeMat;
    std::vector<std::string> BikeRobotTexr, BikeMatTxtr;
    platform::Handle<platform::Material> TankRobotMat, TankWheelMat, TankMat;
    std::vector<std::string> TankRobotTxtr, TankWheelTxtr, TankMatTxtr;
    platform::Handle<platform::Material> JetRobotMat, JetMat, FFMAt;
    std::vector<std::string> JetRobotTxtr, Jettxtr, FFTextr;
    platform::Handle<platform::Material> ShipRobotMat, ShipMat;
    std::vector<std::string> ShipRobotTxtr, ShipMatTxtr;
    std::vector<platform::AudioClip> clips;
    float Soundtimer = 15.0f;

    void on_enable() override;
    void on_update() override;
    static void describe(platform::Type<SelectionManager>& t);

private:
    struct Skin {
        platform::Handle<platform::Material>* material;
        std::vector<std::string>* textures;
    };
    std::vector<Skin> skins_of(int mode);

    int _gamemode = 0;
    int _selectedpnum = 0;
};
