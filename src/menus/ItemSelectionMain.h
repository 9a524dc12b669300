#pragma once
// The character screen of modes 2 to 6: the mode's roster of five, shown one at a time with its
// stats panel, browsed with next and previous. A locked character shows its lock, its
// coin price and the unlock button; an unlocked one the play button, which stores the choice
// and opens the level screen. Its object must be named "ItemSelection": the reward relay pays
// the coin video (reward code 1) through the ItemSelectionMain there.
//
// ItemSelectionMain2 to ItemSelectionMain5 are older builds of the same screen that scenes may
// still carry. They share this one implementation; what differs is data (ItemSelectionVariant):
// they keep every mode in the robot-challenge list "unlockedItems", play no music, fill the
// roster without resetting the screen, lock the browse buttons longer, show the not-enough
// notice for 2 s and, on the way back, switch off the ItemSelectionMain of the panel.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

struct ItemSelectionVariant {
    bool per_mode_list;       // each mode its own list; else "unlockedItems" for every mode
    bool resets_on_show;      // activation shows play and browse, restarts at item 0
    bool logs_unlock_list;    // activation writes "UnlockItems==" and the list
    bool logs_mode;           // showNewItem writes "Game Mode==" and the mode
    float next_lock_s;        // browse buttons locked after next
    float prev_lock_s;        // ... and after previous
    float no_money_s;         // the not-enough-coins notice
    bool back_disables_main;  // the way back switches off the panel's ItemSelectionMain
};

class ItemSelectionScreen : public platform::Behaviour {
public:
    using SceneObject = platform::SceneObject;
    static constexpr int kRosterSize = 5;

    std::vector<SceneObject> SelectonType;
    std::vector<SceneObject> ItemsList = std::vector<SceneObject>(kRosterSize);
    std::vector<SceneObject> SpecsPanel;
    std::vector<int32_t> PricesList;
    std::vector<SceneObject> AllPlayersOff;
    SceneObject GameType, Itemselection, levelselection, Environment, btnPlay, btnUnloack, priceImg,
        LockImage, noMoney;
    platform::Handle<platform::Button> Next, Previous;
    platform::Handle<platform::Text> TotalCoins, Price;
    platform::AudioClip buttonClicksound, BtnClickClip;
    platform::Handle<platform::AudioSource> srcBtnClick;  // made on the first frame
    int32_t RewardedCoins = 50;

    void on_start() override;
    void on_update() override;
    void on_enable() override;
    void on_disable() override;

    void btnNext();
    void btnPrev();
    void BtnUnLock();
    void Btnplay();
    void BtnMianMenu();
    void BtnRewardedVideo();
    void btn_Rate_Us();
    void CrossbtnSound();
    void PlaySound();
    void RewardedCoinsSuccess();
    void AppearNextPre();
    void OffAllItemList();

    /// The roster position on show (0 to 4).
    int shown_item() const { return i; }

    static void describe(platform::Type<ItemSelectionScreen>& t);

protected:
    explicit ItemSelectionScreen(const ItemSelectionVariant& v) : variant_(v) {}

    /// The list the screen reads and grows in mode `mode`, none outside modes 2 to 6.
    std::optional<std::string> unlock_list(int mode) const;
    /// Refreshes the screen's working copy of the list (the record stays the source of truth).
    virtual void keep_copy(const std::string& list) = 0;

    int32_t i = 0;
    int32_t _curmode = 0;

private:
    void ItemsAssign(int mode);
    void SelectionToOpen(int mode);
    void showNewItem(int item);
    void show_lock(bool unlocked, int item);
    void browse(int step, float lock_s);
    void click();
    void write_coins();
    platform::Sequence wait();

    ItemSelectionVariant variant_;
};

class ItemSelectionMain : public ItemSelectionScreen {
public:
    static inline platform::Handle<ItemSelectionMain> Instance;

    platform::AudioClip SelectionSound;
    std::string UnlockItems, BikeUnlockItems, TankUnlockItems, JetUnlockItems, ShipUnlockItems;
    std::vector<std::string> UnlockedItemsList, BikeUnlockedItemsList, TankUnlockedItemsList,
        JetUnlockedItemsList, ShipUnlockedItemsList;

    ItemSelectionMain();
    void on_start() override;
    static void describe(platform::Type<ItemSelectionMain>& t);

protected:
    void keep_copy(const std::string& list) override;
};

/// One older build of the screen; `N` (2 to 5) names it.
template <int N>
class ItemSelectionMainVariant : public ItemSelectionScreen {
public:
    static inline platform::Handle<ItemSelectionMainVariant> Instance;

    std::string UnlockItems;
    std::vector<std::string> UnlockedItemsList;

    ItemSelectionMainVariant();
    void on_start() override;
    static void describe(platform::Type<ItemSelectionMainVariant>& t);

protected:
    void keep_copy(const std::string& list) override;
};

using ItemSelectionMain2 = ItemSelectionMainVariant<2>;
using ItemSelectionMain3 = ItemSelectionMainVariant<3>;
using ItemSelectionMain4 = ItemSelectionMainVariant<4>;
using ItemSelectionMain5 = ItemSelectionMainVariant<5>;
