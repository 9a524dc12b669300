/*
 * Turns trigger contacts into effects by the tag of what entered: one path serves coins and health
 * packs, another weapon pickups, and other tags do nothing. The shared base runs both paths and
 * asks the subclasses' overrides for the random picks, while variant_, fixed at construction, sets
 * payment, gun count and spin time. Later work is scheduled by name: CallScoreUpdate pays the
 * points and GunRotateoff ends the spin, and the first of either to finish drops the others
 * waiting under its name.
 */
#include "progress/EffectScript.h"

#include <algorithm>

#include "menus/coinrotate.h"
#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "progress/ActiveSelf.h"
#include "progress/MyGameManager.h"
#include "progress/PointsText.h"
#include "progress/Preferences.h"

using namespace platform;

namespace {

constexpr int kPickupPoints = 100;
constexpr int kHealthGain = 100;
constexpr int kFullHealth = 1000;
constexpr float kScoreDelay_s = 1.5f;

constexpr PickupVariant kFirst{2, 3, 2.0f, true};
constexpr PickupVariant kSecond{4, 4, 1.0f, false};

}  // namespace

MS_REGISTER_TYPE(PickupCollector);
MS_REGISTER_TYPE(EffectScript);
MS_REGISTER_TYPE(EffectScript1);

void PickupCollector::describe(Type<PickupCollector>& t) {
    t.field("CoinGetText", &PickupCollector::CoinGetText)
        .field("Heart", &PickupCollector::Heart)
        .field("Gun", &PickupCollector::Gun)
        .field("GunPosition", &PickupCollector::GunPosition)
        .field("GunParti", &PickupCollector::GunParti)
        .field("GunPick", &PickupCollector::GunPick)
        .field("isfind", &PickupCollector::isfind)
        .field("material", &PickupCollector::material)
        .field("tex", &PickupCollector::tex)
        .field("txt", &PickupCollector::txt)
        .op("CallScoreUpdate", &PickupCollector::CallScoreUpdate);
}

void EffectScript::describe(Type<EffectScript>& t) {
    t.inherit<PickupCollector>()
        .field("MatBullet", &EffectScript::MatBullet)
        .field("mycolor", &EffectScript::mycolor)
        .field("bullettext", &EffectScript::bullettext)
        .field("rannnddd", &EffectScript::rannnddd);
}

void EffectScript1::describe(Type<EffectScript1>& t) {
    t.inherit<PickupCollector>()
        .field("rand", &EffectScript1::rand)
        .field("lastrandval", &EffectScript1::lastrandval);
}

EffectScript::EffectScript() : PickupCollector(kFirst) {}
EffectScript1::EffectScript1() : PickupCollector(kSecond) {}

// The pointer goes into the list itself, so it must not be kept across a change of that list.
// Warnings are remembered by field name, not by index: with 2 Gun entries and 4 guns, entry 2 is
// logged, entry 3 is skipped silently, and the two guns present still work.
template <typename T>
const T* PickupCollector::entry(const std::vector<T>& list, int i, const char* field) {
    if (i >= 0 && i < static_cast<int>(list.size())) return &list[i];
    if (std::find(warned_.begin(), warned_.end(), field) == warned_.end()) {
        warned_.emplace_back(field);
        log_warning(type_name(), " on '", object().path(), "': ", field, " has ", list.size(),
                    " entries but entry ", i, " is used; it is left out");
    }
    return nullptr;
}

void PickupCollector::set_texture(Material* m, const char* property,
                                  const std::vector<std::string>& list, int i, const char* field) {
    if (!m) return;
    if (const std::string* t = entry(list, i, field)) m->set_texture(property, *t);
}

// Each activation goes back to entry 0, so a look gained from a weapon pickup does not outlast the
// form being switched off and on.
void PickupCollector::on_enable() {
    set_texture(material.get(), MaterialProperties::kMainTex, tex, 0, "tex");
    switch_bullets(false);
}

void PickupCollector::on_start() {
    if (variant_.pays) Preferences::Instance().Score(0);
    // Without isfind the references set on the component stay; with it the game manager's replace
    // them, provided one is running.
    if (!isfind) return;
    if (MyGameManager* gm = MyGameManager::Instance.get()) {
        CoinGetText = gm->CointGetText;
        Heart = gm->HealthImg;
        GunPick = gm->GunPick;
    }
}

