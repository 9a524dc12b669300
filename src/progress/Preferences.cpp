/*
 * Keeps the progress fields in step with the settings store through one table, fields(), which
 * pairs each key with its member and its absent-key value. Load() and Save() both walk it through
 * each_key(), one with a reading visitor and one with a writing visitor, so a row added there is
 * loaded, saved and listed by Keys() without further code. Instance() must build and load the
 * record before its values mean anything. The two connectivity checks use none of this state and
 * need a current World instead.
 */
#include "progress/Preferences.h"

#include <iterator>
#include <memory>
#include <vector>

#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/Network.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SettingsStore.h"

Preferences* Preferences::_instance = nullptr;

namespace {
// Owns the record; _instance is a plain pointer to the same object, so the two must change
// together.
std::unique_ptr<Preferences> g_owner;
}

Preferences::Preferences() = default;

Preferences& Preferences::Instance() {
    if (!_instance) {
        // The constructor is private, so std::make_unique could not reach it.
        g_owner.reset(new Preferences());
        _instance = g_owner.get();
        _instance->Load();
    }
    return *_instance;
}

// References obtained earlier from Instance() dangle after this call, so callers must fetch the
// record again.
void Preferences::DropInstance() {
    _instance = nullptr;
    g_owner.reset();
}

platform::SettingsStore& Preferences::store() { return platform::SettingsStore::current(); }

// Exactly one of the two member pointers is set in a row, and each_key() picks the type by testing
// text.
struct Preferences::Field {
    ProgressKey key;
    int Preferences::*number;        // null for a text key
    std::string Preferences::*text;  // null for a number key
    int absent_number;
    const char* absent_text;
};

namespace {
// The unlock key of each mode of levels, robot (2) to ship (6); free roam has none.
constexpr const char* kUnlockKeys[] = {"levelUnlock", "levelUnlockbike", "levelUnlocktank",
                                       "levelUnlockjet", "levelUnlockship"};
constexpr int kFirstUnlockMode = 2;
}  // namespace

// The absent values here, not the member initialisers, decide what a new player gets, because
// Instance() loads straight after construction. With an empty store _gameMode goes from 1 to 0 and
// _unlockedItems from "1" to "0".
std::span<const Preferences::Field> Preferences::fields() {
    using P = Preferences;
    auto number = [](const char* key, int P::*f, int absent) {
        return Field{{key, false}, f, nullptr, absent, nullptr};
    };
    auto text = [](const char* key, std::string P::*f, const char* absent) {
        return Field{{key, true}, nullptr, f, 0, absent};
    };
    // Static because the returned span only points at the rows. Their order is the save order.
    static const Field table[] = {
        number("level", &P::_levelSelected, 1),
        number(kUnlockKeys[0], &P::_levelUnlock, 1),
        number(kUnlockKeys[1], &P::_levelUnlockbike, 1),
        number(kUnlockKeys[2], &P::_levelUnlocktank, 1),
        number(kUnlockKeys[3], &P::_levelUnlockjet, 1),
        number(kUnlockKeys[4], &P::_levelUnlockship, 1),
        number("score", &P::_score, 0),
        number("rateUs", &P::_rateUs, 0),
        number("control", &P::_control, 1),
        number("coins", &P::_coins, 0),
        text("unlockedItems", &P::_unlockedItems, "0"),
        text("unlockedItems2", &P::_unlockedItems2, "0"),
        text("unlockedItems3", &P::_unlockedItems3, "0"),
        text("unlockedItems4", &P::_unlockedItems4, "0"),
        text("unlockedItems5", &P::_unlockedItems5, "0"),
        number("itemselected", &P::_itemselected, 0),
        number("freeModeVideo", &P::_freeModeVideo, 0),
        number("gameMode", &P::_gameMode, 0),
        number("1stPack", &P::_1stPack, 0),
        number("2ndPack", &P::_2ndPack, 0),
        number("3rdPack", &P::_3rdPack, 0),
    };
    return table;
}

std::span<const ProgressKey> Preferences::Keys() {
    static const std::vector<ProgressKey> keys = [] {
        std::vector<ProgressKey> k;
        for (const Field& f : fields()) k.push_back(f.key);
        return k;
    }();
    return keys;
}

// Mode 4 gives index 2, "levelUnlocktank"; modes 1 and 7 give -1 and 5, which fall outside the
// array and return null.
const char* Preferences::UnlockKey(int mode) {
    const int i = mode - kFirstUnlockMode;
    return i >= 0 && i < int(std::size(kUnlockKeys)) ? kUnlockKeys[i] : nullptr;
}

int Preferences::LevelUnlockOf(int mode) const {
    const char* key = UnlockKey(mode);
    // This compares pointers, not text. It matches because the table rows take their names from
    // kUnlockKeys itself; a row with its own literal might never be found.
    for (const Field& f : fields())
        if (key && f.key.name == key) return this->*f.number;
    return 0;
}

// Fields are passed by reference so that a reader can assign them, and the field's type selects
// the visitor's int or string overload.
template <typename Visit>
void Preferences::each_key(Visit&& visit) {
    for (const Field& f : fields()) {
        if (f.text)
            visit(f.key.name, this->*f.text, f.absent_text);
        else
            visit(f.key.name, this->*f.number, f.absent_number);
    }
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

// Setters end here, so changing the coins alone still writes all 21 keys. If the store fails to
// save, the fields keep their new values.
void Preferences::Save() {
    auto& s = store();
    each_key(WriteKey{s});
    if (!s.save()) platform::log_error("Preferences: the progress could not be saved; it stays pending");
}

void Preferences::Reset() {
    auto& s = store();
    s.delete_all();
    s.save();
    // Must follow the deletion: with no keys left, each field takes its absent value, such as
    // level 1 and coins 0.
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

// Holds the calling thread until the probe answers or times out, for up to 5000 ms.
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
    // An answer alone is not enough: a 204 passes, while a 404 or an unfollowed redirect counts as
    // no internet.
    return r.status >= 200 && r.status < 299;
}

void Preferences::describe(platform::Type<Preferences>& t) {
    // Ties the static record to the type's reset hook, so progress held in memory does not survive
    // a reset.
    t.reset([] { Preferences::DropInstance(); });
}

MS_REGISTER_TYPE(Preferences);
