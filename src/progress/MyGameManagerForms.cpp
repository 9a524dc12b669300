// The level controller's form switching: the robot turning into a car, flying car, lion,
// flying lion or ship and back, and the per-frame view switch that follows a transition.
#include "enemies/AIContoller.h"
#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/kits/MiniMap.h"
#include "platform/store/SettingsStore.h"
#include "platform/vehicle/CarFollowCamera.h"
#include "player/FormMarkers.h"
#include "progress/CarCamera.h"
#include "progress/HeroCamera.h"
#include "progress/MyGameManager.h"
#include "progress/Preferences.h"

using namespace platform;

namespace {

void show(SceneObject o, bool on) {
    if (o) o.set_active(on);
}

// Put a at b: a takes b's world position and rotation.
void put_at(SceneObject a, SceneObject b) {
    if (a && b) a.set_position_and_rotation(b.position(), b.rotation());
}

constexpr float kRobotToCarDistance = 12.0f;
constexpr float kCreatureDistance = 10.0f;
constexpr float kFlyCarLift = 2.0f;
constexpr float kFlyLionLift = 10.0f;
constexpr float kFindFlyingDelay_s = 1.5f;
constexpr float kFindGorillaDelay_s = 3.5f;
constexpr float kFindGorillaAfterLanding_s = 5.0f;
constexpr float kAssignMapDelay_s = 4.0f;
constexpr float kTutorialDelay_s = 4.0f;

}  // namespace

ThirdPersonCamera* MyGameManager::third_person_camera() const {
    if (vr && vr->camera) return vr->camera.get();
    return TransformerCamera.get_component<ThirdPersonCamera>();
}

void MyGameManager::set_minimap_target(SceneObject target) {
    if (auto* map = MiniMap.get_component<platform::MiniMap>()) map->set_target(target);
}

void MyGameManager::ConversionBtn() {
    if (gameMode >= 2 && gameMode <= 4)
        show(RobotToTruckButton, true);
    else if (gameMode == 5)
        show(RobotToLionButton, true);
    else if (gameMode == 6)
        show(RobotToSpaceShipButton, true);
}

void MyGameManager::PlayerToOn(int mode) {
    if (mode < 2 || mode > 6) return;
    show(at(TrasformerPlayers, mode - 2, "TrasformerPlayers"), true);
}

void MyGameManager::AimLock() {
    if (!has_mode_slot()) return;
    vr = at(TrasformerPlayers, mode_slot(), "TrasformerPlayers").get_component<ThirdPersonCharacter>();
}

void MyGameManager::FormKeys() {
    Input& input = world().service<Input>();
    if (input.get_key_down("E") && CurPlayerType == 1) {
        if (ThirdPersonCamera* cam = third_person_camera()) cam->default_distance = kRobotToCarDistance;
        PlayerNumber = 2;
        show(RobotToLionButton, false);
        platform::TouchControls::ChangeOccour2 = true;
        world().service<Sound>().play_ui(RobotToBike);
        show(TransGamePlay, false);
        ConvertAnimToPlay(gameMode);
        LastType = 1;
    }
    if (input.get_key("T") && CurPlayerType == 3) FlyCarToCar();
}

void MyGameManager::ConvertAnimToPlay(int mode) {
    if (mode < 2 || mode > 6) return;
    const int slot = mode - 2;
    SceneObject rig = at(RotatingTransformer, slot, "RotatingTransformer");
    SceneObject robot = at(TrasformerPlayers, slot, "TrasformerPlayers");
    put_at(rig, robot);
    show(rig, true);
    show(at(RoboRotater, slot, "RoboRotater"), true);
    show(robot, false);
}

void MyGameManager::btnCarToTransformer() {
    world().service<Sound>().play_ui(RobotToBike);
    show(VehicleCanvas, false);
    show(CarRunning, false);
    LastType = 4;
    if (!has_mode_slot()) return;
    SceneObject rig = at(FormulaToRobotAnim, mode_slot(), "FormulaToRobotAnim");
    put_at(rig, CarRunning);
    show(rig, true);
}