void PickupCollector::show_points(int points) {
    txt = CoinGetText.get_component<Text>();
    if (txt) txt->text = points_text(points);
    CoinGetText.set_active(true);
}

void PickupCollector::on_trigger_enter(const Contact& c) {
    SceneObject pickup = c.other;
    const bool coin = pickup.compare_tag("coin"), health = pickup.compare_tag("health");
    if (coin || health) {
        pickup.set_active(false);
        ActiveSelf::help = true;
        if (health) Heart.set_active(true);
        if (variant_.pays) {
            show_points(kPickupPoints);
            // Each paying pickup schedules its own call, but the first to run cancels the rest:
            // coins taken at 0 s and 1 s pay 100 points once, at 1.5 s, and the call due at 2.5 s
            // is dropped.
            invoke("CallScoreUpdate", kScoreDelay_s);
            // The limit is tested before the gain and does not cap the result: 950 becomes 1050,
            // while 1000 stays as it is.
            if (health && MyGameManager::PlayerHealth < kFullHealth)
                MyGameManager::PlayerHealth += kHealthGain;
        } else if (coin) {
            show_points(coin_points());
        }
    } else if (pickup.compare_tag("gunpick")) {
        set_texture(material.get(), MaterialProperties::kMainTex, tex, pick_gun_texture(), "tex");
        switch_bullets(true);
        pickup.set_active(false);
        ActiveSelf::help = true;
        weapon_pickup();
    }
}

void PickupCollector::weapon_pickup() {
    world().service<Sound>().play_ui(GunPick);
    for (int i = 0; i < variant_.guns; ++i) {
        if (auto* p = entry(GunParti, i, "GunParti"); p && *p) (*p)->play();
        if (const SceneObject* g = entry(Gun, i, "Gun"))
            if (auto* spin = g->get_component<coinrotate>()) spin->set_enabled(true);
    }
    start_sequence("GunRotateoff", GunRotateoff());
}

// Stops each gun's spin and turns the gun to the rotation of the GunPosition entry with the same
// index. Without such an entry the gun stays at the angle it had reached.
Sequence PickupCollector::GunRotateoff() {
    co_await wait(variant_.spin_s);
    for (int i = 0; i < variant_.guns; ++i) {
        const SceneObject* g = entry(Gun, i, "Gun");
        if (!g) continue;
        if (auto* spin = g->get_component<coinrotate>()) spin->set_enabled(false);
        if (const SceneObject* rest = entry(GunPosition, i, "GunPosition"); rest && *rest)
            SceneObject(*g).set_rotation(rest->rotation());
    }
    // The first spin to end stops them all, so a second pickup does not stretch the spin.
    stop_sequences("GunRotateoff");
}

void PickupCollector::CallScoreUpdate() {
    if (MyGameManager* gm = MyGameManager::Instance.get()) gm->UpdateLevelScore(kPickupPoints);
    cancel_invoke("CallScoreUpdate");
}

int EffectScript::pick_gun_texture() { return world().random().range(0, 3); }

// One index serves both lists, so entry i of mycolor and entry i of bullettext belong together. A
// pickup draws 0 to 3 and records it in rannnddd even when there is no bullet material; activation
// uses 0 and leaves rannnddd alone.
void EffectScript::switch_bullets(bool pickup) {
    const int c = pickup ? world().random().range(0, 4) : 0;
    if (pickup) rannnddd = c;
    Material* m = MatBullet.get();
    if (!m) return;
    if (const Vec4* colour = entry(mycolor, c, "mycolor"))
        m->set_color(MaterialProperties::kTintColor, *colour);
    set_texture(m, MaterialProperties::kMainTex, bullettext, c, "bullettext");
}

// A repeat is redrawn only once, so the same texture can still come twice running, about 1 time in
// 16 instead of 1 in 4. As lastrandval starts at 0, a first draw of 0 is redrawn too.
int EffectScript1::pick_gun_texture() {
    Random& r = world().random();
    int v = r.range(0, 4);
    if (v == lastrandval) v = r.range(0, 4);
    lastrandval = v;
    return v;
}

int EffectScript1::coin_points() {
    rand = world().random().range(10, 20);
    return rand;
}
