/*
 * Runs the item-selection screens: browsing a roster, showing each item as locked or unlocked,
 * selling it for coins and passing the choice on to level selection. One base class does the work,
 * and an ItemSelectionVariant sets timings, logging and whether each game mode has its own unlock
 * list. Activation fills ItemsList from the current mode's root, browsing moves the index i
 * through it, and hiding the screen empties it again. Unlock lists and coins live in Preferences;
 * the copies taken by keep_copy follow them.
 */
#include "menus/ItemSelectionMain.h"

#include "ads/RewardedAdsController.h"
#include "menus/UnlockedItemsList.h"
#include "platform/app/App.h"
#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/Saturating.h"
#include "platform/core/World.h"
#include "progress/Preferences.h"

using namespace platform;

namespace {

// The main screen starts afresh at each activation and keeps a separate unlock list for each mode.
constexpr ItemSelectionVariant kMain{.per_mode_list = true,
                                     .resets_on_show = true,
                                     .logs_unlock_list = false,
                                     .logs_mode = true,
                                     .next_lock_s = 0.5f,
                                     .prev_lock_s = 0.5f,
                                     .no_money_s = 1.0f,
                                     .back_disables_main = false};

// Shared settings of the numbered variants, which use a single unlock list for modes 2 to 6. The
// number only decides the logging: variant 5 does not log that list.
constexpr ItemSelectionVariant variant_of(int n) {
    return {.per_mode_list = false,
            .resets_on_show = false,
            .logs_unlock_list = n != 5,
            .logs_mode = false,
            .next_lock_s = 1.0f,
            .prev_lock_s = 1.6f,
            .no_money_s = 2.0f,
            .back_disables_main = true};
}

// on_disable stops the notice by this name, so it has to be the one BtnUnLock starts it under.
constexpr const char* kNoticeSequence = "wait";
constexpr float kMusicVolume = 1.0f;

// Entry k of a scene array, or an empty object (every operation on it does nothing) when the
// scene gave fewer entries.
template <typename T>
T at(const std::vector<T>& list, int k) {
    return k >= 0 && k < static_cast<int>(list.size()) ? list[k] : T();
}

void set_interactable(Handle<Button>& b, bool on) {
    if (Button* button = b.get()) button->interactable = on;
}

}  // namespace

MS_REGISTER_TYPE(ItemSelectionScreen);
MS_REGISTER_TYPE(ItemSelectionMain);
MS_REGISTER_TYPE(ItemSelectionMain2);
MS_REGISTER_TYPE(ItemSelectionMain3);
MS_REGISTER_TYPE(ItemSelectionMain4);
MS_REGISTER_TYPE(ItemSelectionMain5);

void ItemSelectionScreen::describe(Type<ItemSelectionScreen>& t) {
    using S = ItemSelectionScreen;
    t.field("SelectonType", &S::SelectonType)
        .field("ItemsList", &S::ItemsList)
        .field("SpecsPanel", &S::SpecsPanel)
        .field("PricesList", &S::PricesList)
        .field("AllPlayersOff", &S::AllPlayersOff)
        .field("GameType", &S::GameType)
        .field("Itemselection", &S::Itemselection)
        .field("levelselection", &S::levelselection)
        .field("Environment", &S::Environment)
        .field("btnPlay", &S::btnPlay)
        .field("btnUnloack", &S::btnUnloack)
        .field("priceImg", &S::priceImg)
        .field("LockImage", &S::LockImage)
        .field("noMoney", &S::noMoney)
        .field("Next", &S::Next)
        .field("Previous", &S::Previous)
        .field("TotalCoins", &S::TotalCoins)
        .field("Price", &S::Price)
        .field("buttonClicksound", &S::buttonClicksound)
        .field("BtnClickClip", &S::BtnClickClip)
        .field("RewardedCoins", &S::RewardedCoins)
        .op("btnNext", &S::btnNext)
        .op("btnPrev", &S::btnPrev)
        .op("BtnUnLock", &S::BtnUnLock)
        .op("Btnplay", &S::Btnplay)
        .op("BtnMianMenu", &S::BtnMianMenu)
        .op("BtnRewardedVideo", &S::BtnRewardedVideo)
        .op("btn_Rate_Us", &S::btn_Rate_Us)
        .op("CrossbtnSound", &S::CrossbtnSound)
        .op("PlaySound", &S::PlaySound)
        .op("RewardedCoinsSuccess", &S::RewardedCoinsSuccess)
        .op("AppearNextPre", &S::AppearNextPre)
        .op("OffAllItemList", &S::OffAllItemList);
}

