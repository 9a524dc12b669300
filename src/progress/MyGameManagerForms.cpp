// The level controller's form switching: the robot turning into a car, flying car, lion,
// flying lion or ship and back, and the per-frame view switch that follows a transition.
#include "platform/audio/Sound.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/kits/MiniMap.h"
#include "platform/store/SettingsStore.h"
#include "platform/vehicle/CarFollowCamera.h"
#include "player/FormMarkers.h"
#include "player/RigPose.h"
#include "progress/CarCamera.h"
#include "progress/HeroCamera.h"
#include "progress/MyGameManager.h"
#include "progress/Preferences.h"

using namespace platform;
using rig::put_at;

namespace {

// Becomes the follow camera's default_distance when FormKeys starts the change from robot to car;
// RobotToCreature uses the shorter value below.
constexpr float kRobotToCarDistance = 12.0f;
constexpr float kCreatureDistance = 10.0f;
// Added to the ground form's height at take-off: a car at y = 1 starts flying at y = 3, a lion at
// y = 1 starts at y = 11.
constexpr float kFlyCarLift = 2.0f;
constexpr float kFlyLionLift = 10.0f;
constexpr float kFindFlyingDelay_s = 1.5f;
constexpr float kFindGorillaDelay_s = 3.5f;
constexpr float kFindGorillaAfterLanding_s = 5.0f;
constexpr float kAssignMapDelay_s = 4.0f;
constexpr float kTutorialDelay_s = 4.0f;

}  // namespace

// Prefers the camera of the character that AimLock stored in vr, and falls back to the component
// on TransformerCamera while vr is empty or has no camera. The result can be null, so callers test
// it.
ThirdPersonCamera* MyGameManager::third_person_camera() const {
    if (vr && vr->camera) return vr->camera.get();
    return TransformerCamera.get_component<ThirdPersonCamera>();
}

void MyGameManager::set_minimap_target(SceneObject target) {
    // The member MiniMap hides the type of the same name inside this class, so the component type
    // needs its platform:: prefix. The same holds for platform::TouchControls further down.
    if (auto* map = MiniMap.get_component<platform::MiniMap>()) map->set_target(target);
}

// Shows the conversion button that fits the mode: the truck for 2 to 4, the lion for 5, the ship
// for 6. Other modes, free roam included, get no button here.
void MyGameManager::ConversionBtn() {
    if (gameMode >= 2 && gameMode <= 4)
        RobotToTruckButton.set_active(true);
    else if (gameMode == 5)
        RobotToLionButton.set_active(true);
    else if (gameMode == 6)
        RobotToSpaceShipButton.set_active(true);
}

void MyGameManager::PlayerToOn(int mode) {
    // Rejecting other modes first keeps mode - 2 within slots 0 to 4; robot_form would report an
    // error for a negative slot.
    if (mode < 2 || mode > 6) return;
    robot_form(mode - 2).set_active(true);
}

// Caches the mode's robot in vr, which third_person_camera then asks for its camera. If the robot
// has no ThirdPersonCharacter, vr ends up null and TransformerCamera is used instead.
void MyGameManager::AimLock() {
    if (!has_mode_slot()) return;
    vr = robot_form(mode_slot()).get_component<ThirdPersonCharacter>();
}

void MyGameManager::FormKeys() {
    Input& input = world().service<Input>();
    // Accepted in robot form only. The press starts the rig but leaves CurPlayerType at 1 and does
    // not raise ChangeEventCall, so the view stays as it is until that flag is set elsewhere.
    if (input.get_key_down("E") && CurPlayerType == 1) {
        if (ThirdPersonCamera* cam = third_person_camera()) cam->default_distance = kRobotToCarDistance;
        PlayerNumber = 2;
        RobotToLionButton.set_active(false);
        platform::TouchControls::ChangeOccour2 = true;
        world().service<Sound>().play_ui(RobotToBike);
        TransGamePlay.set_active(false);
        ConvertAnimToPlay(gameMode);
        LastType = 1;
    }
    // This key is read as held, not as pressed once. FlyCarToCar sets CurPlayerType to 2, so the
    // test fails on the next frame and holding the key lands the car once.
    if (input.get_key("T") && CurPlayerType == 3) FlyCarToCar();
}

