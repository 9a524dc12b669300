#include "progress/Preferences.h"

#include <memory>

#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/Network.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SettingsStore.h"

Preferences* Preferences::_instance = nullptr;

namespace {
std::unique_ptr<Preferences> g_owner;
}

Preferences::Preferences() = default;

Preferences& Preferences::Instance() {
    if (!_instance) {
        g_owner.reset(new Preferences());
        _instance = g_owner.get();
        _instance->Load();
    }
    return *_instance;
}

void Preferences::DropInstance() {
    _instance = nullptr;
    g_owner.reset();
}

platform::SettingsStore& Preferences::store() { return platform::SettingsStore::current(); }

void Preferences::Load() {
    auto& s = store();
    _levelSelected = s.get_int("level", 1);
    _levelUnlock = s.get_int("levelUnlock", 1);
    _levelUnlockbike = s.get_int("levelUnlockbike", 1);
    _levelUnlocktank = s.get_int("levelUnlocktank", 1);
    _levelUnlockjet = s.get_int("levelUnlockjet", 1);
    _levelUnlockship = s.get_int("levelUnlockship", 1);
    _score = s.get_int("score", 0);
    _coins = s.get_int("coins", 0);
    _rateUs = s.get_int("rateUs", 0);
    _unlockedItems = s.get_string("unlockedItems", "0");
    _unlockedItems2 = s.get_string("unlockedItems2", "0");
    _unlockedItems3 = s.get_string("unlockedItems3", "0");
    _unlockedItems4 = s.get_string("unlockedItems4", "0");
    _unlockedItems5 = s.get_string("unlockedItems5", "0");
    _itemselected = s.get_int("itemselected", 0);
    _freeModeVideo = s.get_int("freeModeVideo", 0);
    _gameMode = s.get_int("gameMode", 0);
    _1stPack = s.get_int("1stPack", 0);
    _2ndPack = s.get_int("2ndPack", 0);
    _3rdPack = s.get_int("3rdPack", 0);
    _control = s.get_int("control", 1);
}

void Preferences::Save() {
    auto& s = store();
    s.set_int("level", _levelSelected);
    s.set_int("levelUnlock", _levelUnlock);
    s.set_int("levelUnlockbike", _levelUnlockbike);
    s.set_int("levelUnlocktank", _levelUnlocktank);
    s.set_int("levelUnlockjet", _levelUnlockjet);
    s.set_int("levelUnlockship", _levelUnlockship);
    s.set_int("score", _score);
    s.set_int("rateUs", _rateUs);
    s.set_int("control", _control);
    s.set_int("coins", _coins);
    s.set_string("unlockedItems", _unlockedItems);
    s.set_string("unlockedItems2", _unlockedItems2);
    s.set_string("unlockedItems3", _unlockedItems3);
    s.set_string("unlockedItems4", _unlockedItems4);
    s.set_string("unlockedItems5", _unlockedItems5);
    s.set_int("itemselected", _itemselected);
    s.set_int("freeModeVideo", _freeModeVideo);
    s.set_int("gameMode", _gameMode);
    s.set_int("1stPack", _1stPack);
    s.set_int("2ndPack", _2ndPack);
    s.set_int("3rdPack", _3rdPack);
    if (!s.save()) platform::log_error("Preferences: the progress could not be saved; it stays pending");
}

void Preferences::Reset() {
    auto& s = store();
    s.delete_all();
    s.save();
    Load();
}

namespace {
// A blocking probe must not hold the game for long when the network is bad.
constexpr int kProbeTimeout_ms = 5000;
}  // namespace

bool Preferences::CheckInternetConnectivity() {
    platform::World* w = platform::World::current();
    if (!w) return false;
    return w->service<platform::Network>().reachability() != platform::Reachability::NotReachable;
}

bool Preferences::IsInternetAvailable() {
    platform::World* w = platform::World::current();
    if (!w) return false;
    const std::string& url = w->service<platform::App>().config().internet_check_url();
    if (url.empty()) {
        platform::log_error("Preferences: no internet check address is configured; "
                            "set internet_check_url in the deployment config");
        return false;
    }
    const platform::HttpResult r = w->service<platform::Network>().get_blocking(url, kProbeTimeout_ms);
    if (!r.ok) {
        // The probe got no answer at all; the game reads that as no internet and goes on.
        platform::log_error("Preferences: internet check of ", url, " failed: ", r.error);
        return false;
    }
    return r.status >= 200 && r.status < 299;
}

void Preferences::describe(platform::Type<Preferences>& t) {
    t.reset([] { Preferences::DropInstance(); });
}

MS_REGISTER_TYPE(Preferences);