void MyGameManager::FlyingTutorial(const char* key) {
    SettingsStore& store = SettingsStore::current();
    if (Preferences::Instance().Level() == 1 && store.get_int(key, 0) == 0) {
        invoke("ActiveTutorialPanel", kTutorialDelay_s);
        store.set_int(key, 1);
        store.save();
    }
}

void MyGameManager::CarToFlyCar() {
    FlyEnemiesActive();
    FlyEnemyMapOn();
    show(KillFlyEnemy, true);
    invoke("FindFlying", kFindFlyingDelay_s);
    CurPlayerStatus = 1;
    show(TransGamePlay, false);
    show(VehicleCanvas, false);
    show(CarFiringControlBtn, false);
    SceneObject flying = at(FlyingCars, character_slot(), "FlyingCars");
    if (flying && CarRunning)
        flying.set_position_and_rotation(CarRunning.position() + Vec3(0.0f, kFlyCarLift, 0.0f),
                                         CarRunning.rotation());
    CurPlayerType = 3;
    show(FlyCarButton, true);
    show(FlyingCarFiring, true);
    platform::TouchControls::PlayerState = 3;
    platform::TouchControls::ChangeOccour = true;
    LastType = 2;
    ChangeEventCall = true;
    show(CarRunning, false);
    show(flying, true);
    CarFlying = flying;
    if (auto* cam = AirCamera.get_component<CarCamera>()) cam->target = CarFlying;
    show(MainCamera, false);
    FlyingTutorial("Once");
}

void MyGameManager::FlyCarToCar() {
    FlyEnemyMapOff();
    show(KillGroundEnemy, true);
    findedbull2 = nullptr;
    SceneObject car = at(CarPlayers, character_slot(), "CarPlayers");
    if (car) {
        car.set_position_and_rotation(CarFlying ? CarFlying.position() : car.position(),
                                      quat_identity());
        show(car, true);
    }
    CarRunning = car;
    show(CarFiringControlBtn, true);
    CurPlayerType = 2;
    LastType = 3;
    platform::TouchControls::PlayerState = 2;
    platform::TouchControls::ChangeOccour = true;
    ChangeEventCall = true;
    LandEnemiesActive();
    show(CarFlying, false);
    CurPlayerStatus = 0;
}

void MyGameManager::RobotToCreature(std::vector<SceneObject>& rigs, bool ship) {
    PlayerNumber = 1;
    if (ship) {
        FlyEnemiesActive();
        FlyEnemyMapOn();
    }
    if (ThirdPersonCamera* cam = third_person_camera()) cam->default_distance = kCreatureDistance;
    world().service<Sound>().play_ui(conversionsound);
    show(TouchControls, false);
    show(RobotToLionButton, false);
    if (!ship) {
        FlyEnemiesActive();
        FlyEnemyMapOn();
    }
    invoke("Find_Gorilla", kFindGorillaDelay_s);
    if (!has_mode_slot()) return;
    SceneObject robot = at(TrasformerPlayers, mode_slot(), "TrasformerPlayers");
    show(robot, false);
    SceneObject rig = at(rigs, mode_slot(), ship ? "RobotToShipAnimPlayer" : "RobotToLionAnimPlayer");
    put_at(rig, robot);
    show(rig, true);
}

void MyGameManager::BtnRobotToLion() { RobotToCreature(RobotToLionAnimPlayer, false); }
void MyGameManager::BtnRobotToShip() { RobotToCreature(RobotToShipAnimPlayer, true); }

