#pragma once
// The progress record: every key of the player's progress, mirrored from the settings store.
// Created on first use; every setter rewrites the whole record and saves the store at once.
#include <span>
#include <string>

#include "platform/core/TypeRegistry.h"

namespace platform {
class SettingsStore;
}

/// One key of the progress record as the settings store holds it.
struct ProgressKey {
    const char* name;
    bool text;  ///< a text key (the unlocked-item lists); the others are whole numbers
};

class Preferences {
public:
    /// Every key of the progress record, in the order Save writes them. The one list of them:
    /// the scenario runner and the play report read it too.
    static std::span<const ProgressKey> Keys();
    /// The unlock key of a mode of levels (2 robot .. 6 ship); null for a mode without one.
    static const char* UnlockKey(int mode);
    /// The highest unlocked level of that mode; 0 for a mode without one.
    int LevelUnlockOf(int mode) const;

    /// The single record of the process, created (constructor values, then Load) on first use.
    static Preferences& Instance();

    /// Reads every key from the store, each with its absent-key default.
    void Load();
    /// Writes every field in the record's fixed order, then saves the store.
    void Save();
    /// Deletes every key of the store (the other behaviours' keys too), saves, then loads.
    void Reset();

    /// True when the platform reports any network reachability. Sends nothing.
    bool CheckInternetConnectivity();
    /// A blocking HTTP GET of the configured probe page: true for a status of 200 to 298.
    /// No response at all is false with an error logged.
    bool IsInternetAvailable();

    int Level() const { return _levelSelected; }
    void Level(int v) { _levelSelected = v, Save(); }
    int LevelUnlock() const { return _levelUnlock; }
    void LevelUnlock(int v) { _levelUnlock = v, Save(); }
    int LevelUnlockBike() const { return _levelUnlockbike; }
    void LevelUnlockBike(int v) { _levelUnlockbike = v, Save(); }
    int LevelUnlockTank() const { return _levelUnlocktank; }
    void LevelUnlockTank(int v) { _levelUnlocktank = v, Save(); }
    int LevelUnlockJet() const { return _levelUnlockjet; }
    void LevelUnlockJet(int v) { _levelUnlockjet = v, Save(); }
    int LevelUnlockShip() const { return _levelUnlockship; }
    void LevelUnlockShip(int v) { _levelUnlockship = v, Save(); }
    int Score() const { return _score; }
    void Score(int v) { _score = v, Save(); }
    int Coins() const { return _coins; }
    void Coins(int v) { _coins = v, Save(); }
    int RateUs() const { return _rateUs; }
    void RateUs(int v) { _rateUs = v, Save(); }
    const std::string& UnlockedItems() const { return _unlockedItems; }
    void UnlockedItems(std::string v) { _unlockedItems = std::move(v), Save(); }
    const std::string& UnlockedItems2() const { return _unlockedItems2; }
    void UnlockedItems2(std::string v) { _unlockedItems2 = std::move(v), Save(); }
    const std::string& UnlockedItems3() const { return _unlockedItems3; }
    void UnlockedItems3(std::string v) { _unlockedItems3 = std::move(v), Save(); }
    const std::string& UnlockedItems4() const { return _unlockedItems4; }
    void UnlockedItems4(std::string v) { _unlockedItems4 = std::move(v), Save(); }
    const std::string& UnlockedItems5() const { return _unlockedItems5; }
    void UnlockedItems5(std::string v) { _unlockedItems5 = std::move(v), Save(); }
    int Itemselected() const { return _itemselected; }
    void Itemselected(int v) { _itemselected = v, Save(); }
    int FreeModeVideo() const { return _freeModeVideo; }
    void FreeModeVideo(int v) { _freeModeVideo = v, Save(); }
    int GameMode() const { return _gameMode; }
    void GameMode(int v) { _gameMode = v, Save(); }
    int FirstPack() const { return _1stPack; }
    void FirstPack(int v) { _1stPack = v, Save(); }
    int SecondPack() const { return _2ndPack; }
    void SecondPack(int v) { _2ndPack = v, Save(); }
    int ThirdPack() const { return _3rdPack; }
    void ThirdPack(int v) { _3rdPack = v, Save(); }
    int Control() const { return _control; }
    void Control(int v) { _control = v, Save(); }

    /// Forgets the record so the next Instance() builds and loads a new one (tests; a new store).
    static void DropInstance();

    static void describe(platform::Type<Preferences>& t);

private:
    Preferences();
    static platform::SettingsStore& store();
    struct Field;
    /// Every key of the record once: its field and what an absent key reads as, in save order.
    static std::span<const Field> fields();
    /// Calls visit(key, field, absent-key value) for every key of the record, in save order.
    template <typename Visit>
    void each_key(Visit&& visit);

    int _levelSelected = 1;
    int _levelUnlock = 1;
    int _levelUnlockbike = 1;
    int _levelUnlocktank = 1;
    int _levelUnlockjet = 1;
    int _levelUnlockship = 1;
    int _score = 0;
    int _coins = 0;
    int _rateUs = 0;
    std::string _unlockedItems = "1";
    std::string _unlockedItems2 = "1";
    std::string _unlockedItems3 = "1";
    std::string _unlockedItems4 = "1";
    std::string _unlockedItems5 = "1";
    int _itemselected = 1;
    int _freeModeVideo = 0;
    int _gameMode = 1;
    int _1stPack = 0;
    int _2ndPack = 0;
    int _3rdPack = 0;
    int _control = 1;

    static Preferences* _instance;
};