// Swaps the robot for its conversion rig. The slot is the mode less 2, so mode 4 uses entry 2 of
// RotatingTransformer, RoboRotater and TrasformerPlayers alike.
void MyGameManager::ConvertAnimToPlay(int mode) {
    if (mode < 2 || mode > 6) return;
    const int slot = mode - 2;
    SceneObject rig = scene_object(*this, RotatingTransformer, slot, "RotatingTransformer");
    SceneObject robot = robot_form(slot);
    // The rig takes the robot's pose before it is shown, so the change starts where the robot
    // stood.
    put_at(rig, robot);
    rig.set_active(true);
    scene_object(*this, RoboRotater, slot, "RoboRotater").set_active(true);
    robot.set_active(false);
}

void MyGameManager::btnCarToTransformer() {
    world().service<Sound>().play_ui(RobotToBike);
    VehicleCanvas.set_active(false);
    CarRunning.set_active(false);
    // Selects the robot view in ViewSwitch, which acts on it once ChangeEventCall is raised; this
    // method does not raise it.
    LastType = 4;
    if (!has_mode_slot()) return;
    SceneObject rig = scene_object(*this, FormulaToRobotAnim, mode_slot(), "FormulaToRobotAnim");
    // CarRunning is hidden by now but still referenced, and it supplies the place where the rig
    // plays.
    put_at(rig, CarRunning);
    rig.set_active(true);
}

void MyGameManager::FlyingTutorial(const char* key) {
    SettingsStore& store = SettingsStore::current();
    // Each key gives one tutorial, on level 1 alone. The flag is stored when the panel is
    // scheduled, not when it appears, so a second take-off within the four seconds does not
    // schedule it again.
    if (Preferences::Instance().Level() == 1 && store.get_int(key, 0) == 0) {
        invoke("ActiveTutorialPanel", kTutorialDelay_s);
        store.set_int(key, 1);
        store.save();
    }
}

// The first steps of every take-off: the flying enemies wake, their markers show, and the
// flying form's weapon is looked up a moment later.
void MyGameManager::WakeFlyingEnemies() {
    FlyEnemiesActive();
    FlyEnemyMapOn();
    KillFlyEnemy.set_active(true);
    // The flying form is switched on later in the same take-off, by TakeToTheAir, so its weapon is
    // looked up after a delay instead of here.
    invoke("FindFlying", kFindFlyingDelay_s);
}

SceneObject MyGameManager::LiftOff(std::vector<SceneObject>& forms, const char* name, float lift) {
    // Forms are indexed by character slot here, while the conversion rigs use the mode slot.
    // CarRunning is whatever ground form is in use, car or lion. Without it the flying form keeps
    // its own pose, and it is returned still unshown for TakeToTheAir.
    SceneObject flying = scene_object(*this, forms, character_slot(), name);
    if (flying && CarRunning)
        flying.set_position_and_rotation(CarRunning.position() + Vec3(0.0f, lift, 0.0f),
                                         CarRunning.rotation());
    return flying;
}

// The character's ground form comes down where the flying form is, standing upright.
SceneObject MyGameManager::Land(std::vector<SceneObject>& forms, const char* name) {
    SceneObject ground = scene_object(*this, forms, character_slot(), name);
    if (ground) {
        // Reads CarFlying's position, so callers must hide or replace the flying form after this
        // call. The identity rotation drops the heading as well as any tilt. With no flying form,
        // the ground form appears where it already is.
        ground.set_position_and_rotation(CarFlying ? CarFlying.position() : ground.position(),
                                         quat_identity());
        ground.set_active(true);
    }
    return ground;
}