// Gives the stored unlock list that applies to `mode`, or nothing when there is none. Callers must
// handle the empty case, for instance with mode 1, free roam, in the single-list variants.
std::optional<std::string> ItemSelectionScreen::unlock_list(int mode) const {
    const Preferences& p = Preferences::Instance();
    if (variant_.per_mode_list) return unlocked_items::of_mode(p, mode);
    if (mode < 2 || mode > 6) return std::nullopt;
    return p.UnlockedItems();
}

void ItemSelectionScreen::on_start() {
    write_coins();
    // This source serves PlaySound alone; the ordinary button click goes through the Sound
    // service.
    AudioSource* src = object().add_component<AudioSource>();
    src->play_on_awake = false;
    srcBtnClick = src;
}

void ItemSelectionScreen::on_update() {
    // Rewriting the total each frame picks up coins added elsewhere, such as by
    // RewardedCoinsSuccess, which does not touch the text.
    write_coins();
}

void ItemSelectionScreen::write_coins() {
    if (Text* t = TotalCoins.get()) t->text = std::to_string(Preferences::Instance().Coins());
}

void ItemSelectionScreen::on_enable() {
    if (variant_.resets_on_show) {
        btnPlay.set_active(true);
        Environment.set_active(true);
        set_interactable(Next, true);
        set_interactable(Previous, true);
        // The mode was stored by the game-type screen before this one opened, so it is read anew
        // at each activation.
        _curmode = Preferences::Instance().GameMode();
        ItemsAssign(_curmode);
        SelectionToOpen(_curmode);
        i = 0;
        // The screen opens on item 0, which is always unlocked: the lock, price and unlock
        // button and the stats panel of the item shown when it was left go with it.
        for (int k = 0; k < static_cast<int>(SpecsPanel.size()); ++k)
            SpecsPanel[k].set_active(k == 0);
        // Without a list for this mode the lock display stays as it was.
        if (const std::optional<std::string> list = unlock_list(_curmode))
            show_lock(unlocked_items::contains(*list, 0), 0);
        return;
    }
    Environment.set_active(true);
    _curmode = Preferences::Instance().GameMode();
    if (_curmode >= 2 && _curmode <= 6) {
        // Modes 2 to 6 map to entries 0 to 4, so mode 4 uses SelectonType[2]. A missing entry
        // gives an empty object, on which the following calls do nothing.
        SceneObject root = at(SelectonType, _curmode - 2);
        root.set_active(true);
        root.child(0).set_active(true);
        // OffAllItemList empties the slots without shrinking the list, so its size still tells how
        // many children to fetch.
        for (int k = 0; k < static_cast<int>(ItemsList.size()); ++k) ItemsList[k] = root.child(k);
    }
    if (variant_.logs_unlock_list)
        log_info("UnlockItems==", Preferences::Instance().UnlockedItems());
}

void ItemSelectionScreen::on_disable() {
    // The engine drops the pending calls and sequences of a hidden screen: a browse lock or a
    // notice running as the player leaves would otherwise outlive it for good.
    AppearNextPre();
    // A stopped sequence never reaches its own last line, so the notice has to be hidden here as
    // well.
    stop_sequences(kNoticeSequence);
    noMoney.set_active(false);
    // Every activation fills the slots again before they are read, so they go at once.
    OffAllItemList();
}

// Clears only the references; the items themselves keep whatever active state they have.
void ItemSelectionScreen::OffAllItemList() {
    for (int k = 0; k < kRosterSize && k < static_cast<int>(ItemsList.size()); ++k)
        ItemsList[k] = SceneObject();
}

// Points the slots at the children of the mode's root. Modes outside 2 to 6 have no root, so they
// leave the slots alone.
void ItemSelectionScreen::ItemsAssign(int mode) {
    if (mode < 2 || mode > 6) return;
    SceneObject root = at(SelectonType, mode - 2);
    root.set_active(true);
    for (int k = 0; k < static_cast<int>(ItemsList.size()); ++k) {
        ItemsList[k] = root.child(k);
        // Mode 2 hides its whole roster first, so only the first item is left standing after the
        // loop.
        if (mode == 2) ItemsList[k].set_active(false);
    }
    if (mode == 2) at(ItemsList, 0).set_active(true);
}

// Mode 2 already has its first item on after ItemsAssign; for modes 3 to 6 this call is what shows
// it.
void ItemSelectionScreen::SelectionToOpen(int mode) {
    if (mode >= 2 && mode <= 6) at(ItemsList, 0).set_active(true);
}

void ItemSelectionScreen::AppearNextPre() {
    set_interactable(Next, true);
    set_interactable(Previous, true);
}

