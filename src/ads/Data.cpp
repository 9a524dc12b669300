#include "ads/Data.h"

#include <array>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

// How a reward code finds the screen it pays. Receivers are looked up through the type
// registry by name, so a screen that is not built into this program simply isn't found.
struct Route {
    RewardCode code;
    const char* object;    // found by name among active objects; null: the type's Instance
    const char* type;      // the receiving behaviour
    const char* callback;  // its operation
};

using enum RewardCode;
constexpr std::array<Route, 15> kRoutes = {{
    {ItemSelectionCoins, "ItemSelection", "ItemSelectionMain", "RewardedCoinsSuccess"},
    {LevelUnlock, "LevelSelectionScroll", "LevelSelection", "OnSuccessWatchVideo"},
    {CanvasSkip, "Canvas", "MyGameManager", "SuccessSkipVideo"},
    {FreeMode, "GameType", "GameTypeMain", "FreeModeVideoSuccess"},
    {FirstPack, "Store", "StoreSelection", "SuccessFirstPackVideo"},
    {SecondPack, "Store", "StoreSelection", "SuccessSecondPackVideo"},
    {ThirdPack, "Store", "StoreSelection", "SuccessThirdPackVideo"},
    {StoreCoins, "Store", "StoreSelection", "RewardedCoinsSuccess"},
    {DoubleReward, nullptr, "CompletePanelScript", "DoubleRewardFun"},
    {MissileRefill, nullptr, "MyGameManager", "ActiveMisileFire"},
    {BullMissileRefill, nullptr, "MyGameManager", "ActiveBullMisileFire"},
    {FormulaMissileRefill, nullptr, "MyGameManager", "ActiveFormulaMisileFire"},
    {ExtraTime, nullptr, "MyGameManager", "ExtraTimeSuccess"},
    {LevelCoins, nullptr, "LevelSelection", "LevelRewardedCoinsSuccess"},
    {Skip, nullptr, "MyGameManager", "SuccessSkipVideo"},
}};
// Data::value indexes the table: code n is entry n - 1.
constexpr bool routes_in_code_order() {
    for (size_t i = 0; i < kRoutes.size(); ++i)
        if (reward_value(kRoutes[i].code) != int(i) + 1) return false;
    return true;
}
static_assert(routes_in_code_order());

Component* find_receiver(const Route& r, const TypeInfo& type) {
    if (r.object) {
        World* w = World::current();
        SceneObject o = w ? w->find(r.object) : SceneObject();
        return o.get_component(type);
    }
    const StaticInfo* instance = type.find_static("Instance");
    Value v;
    if (!instance || !instance->get(-1, v)) return nullptr;
    const SceneObject* o = v.get_if<SceneObject>();
    return o ? o->get_component(type) : nullptr;
}

}  // namespace

void Data::describe(Type<Data>& t) {
    t.static_field("value", &Data::value).static_op("RewardedAdWatched", &Data::RewardedAdWatched);
}

void Data::on_start() { world().keep_across_loads(object()); }

void Data::RewardedAdWatched() {
    if (value < 1 || value > static_cast<int>(kRoutes.size())) return;
    const Route& r = kRoutes[value - 1];
    const TypeInfo* type = TypeRegistry::find(r.type);
    if (!type) return;
    Component* receiver = find_receiver(r, *type);
    if (!receiver) return;  // that screen is not loaded: the reward is dropped
    const OpInfo* op = type->find_op(r.callback);
    if (!op) {
        log_error("Data: ", r.type, " has no operation ", r.callback, "; reward code ", value,
                  " not paid");
        return;
    }
    op->call(*receiver, Value());
}

MS_REGISTER_TYPE(Data);