// The flying form takes over from the ground form: flying controls, the next view switch, and
// the air camera on the new form.
void MyGameManager::TakeToTheAir(SceneObject flying) {
    platform::TouchControls::PlayerState = 3;
    platform::TouchControls::ChangeOccour = true;
    // Type 2 with ChangeEventCall makes ViewSwitch bring up the air camera and controls.
    LastType = 2;
    ChangeEventCall = true;
    CarRunning.set_active(false);
    flying.set_active(true);
    // Must be set before the camera target below, and before ViewSwitch points the minimap at
    // CarFlying.
    CarFlying = flying;
    if (auto* cam = AirCamera.get_component<CarCamera>()) cam->target = CarFlying;
    MainCamera.set_active(false);
}

void MyGameManager::CarToFlyCar() {
    WakeFlyingEnemies();
    CurPlayerStatus = 1;
    TransGamePlay.set_active(false);
    VehicleCanvas.set_active(false);
    CarFiringControlBtn.set_active(false);
    // Needs CarRunning's pose from the moment of take-off, so it precedes TakeToTheAir, which
    // hides the car.
    SceneObject flying = LiftOff(FlyingCars, "FlyingCars", kFlyCarLift);
    CurPlayerType = 3;
    FlyCarButton.set_active(true);
    FlyingCarFiring.set_active(true);
    TakeToTheAir(flying);
    FlyingTutorial("Once");
}

void MyGameManager::FlyCarToCar() {
    FlyEnemyMapOff();
    KillGroundEnemy.set_active(true);
    // The flying form's weapon is dropped on landing; FindFlying fills it again after the next
    // take-off.
    findedbull2 = nullptr;
    // CarRunning now refers to the car that Land placed and activated. ViewSwitch hands it to the
    // driving camera and the minimap.
    CarRunning = Land(CarPlayers, "CarPlayers");
    CarFiringControlBtn.set_active(true);
    CurPlayerType = 2;
    // View 3 also hides FlyCarButton, FlyingCarFiring and the air view, which is why they are not
    // touched here.
    LastType = 3;
    platform::TouchControls::PlayerState = 2;
    platform::TouchControls::ChangeOccour = true;
    ChangeEventCall = true;
    LandEnemiesActive();
    CarFlying.set_active(false);
    CurPlayerStatus = 0;
}

// The caller passes matching rigs and flag: ship picks the name given to the lookup and whether
// the flying enemies wake before or after the camera and sound steps, but not the rig itself.
void MyGameManager::RobotToCreature(std::vector<SceneObject>& rigs, bool ship) {
    PlayerNumber = 1;
    if (ship) {
        FlyEnemiesActive();
        FlyEnemyMapOn();
    }
    if (ThirdPersonCamera* cam = third_person_camera()) cam->default_distance = kCreatureDistance;
    world().service<Sound>().play_ui(conversionsound);
    TouchControls.set_active(false);
    RobotToLionButton.set_active(false);
    if (!ship) {
        FlyEnemiesActive();
        FlyEnemyMapOn();
    }
    invoke("Find_Gorilla", kFindGorillaDelay_s);
    // Free roam has no mode slot, so there the robot stays shown and no rig plays.
    if (!has_mode_slot()) return;
    SceneObject robot = robot_form(mode_slot());
    robot.set_active(false);
    SceneObject rig = scene_object(*this, rigs, mode_slot(),
                                   ship ? "RobotToShipAnimPlayer" : "RobotToLionAnimPlayer");
    put_at(rig, robot);
    rig.set_active(true);
}

void MyGameManager::BtnRobotToLion() { RobotToCreature(RobotToLionAnimPlayer, false); }
void MyGameManager::BtnRobotToShip() { RobotToCreature(RobotToShipAnimPlayer, true); }

