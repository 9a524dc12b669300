/*
 * Gathers an enemy's guns, hands them its target tags and fires the current one while StartFire is
 * set. The list is built in on_create, or stays as the scene gave it when no switched-on gun is
 * found. CurrentWeapon may hold an invalid index; GetCurrentWeapon turns that into null, and its
 * callers then do nothing.
 */
#include "enemies/weaponControllerAI.h"

using namespace platform;

void weaponControllerAI::describe(Type<weaponControllerAI>& t) {
    t.field("TargetTag", &weaponControllerAI::TargetTag)
        .field("WeaponLists", &weaponControllerAI::WeaponLists)
        .field("CurrentWeapon", &weaponControllerAI::CurrentWeapon)
        .field("StartFire", &weaponControllerAI::StartFire)
        .op("LaunchWeapon", static_cast<void (weaponControllerAI::*)(int)>(
                                &weaponControllerAI::LaunchWeapon))
        .op("SwitchWeapon", &weaponControllerAI::SwitchWeapon);
}

namespace {
/// Whether `o` and its ancestors below `root` are switched on. While a new enemy is being
/// created its children have not been marked active yet, so the hierarchy flag cannot tell.
bool switched_on_below(SceneObject o, SceneObject root) {
    // The walk ends on reaching the root, so the root's own flag does not count.
    for (; o && o != root; o = o.parent())
        if (!o.active_self()) return false;
    return true;
}
}  // namespace

void weaponControllerAI::on_create() {
    const SceneObject self = object();
    std::vector<Handle<WeaponLauncher>> found;
    for (WeaponLauncher* l : self.get_components_in_children<WeaponLauncher>(true))
        if (l->enabled() && switched_on_below(l->object(), self)) found.emplace_back(l);
    if (found.empty()) return;  // the scene's list stands
    WeaponLists = std::move(found);
    hand_out_tags();
}

// Guns from the scene's list get their tags here, since on_create returns before the hand-out when
// it finds none.
void weaponControllerAI::on_start() { hand_out_tags(); }

void weaponControllerAI::hand_out_tags() {
    for (const Handle<WeaponLauncher>& l : WeaponLists)
        if (l) l->TargetTag = TargetTag;
}

WeaponLauncher* weaponControllerAI::GetCurrentWeapon() const {
    if (CurrentWeapon < 0 || CurrentWeapon >= static_cast<int>(WeaponLists.size())) return nullptr;
    return WeaponLists[CurrentWeapon].get();
}

void weaponControllerAI::LaunchWeapon() {
    if (WeaponLauncher* l = GetCurrentWeapon()) l->Shoot();
}

void weaponControllerAI::LaunchWeapon(int index) {
    // Stored even when out of range: nothing fires then, and the next update leaves every gun
    // inactive.
    CurrentWeapon = index;
    LaunchWeapon();
}

void weaponControllerAI::SwitchWeapon() {
    ++CurrentWeapon;
    // With three guns, 2 becomes 3 and wraps to 0; an empty list gives 0 too.
    if (CurrentWeapon >= static_cast<int>(WeaponLists.size())) CurrentWeapon = 0;
}

void weaponControllerAI::on_update() {
    // Clearing every gun first means a switch since the last frame cannot leave two active. The
    // current gun is marked before it is fired.
    for (const Handle<WeaponLauncher>& l : WeaponLists)
        if (l) l->Active = false;
    if (WeaponLauncher* current = GetCurrentWeapon()) current->Active = true;
    if (StartFire) LaunchWeapon();
}

MS_REGISTER_TYPE(weaponControllerAI);