// Swaps the shown item and its stats panel for a neighbour, and locks both browse buttons for
// lock_s so that a quick second tap cannot start another swap. It changes i, so callers must read
// i afterwards to get the new item.
void ItemSelectionScreen::browse(int step, float lock_s) {
    set_interactable(Next, false);
    set_interactable(Previous, false);
    // The call is given by name, matching the op registered in describe; rename both together, or
    // the buttons stay locked.
    invoke("AppearNextPre", lock_s);
    // The old item has to be hidden before i moves on, since i is the only record of what is on
    // show.
    at(ItemsList, i).set_active(false);
    at(SpecsPanel, i).set_active(false);
    const int last = static_cast<int>(ItemsList.size()) - 1;
    if (step > 0)
        i = i < last ? i + 1 : 0;
    else
        i = i < 1 ? kRosterSize - 1 : i - 1;
    at(ItemsList, i).set_active(true);
    at(SpecsPanel, i).set_active(true);
}

void ItemSelectionScreen::btnNext() {
    browse(+1, variant_.next_lock_s);
    showNewItem(i);
    click();
}

void ItemSelectionScreen::btnPrev() {
    browse(-1, variant_.prev_lock_s);
    click();
    showNewItem(i);
}

// Refreshes the lock display from the stored list on each step, so a purchase made earlier shows
// up. Without a list for the mode it changes nothing.
void ItemSelectionScreen::showNewItem(int item) {
    if (variant_.logs_mode) log_info("Game Mode==", _curmode);
    const std::optional<std::string> list = unlock_list(_curmode);
    if (!list) return;
    keep_copy(*list);
    show_lock(unlocked_items::contains(*list, item), item);
}

// Play and unlock exclude each other: an unlocked item shows the play button, a locked one shows
// the lock, price and unlock button.
void ItemSelectionScreen::show_lock(bool unlocked, int item) {
    priceImg.set_active(!unlocked);
    btnUnloack.set_active(!unlocked);
    LockImage.set_active(!unlocked);
    btnPlay.set_active(unlocked);
    // The price text is only rewritten for a locked item; for an unlocked one the old text stays,
    // hidden with its image. An item without an entry in PricesList reads 0, and BtnUnLock refuses
    // to sell it.
    if (!unlocked)
        if (Text* t = Price.get()) t->text = std::to_string(at(PricesList, item));
}

// Sells the shown item. The checks run from missing list to already owned, invalid price and too
// few coins, and only the last branch changes stored data. Every outcome ends with the coin text
// rewritten and a click.
void ItemSelectionScreen::BtnUnLock() {
    Preferences& p = Preferences::Instance();
    const std::optional<std::string> list = unlock_list(_curmode);
    if (!list) {
        log_warning("ItemSelection on '", object().path(), "': no unlock list for game mode ",
                    _curmode, "; nothing unlocked");
    } else if (unlocked_items::contains(*list, i)) {
        // Already bought (a second tap before the screen caught up): never charged twice.
        show_lock(true, i);
    } else if (i >= static_cast<int>(PricesList.size()) || PricesList[i] < 0) {
        log_error("ItemSelection on '", object().path(), "': no valid price for item ", i,
                  " in PricesList; nothing unlocked");
    } else if (p.Coins() < PricesList[i]) {
        // The price was checked just before, so this branch means only that the player has too few
        // coins.
        start_sequence(kNoticeSequence, wait());
    } else {
        // Cannot go below zero, because the price is not negative and the coins cover it: 500
        // coins buy an item at 500 and leave 0.
        p.Coins(p.Coins() - PricesList[i]);
        // The single-list variants store under mode 2 whatever mode is being played, so an item
        // bought in one mode is unlocked in the others.
        const int mode = variant_.per_mode_list ? _curmode : 2;
        unlocked_items::set_of_mode(p, mode, unlocked_items::append(*list, i));
        // Read again from Preferences, because `list` was taken before the purchase and lacks the
        // new item.
        keep_copy(*unlock_list(_curmode));
        show_lock(true, i);
    }
    write_coins();
    click();
}

Sequence ItemSelectionScreen::wait() {
    noMoney.set_active(true);
    // The platform:: prefix is needed: inside this class a plain wait would find the member
    // function, which takes no argument.
    co_await platform::wait(variant_.no_money_s);
    noMoney.set_active(false);
}

void ItemSelectionScreen::Btnplay() {
    click();
    Itemselection.set_active(false);
    levelselection.set_active(true);
    // Stored counting from 1, since 0 in the record means that no character was ever chosen; item
    // 0 is saved as 1. Hiding the screen does not alter i, so it is still the player's choice
    // here.
    Preferences::Instance().Itemselected(i + 1);
}