// Here CarRunning is the creature being left. It is hidden first, and its pose then places the
// rig.
void MyGameManager::CreatureToRobot(std::vector<SceneObject>& rigs, bool ship) {
    world().service<Sound>().play_ui(conversionsound);
    FlyEnemyMapOff();
    LionToRobotButton.set_active(false);
    LionToFlyLionBtn.set_active(false);
    TouchControls.set_active(false);
    CarRunning.set_active(false);
    // Sets the same minimap target again after four seconds, in addition to the immediate call
    // below.
    invoke("assignmaptodragon", kAssignMapDelay_s);
    set_minimap_target(robot_form(character_slot()));
    if (!has_mode_slot()) return;
    SceneObject rig = scene_object(*this, rigs, mode_slot(),
                                   ship ? "ShipToRobotAnimPlayer" : "LionToRobotAnimPlayer");
    put_at(rig, CarRunning);
    rig.set_active(true);
}

void MyGameManager::BtnLionToRobot() { CreatureToRobot(LionToRobotAnimPlayer, false); }
void MyGameManager::BtnShipToRobot() { CreatureToRobot(ShipToRobotAnimPlayer, true); }

void MyGameManager::LionToFlyingLion() {
    WakeFlyingEnemies();
    TouchControls.set_active(false);
    SceneObject flying = LiftOff(FlyingLions, "FlyingLions", kFlyLionLift);
    CurPlayerType = 3;
    FlyingLionToLionBtn.set_active(true);
    LionToFlyLionBtn.set_active(false);
    LionToRobotButton.set_active(false);
    FlyingCarFiring.set_active(true);
    TakeToTheAir(flying);
    // View 2 in ViewSwitch turns off the vehicle camera but not this one, so the lion's camera is
    // switched off here.
    AnimalCamera.set_active(false);
    CurPlayerStatus = 1;
    FlyingTutorial("Once2");
}

void MyGameManager::FlyingLionToLion() {
    FlyEnemyMapOff();
    findedbull2 = nullptr;
    KillGroundEnemy.set_active(true);
    CarRunning = Land(LionPlayer, "LionPlayer");
    CurPlayerType = 2;
    // View 6 only retargets the minimap and turns off the air camera. The buttons, touch controls,
    // air panel and lion camera are therefore handled in this method.
    LastType = 6;
    ChangeEventCall = true;
    CarRunning.set_active(true);
    CarFlying.set_active(false);
    FlyingLionToLionBtn.set_active(false);
    LionToRobotButton.set_active(true);
    LionToFlyLionBtn.set_active(true);
    FlyingCarFiring.set_active(false);
    TouchControls.set_active(true);
    CurPlayerStatus = 0;
    AirGamePlay.set_active(false);
    AnimalCamera.set_active(true);
    // The lion that Land brought in may not know the camera yet, so its HeroCamera is given
    // AnimalCamera.
    if (auto* hc = CarRunning.get_component<HeroCamera>()) hc->cam = AnimalCamera;
    LandEnemiesActive();
    invoke("Find_Gorilla", kFindGorillaAfterLanding_s);
}

// The driving camera follows whichever car is on the ground now.
static void follow_car(SceneObject camera, SceneObject car) {
    if (auto* follow = camera.get_component<CarFollowCamera>()) follow->target = car;
}

