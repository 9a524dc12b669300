/*
 * Fires the HeroWeapon of the selected character's form, or of the component's own object. The two
 * managers look their weapon up once at start and then launch it on each frame while `dofire` is
 * set; ContinuousFire launches on request.
 */
#include "player/FireManager.h"

#include "player/HeroWeapon.h"
#include "progress/Preferences.h"

using namespace platform;

namespace {
// The weapon on the selected character's form, or none.
HeroWeapon* weapon_of_selected(const std::vector<SceneObject>& forms, int& cur_player) {
    // The caller's number is updated even when no weapon is found.
    cur_player = Preferences::Instance().Itemselected();
    // Selections count from 1: 3 picks forms[2], while 0 gives -1 and so no weapon.
    const int i = cur_player - 1;
    if (i < 0 || i >= static_cast<int>(forms.size())) return nullptr;
    return forms[i].get_component<HeroWeapon>();
}
}  // namespace

void FireManager::describe(Type<FireManager>& t) {
    t.field("LandBikes", &FireManager::LandBikes)
        .field("curPlayer", &FireManager::curPlayer)
        .field("bikefire", &FireManager::bikefire)
        .field("dofire", &FireManager::dofire)
        .op("MakeBoolTrue", &FireManager::MakeBoolTrue)
        .op("MakeBoolFalse", &FireManager::MakeBoolFalse);
}

// Read only here, so a selection changed later does not swap the weapon.
void FireManager::on_start() { bikefire = weapon_of_selected(LandBikes, curPlayer); }

void FireManager::on_update() {
    // Shots are not paced here: the launch is requested every frame while the flag holds.
    if (dofire && bikefire) bikefire->LaunchWeapon2();
}

void FireManager1::describe(Type<FireManager1>& t) {
    t.field("LandLizard", &FireManager1::LandLizard)
        .field("curPlayer", &FireManager1::curPlayer)
        .field("Lizardfire", &FireManager1::Lizardfire)
        .field("dofire", &FireManager1::dofire)
        .op("MakeBoolTrue", &FireManager1::MakeBoolTrue)
        .op("MakeBoolFalse", &FireManager1::MakeBoolFalse);
}

void FireManager1::on_start() { Lizardfire = weapon_of_selected(LandLizard, curPlayer); }

void FireManager1::on_update() {
    if (dofire && Lizardfire) Lizardfire->LaunchWeapon2();
}

void ContinuousFire::describe(Type<ContinuousFire>& t) {
    t.field("bikefire", &ContinuousFire::bikefire).op("Fire", &ContinuousFire::Fire);
}

void ContinuousFire::on_start() { bikefire = object().get_component<HeroWeapon>(); }

void ContinuousFire::Fire() {
    if (bikefire) bikefire->LaunchWeapon2();
}

MS_REGISTER_TYPE(FireManager);
MS_REGISTER_TYPE(FireManager1);
MS_REGISTER_TYPE(ContinuousFire);