void MyGameManager::CreatureToRobot(std::vector<SceneObject>& rigs, bool ship) {
    Sound& sound = world().service<Sound>();
    if (ship) sound.play_ui(conversionsound);
    FlyEnemyMapOff();
    if (!ship) sound.play_ui(conversionsound);
    show(LionToRobotButton, false);
    show(LionToFlyLionBtn, false);
    show(TouchControls, false);
    show(CarRunning, false);
    invoke("assignmaptodragon", kAssignMapDelay_s);
    set_minimap_target(at(TrasformerPlayers, character_slot(), "TrasformerPlayers"));
    if (!has_mode_slot()) return;
    SceneObject rig = at(rigs, mode_slot(), ship ? "ShipToRobotAnimPlayer" : "LionToRobotAnimPlayer");
    put_at(rig, CarRunning);
    show(rig, true);
}

void MyGameManager::BtnLionToRobot() { CreatureToRobot(LionToRobotAnimPlayer, false); }
void MyGameManager::BtnShipToRobot() { CreatureToRobot(ShipToRobotAnimPlayer, true); }

void MyGameManager::LionToFlyingLion() {
    FlyEnemiesActive();
    FlyEnemyMapOn();
    show(KillFlyEnemy, true);
    invoke("FindFlying", kFindFlyingDelay_s);
    show(TouchControls, false);
    SceneObject flying = at(FlyingLions, character_slot(), "FlyingLions");
    if (flying && CarRunning)
        flying.set_position_and_rotation(CarRunning.position() + Vec3(0.0f, kFlyLionLift, 0.0f),
                                         CarRunning.rotation());
    CurPlayerType = 3;
    show(FlyingLionToLionBtn, true);
    show(LionToFlyLionBtn, false);
    show(LionToRobotButton, false);
    show(FlyingCarFiring, true);
    platform::TouchControls::PlayerState = 3;
    platform::TouchControls::ChangeOccour = true;
    LastType = 2;
    ChangeEventCall = true;
    show(CarRunning, false);
    show(flying, true);
    CarFlying = flying;
    if (auto* cam = AirCamera.get_component<CarCamera>()) cam->target = CarFlying;
    show(MainCamera, false);
    show(AnimalCamera, false);
    CurPlayerStatus = 1;
    FlyingTutorial("Once2");
}

void MyGameManager::FlyingLionToLion() {
    FlyEnemyMapOff();
    findedbull2 = nullptr;
    show(KillGroundEnemy, true);
    SceneObject lion = at(LionPlayer, character_slot(), "LionPlayer");
    if (lion) {
        lion.set_position_and_rotation(CarFlying ? CarFlying.position() : lion.position(),
                                       quat_identity());
        show(lion, true);
    }
    CarRunning = lion;
    CurPlayerType = 2;
    LastType = 6;
    ChangeEventCall = true;
    show(CarRunning, true);
    show(CarFlying, false);
    show(FlyingLionToLionBtn, false);
    show(LionToRobotButton, true);
    show(LionToFlyLionBtn, true);
    show(FlyingCarFiring, false);
    show(TouchControls, true);
    CurPlayerStatus = 0;
    show(AirGamePlay, false);
    show(AnimalCamera, true);
    if (auto* hc = CarRunning.get_component<HeroCamera>()) hc->cam = AnimalCamera;
    LandEnemiesActive();
    invoke("Find_Gorilla", kFindGorillaAfterLanding_s);
}

// The driving camera follows whichever car is on the ground now.
static void follow_car(SceneObject camera, SceneObject car) {
    if (auto* follow = camera.get_component<CarFollowCamera>()) follow->target = car;
}