void ItemSelectionScreen::BtnMianMenu() {
    click();
    GameType.set_active(true);
    Itemselection.set_active(false);
    // Going back from a numbered variant also switches off the ItemSelectionMain component, if
    // Itemselection carries one. The main screen leaves its own component enabled.
    if (variant_.back_disables_main)
        if (ItemSelectionMain* main = Itemselection.get_component<ItemSelectionMain>())
            main->set_enabled(false);
    for (int k = 0; k < static_cast<int>(AllPlayersOff.size()); ++k) {
        if (!variant_.back_disables_main) at(ItemsList, k).set_active(false);
        AllPlayersOff[k].set_active(false);
        AllPlayersOff[k].child(k).set_active(false);
    }
}

void ItemSelectionScreen::BtnRewardedVideo() {
    // Only asks for the video; the coins are added by RewardedCoinsSuccess.
    RewardedAdsController::request_video(RewardCode::ItemSelectionCoins);
}

void ItemSelectionScreen::RewardedCoinsSuccess() {
    Preferences& p = Preferences::Instance();
    // The sum stops at the integer limit instead of overflowing; on_update then shows it.
    p.Coins(add_saturated(p.Coins(), RewardedCoins));
}

void ItemSelectionScreen::btn_Rate_Us() {
    // Without a connection the tap does nothing, not even a click sound.
    if (!Preferences::Instance().CheckInternetConnectivity()) return;
    App& app = world().service<App>();
    app.open_url("market://details?id=" + app.application_id());
}

void ItemSelectionScreen::click() {
    world().service<Sound>().play_ui(buttonClicksound);
}

void ItemSelectionScreen::CrossbtnSound() {
    click();
}

void ItemSelectionScreen::PlaySound() {
    // The source is created in on_start, so a call before that is silent.
    if (AudioSource* src = srcBtnClick.get()) src->play_one_shot(BtnClickClip);
}

// --- ItemSelectionMain: a list copy per mode, and the music.

ItemSelectionMain::ItemSelectionMain() : ItemSelectionScreen(kMain) {}

void ItemSelectionMain::describe(Type<ItemSelectionMain>& t) {
    t.inherit<ItemSelectionScreen>()
        .static_field("Instance", &ItemSelectionMain::Instance)
        .field("SelectionSound", &ItemSelectionMain::SelectionSound);
}

void ItemSelectionMain::on_start() {
    // Set before the base start-up, so the instance and the music are in place when the shared
    // part runs.
    Instance = this;
    world().service<Sound>().play_music(SelectionSound, kMusicVolume);
    ItemSelectionScreen::on_start();
}

// Files the list under the current mode, as the whole text and as split pieces, leaving the other
// modes' copies untouched.
void ItemSelectionMain::keep_copy(const std::string& list) {
    struct Copy {
        std::string* text;
        std::vector<std::string>* pieces;
    };
    // The order must follow the mode numbers from 2 up, because the mode picks the row: mode 4
    // gives index 2, the tank lists.
    const Copy copies[] = {{&UnlockItems, &UnlockedItemsList},
                           {&BikeUnlockItems, &BikeUnlockedItemsList},
                           {&TankUnlockItems, &TankUnlockedItemsList},
                           {&JetUnlockItems, &JetUnlockedItemsList},
                           {&ShipUnlockItems, &ShipUnlockedItemsList}};
    // Has to come before the lookup below, which would otherwise read outside the array for mode
    // 1.
    if (_curmode < 2 || _curmode > 6) return;
    const Copy& c = copies[_curmode - 2];
    *c.text = list;
    *c.pieces = unlocked_items::split(list);
}

// --- ItemSelectionMain2 to 5: the one robot-challenge list.

template <int N>
ItemSelectionMainVariant<N>::ItemSelectionMainVariant() : ItemSelectionScreen(variant_of(N)) {}

template <int N>
void ItemSelectionMainVariant<N>::describe(Type<ItemSelectionMainVariant>& t) {
    // The template keyword is required because the type of t depends on N; without it the < would
    // be parsed as a comparison.
    t.template inherit<ItemSelectionScreen>().static_field("Instance",
                                                           &ItemSelectionMainVariant::Instance);
}

template <int N>
void ItemSelectionMainVariant<N>::on_start() {
    // Each N is a class of its own with its own Instance, so the variants do not overwrite one
    // another's.
    Instance = this;
    ItemSelectionScreen::on_start();
}

// One list serves all modes here, so the current mode plays no part in where the copy goes.
template <int N>
void ItemSelectionMainVariant<N>::keep_copy(const std::string& list) {
    UnlockItems = list;
    UnlockedItemsList = unlocked_items::split(list);
}

// The member templates are defined in this source file, so other files can link only to the
// variants instantiated here. A further variant needs its own line here and its own registration
// above.
template class ItemSelectionMainVariant<2>;
template class ItemSelectionMainVariant<3>;
template class ItemSelectionMainVariant<4>;
template class ItemSelectionMainVariant<5>;
