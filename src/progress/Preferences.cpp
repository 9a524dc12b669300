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

// Every key of the record once: its field and what an absent key reads as, in the order Save
// writes them.
template <typename Visit>
void Preferences::each_key(Visit&& visit) {
    visit("level", _levelSelected, 1);
    visit("levelUnlock", _levelUnlock, 1);
    visit("levelUnlockbike", _levelUnlockbike, 1);
    visit("levelUnlocktank", _levelUnlocktank, 1);
    visit("levelUnlockjet", _levelUnlockjet, 1);
    visit("levelUnlockship", _levelUnlockship, 1);
    visit("score", _score, 0);
    visit("rateUs", _rateUs, 0);
    visit("control", _control, 1);
    visit("coins", _coins, 0);
    visit("unlockedItems", _unlockedItems, "0");
    visit("unlockedItems2", _unlockedItems2, "0");
    visit("unlockedItems3", _unlockedItems3, "0");
    visit("unlockedItems4", _unlockedItems4, "0");
    visit("unlockedItems5", _unlockedItems5, "0");
    visit("itemselected", _itemselected, 0);
    visit("freeModeVideo", _freeModeVideo, 0);
    visit("gameMode", _gameMode, 0);
    visit("1stPack", _1stPack, 0);
    visit("2ndPack", _2ndPack, 0);
    visit("3rdPack", _3rdPack, 0);
}

namespace {
struct ReadKey {
    platform::SettingsStore& s;
    void operator()(const char* key, int& field, int absent) const { field = s.get_int(key, absent); }
    void operator()(const char* key, std::string& field, const char* absent) const {
        field = s.get_string(key, absent);
    }
};

struct WriteKey {
    platform::SettingsStore& s;
    void operator()(const char* key, const int& field, int) const { s.set_int(key, field); }
    void operator()(const char* key, const std::string& field, const char*) const {
        s.set_string(key, field);
    }
};
}  // namespace

void Preferences::Load() { each_key(ReadKey{store()}); }

void Preferences::Save() {
    auto& s = store();
    each_key(WriteKey{s});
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