void MyGameManager::ViewSwitch() {
    // Runs once per transition: a form change raises ChangeEventCall and the last line clears it.
    // After the level has ended the request is left pending and no panel is touched.
    if (!ChangeEventCall || GameEnd) return;
    if (LastType == 1 || LastType == 3) follow_car(VehicleCamera, CarRunning);
    GamePlayPanel.set_active(true);
    // LastType names the change just made: 1 robot to car, 2 take-off, 3 flying car landed, 4 car
    // to robot, 6 flying lion landed. Type 5 moves the minimap target alone.
    switch (LastType) {
        case 1:
            TransGamePlay.set_active(false);
            TransformerCamera.set_active(false);
            VehicleCamera.set_active(true);
            VehicleCanvas.set_active(true);
            btnPauseO.set_active(false);
            set_minimap_target(CarRunning);
            SweatchWeaponButton.set_active(false);
            CarFiringControlBtn.set_active(true);
            break;
        case 2:
            VehicleCamera.set_active(false);
            VehicleCanvas.set_active(false);
            AirCamera.set_active(true);
            AirGamePlay.set_active(true);
            btnPauseO.set_active(true);
            set_minimap_target(CarFlying);
            break;
        case 3:
            VehicleCamera.set_active(true);
            VehicleCanvas.set_active(true);
            set_minimap_target(CarRunning);
            AirCamera.set_active(false);
            AirGamePlay.set_active(false);
            FlyCarButton.set_active(false);
            FlyingCarFiring.set_active(false);
            btnPauseO.set_active(false);
            SweatchWeaponButton.set_active(false);
            break;
        case 4:
            TransGamePlay.set_active(true);
            TransformerCamera.set_active(true);
            VehicleCamera.set_active(false);
            VehicleCanvas.set_active(false);
            btnPauseO.set_active(true);
            set_minimap_target(robot_form(character_slot()));
            SweatchWeaponButton.set_active(true);
            CarFiringControlBtn.set_active(false);
            break;
        case 5:
            set_minimap_target(CarRunning);
            break;
        case 6:
            set_minimap_target(CarRunning);
            AirCamera.set_active(false);
            break;
        default:
            break;
    }
    // Without this the panels and cameras would be forced back to these states on every frame,
    // undoing whatever other code had shown or hidden.
    ChangeEventCall = false;
}

void MyGameManager::switchWeapons() {
    HeroWeapon* w = nullptr;
    if (CurPlayerType == 1)
        w = robot_form(character_slot()).get_component<HeroWeapon>();
    else if (CurPlayerType == 3)
        w = CarFlying.get_component<HeroWeapon>();
    // Toggles between 0 and 1; any other value goes to 1. Ground forms with CurPlayerType 2 leave
    // w null, so nothing changes for them.
    if (w) w->CurrentWeapon = w->CurrentWeapon == 1 ? 0 : 1;
}

void MyGameManager::Find_bull() {
    // The tagged object may sit below the one that carries the weapon, hence the search through
    // its parents. No match clears the handle.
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
    set_minimap_target(robot_form(character_slot()));
    // Drops any further pending calls, for example when the conversion was started twice within
    // the delay.
    cancel_invoke("assignmaptodragon");
}

// curLevel counts from 1, so level 3 is Levels[2]. The code below relies on the child order of a
// level: child 1 holds the ground enemies and child 2 the flying ones. A missing level gives an
// empty object.
SceneObject MyGameManager::level_child(int index) const {
    SceneObject level = scene_object(*this, Levels, curLevel - 1, "Levels");
    return level ? level.child(index) : SceneObject();
}

std::vector<MyGameManager::Handle<MapMarker>> MyGameManager::markers_under(SceneObject group) const {
    std::vector<Handle<MapMarker>> out;
    for (MapMarker* m : group.get_components_in_children<MapMarker>(false)) out.emplace_back(m);
    return out;
}

// Switches the flying group on and hides the ground enemies' markers; the ground group itself
// stays active. LandEnemiesActive shows those markers again.
void MyGameManager::FlyEnemiesActive() {
    level_child(2).set_active(true);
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
    // The markers vanish at once, while the enemies stay for two more seconds until FlyEnemyOff
    // runs.
    invoke("FlyEnemyOff", 2.0f);
}

void MyGameManager::FlyEnemyOff() {
    level_child(2).set_active(false);
    // Two landings in quick succession leave two calls waiting; the first to run removes the
    // other.
    cancel_invoke("FlyEnemyOff");
}

// Despite its name it activates no enemies. It collects the ground markers afresh and shows them,
// reversing what FlyEnemiesActive did.
void MyGameManager::LandEnemiesActive() {
    mm2 = markers_under(level_child(1));
    for (auto& m : mm2)
        if (m) m->set_shown(true);
}