void MyGameManager::ViewSwitch() {
    if (!ChangeEventCall || GameEnd) return;
    if (LastType == 1 || LastType == 3) follow_car(VehicleCamera, CarRunning);
    show(GamePlayPanel, true);
    switch (LastType) {
        case 1:
            show(TransGamePlay, false);
            show(TransformerCamera, false);
            show(VehicleCamera, true);
            show(VehicleCanvas, true);
            show(btnPauseO, false);
            set_minimap_target(CarRunning);
            show(SweatchWeaponButton, false);
            show(CarFiringControlBtn, true);
            break;
        case 2:
            show(VehicleCamera, false);
            show(VehicleCanvas, false);
            show(AirCamera, true);
            show(AirGamePlay, true);
            show(btnPauseO, true);
            set_minimap_target(CarFlying);
            break;
        case 3:
            show(VehicleCamera, true);
            show(VehicleCanvas, true);
            set_minimap_target(CarRunning);
            show(AirCamera, false);
            show(AirGamePlay, false);
            show(FlyCarButton, false);
            show(FlyingCarFiring, false);
            show(btnPauseO, false);
            show(SweatchWeaponButton, false);
            break;
        case 4:
            show(TransGamePlay, true);
            show(TransformerCamera, true);
            show(VehicleCamera, false);
            show(VehicleCanvas, false);
            show(btnPauseO, true);
            set_minimap_target(at(TrasformerPlayers, character_slot(), "TrasformerPlayers"));
            show(SweatchWeaponButton, true);
            show(CarFiringControlBtn, false);
            break;
        case 5:
            set_minimap_target(CarRunning);
            break;
        case 6:
            set_minimap_target(CarRunning);
            show(AirCamera, false);
            break;
        default:
            break;
    }
    ChangeEventCall = false;
}

void MyGameManager::switchWeapons() {
    HeroWeapon* w = nullptr;
    if (CurPlayerType == 1)
        w = at(TrasformerPlayers, character_slot(), "TrasformerPlayers").get_component<HeroWeapon>();
    else if (CurPlayerType == 3)
        w = CarFlying.get_component<HeroWeapon>();
    if (w) w->CurrentWeapon = w->CurrentWeapon == 1 ? 0 : 1;
}

void MyGameManager::Find_bull() {
    SceneObject bull = world().find_with_tag("BullPlayer");
    findedbull = bull ? bull.get_component_in_parent<HeroWeapon>() : nullptr;
}

void MyGameManager::Find_Gorilla() {
    gorilla* g = world().find_first<gorilla>();
    findedbull3 = g ? g->object().get_component<HeroWeapon>() : nullptr;
}

void MyGameManager::FindFlying() {
    FlyingPlayer* f = world().find_first<FlyingPlayer>();
    findedbull2 = f ? f->object().get_component_in_parent<HeroWeapon>() : nullptr;
}

void MyGameManager::assignmaptodragon() {
    set_minimap_target(at(TrasformerPlayers, character_slot(), "TrasformerPlayers"));
    cancel_invoke("assignmaptodragon");
}

SceneObject MyGameManager::level_child(int index) const {
    SceneObject level = at(Levels, curLevel - 1, "Levels");
    return level ? level.child(index) : SceneObject();
}

std::vector<MyGameManager::Handle<MapMarker>> MyGameManager::markers_under(SceneObject group) const {
    std::vector<Handle<MapMarker>> out;
    for (MapMarker* m : group.get_components_in_children<MapMarker>(false)) out.emplace_back(m);
    return out;
}

void MyGameManager::FlyEnemiesActive() {
    show(level_child(2), true);
    mm = markers_under(level_child(1));
    for (auto& m : mm)
        if (m) m->set_shown(false);
}

void MyGameManager::FlyEnemyMapOn() {
    mm3 = markers_under(level_child(2));
    for (auto& m : mm3)
        if (m) m->set_shown(true);
}

void MyGameManager::FlyEnemyMapOff() {
    mm3 = markers_under(level_child(2));
    for (auto& m : mm3)
        if (m) m->set_shown(false);
    invoke("FlyEnemyOff", 2.0f);
}

void MyGameManager::FlyEnemyOff() {
    show(level_child(2), false);
    cancel_invoke("FlyEnemyOff");
}

void MyGameManager::LandEnemiesActive() {
    mm2 = markers_under(level_child(1));
    for (auto& m : mm2)
        if (m) m->set_shown(true);
}
