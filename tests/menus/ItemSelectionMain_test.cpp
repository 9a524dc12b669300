/*
 * Exercises the item screens: browsing a roster, locked and unlocked faces, buying with coins,
 * playing and going back. The fixture builds a small scene, fills the screen's fields while its
 * panel is inactive, then activates it and runs one frame. The mode picks the roster, and the
 * saved unlock list decides the face of the item shown. ItemSelectionMain keeps a list per mode,
 * while the four variants share one list and have longer locks; a typed test runs the same steps
 * on each variant.
 */
#include "menus/ItemSelectionMain.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/Data.h"
#include "platform/audio/Sound.h"
#include "platform/store/SettingsStore.h"
#include "progress/Preferences.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// Indexed by an item's position in its roster.
constexpr int kPrices[] = {0, 500, 1200, 2500, 4000};

// The screen on a tiny scene: five rosters of five, stats panels, the lock widgets and
// browse buttons that press through to the screen as a player's taps would.
class ItemScreen : public testing_support::WorldFixture {
protected:
    // Mode and coins are saved first, because the screen reads them when it starts. Activating the
    // panel comes last, once the fields, widgets and click actions are in place; the frame after
    // it lets the screen start up.
    template <typename T>
    T* build(int mode, int coins = 0) {
        Preferences::Instance().GameMode(mode);
        Preferences::Instance().Coins(coins);
        game_type = world().create_object("GameType");
        game_type.set_active(false);
        level_screen = world().create_object("LevelSelectionScroll");
        level_screen.set_active(false);
        panel = world().create_object("ItemSelection");
        panel.set_active(false);
        T* s = panel.add_component<T>();
        // The variants have no such field, so the line may be compiled for ItemSelectionMain
        // alone.
        if constexpr (std::is_same_v<T, ItemSelectionMain>)
            s->SelectionSound.name = "selection_music";
        // Mode m uses roster m - 2: 2 shows the first, 3 the second and 4 the third. The same root
        // goes into both lists, so what hides the one hides the other.
        for (int r = 0; r < 5; ++r) {
            SceneObject root = world().create_object("Roster" + std::to_string(r));
            root.set_active(false);
            for (int k = 0; k < 5; ++k)
                world().create_object("Item" + std::to_string(k), root).set_active(false);
            s->SelectonType.push_back(root);
            s->AllPlayersOff.push_back(root);
            SceneObject stats = world().create_object("Stats" + std::to_string(r));
            // The first stats panel starts visible, matching item 0, the one shown on entry.
            stats.set_active(r == 0);
            s->SpecsPanel.push_back(stats);
        }
        s->PricesList.assign(std::begin(kPrices), std::end(kPrices));
        s->GameType = game_type;
        s->Itemselection = panel;
        s->levelselection = level_screen;
        for (SceneObject* o : {&s->Environment, &s->btnPlay, &s->btnUnloack, &s->priceImg,
                               &s->LockImage, &s->noMoney}) {
            *o = world().create_object("Widget");
            o->set_active(false);
        }
        s->Price = world().create_object("Price").add_component<Text>();
        s->TotalCoins = world().create_object("Coins").add_component<Text>();
        s->Next = world().create_object("Next").add_component<Button>();
        s->Previous = world().create_object("Previous").add_component<Button>();
        // The buttons call the screen's own methods, and press tells whether the action ran. That
        // is how the tests notice the browse lock.
        s->Next->add_click_action([s] { s->btnNext(); });
        s->Previous->add_click_action([s] { s->btnPrev(); });
        screen = s;
        panel.set_active(true);
        frames(1);
        return s;
    }

    // Not the plain opposite of unlocked_face: when the widgets are only partly switched, both
    // return false, so a mixed state fails either check.
    bool locked_face() {
        return screen->priceImg.active_self() && screen->btnUnloack.active_self() &&
               screen->LockImage.active_self() && !screen->btnPlay.active_self();
    }
    bool unlocked_face() {
        return !screen->priceImg.active_self() && !screen->btnUnloack.active_self() &&
               !screen->LockImage.active_self() && screen->btnPlay.active_self();
    }
    /// Next or previous as a tap, then past the browse lock of the main screen.
    bool tap(bool next) {
        // The wait of 0.55 s outlasts the 0.5 s lock of ItemSelectionMain but not the 1 s and 1.6
        // s locks of the variants; their test presses the buttons directly.
        const bool ran = (next ? screen->Next : screen->Previous)->press();
        seconds(0.55f);
        return ran;
    }
    bool world_music_is_off() { return world().service<Sound>().music_clip().name.empty(); }
    // The "?" tells a key that was not stored from one stored as an empty text.
    std::string stored(const char* key) { return SettingsStore::current().get_string(key, "?"); }

    SceneObject panel, game_type, level_screen;
    ItemSelectionScreen* screen = nullptr;
};

TEST_F(ItemScreen, FreshRobotChallengeShowsPlayOnItemZeroAndLocksTheRest) {
    auto* s = build<ItemSelectionMain>(2);
    EXPECT_EQ(ItemSelectionMain::Instance.get(), s);
    EXPECT_EQ(world().service<Sound>().music_clip().name, "selection_music");
    EXPECT_FLOAT_EQ(world().service<Sound>().music_track_volume(), 1.0f);
    EXPECT_EQ(s->shown_item(), 0);
    EXPECT_TRUE(unlocked_face());
    EXPECT_TRUE(s->SelectonType[0].active_self());
    EXPECT_TRUE(s->ItemsList[0].active_self());
    // A fresh list holds just item 0, so positions 1 to 4 are locked. Each step must also switch
    // off the item and the stats panel before it.
    for (int k = 1; k <= 4; ++k) {
        ASSERT_TRUE(tap(true));
        EXPECT_EQ(s->shown_item(), k);
        EXPECT_TRUE(locked_face()) << k;
        EXPECT_EQ(s->Price->text, std::to_string(kPrices[k]));
        EXPECT_TRUE(s->ItemsList[k].active_self());
        EXPECT_FALSE(s->ItemsList[k - 1].active_self());
        EXPECT_TRUE(s->SpecsPanel[k].active_self());
        EXPECT_FALSE(s->SpecsPanel[k - 1].active_self());
    }
    EXPECT_TRUE(log_.contains("Game Mode==2"));
}

TEST_F(ItemScreen, BrowsingWrapsBothWaysAndASecondTapInsideTheLockIsIgnored) {
    auto* s = build<ItemSelectionMain>(2);
    // Previous from 0 lands on 4, and next from 4 on 0 again.
    ASSERT_TRUE(tap(false));
    EXPECT_EQ(s->shown_item(), 4);
    ASSERT_TRUE(tap(true));
    EXPECT_EQ(s->shown_item(), 0);

    ASSERT_TRUE(s->Next->press());
    seconds(0.3f);
    // One press locks both buttons, and the refused ones leave the position at 1. At 0.55 s the
    // lock is over and the next press goes through.
    EXPECT_FALSE(s->Next->press());  // inside the 0.5 s lock
    EXPECT_FALSE(s->Previous->press());
    EXPECT_EQ(s->shown_item(), 1);
    seconds(0.25f);
    EXPECT_TRUE(s->Next->press());
    EXPECT_EQ(s->shown_item(), 2);
}

TEST_F(ItemScreen, ExactPriceUnlocksLeavesNoCoinsAndIsNeverChargedTwice) {
    // Exactly the 2500 that item 3 costs: the comparison has to accept an equal amount.
    auto* s = build<ItemSelectionMain>(2, kPrices[3]);
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(tap(true));
    ASSERT_TRUE(locked_face());
    s->BtnUnLock();
    EXPECT_EQ(Preferences::Instance().Coins(), 0);
    EXPECT_EQ(stored("unlockedItems"), "0,3");
    EXPECT_TRUE(unlocked_face());
    EXPECT_EQ(s->TotalCoins->text, "0");

    // With 10000 coins the item could be paid for again, so an unchanged balance shows that it is
    // the unlock list that stops the charge.
    Preferences::Instance().Coins(10000);
    s->BtnUnLock();  // already unlocked: nothing charged, nothing appended
    EXPECT_EQ(Preferences::Instance().Coins(), 10000);
    EXPECT_EQ(stored("unlockedItems"), "0,3");
}

TEST_F(ItemScreen, LeavingDuringTheLocksLeavesNothingStuck) {
    auto* s = build<ItemSelectionMain>(2);
    ASSERT_TRUE(s->Next->press());
    s->BtnUnLock();  // no coins: the notice is up
    // Both timers are still running here and no frame follows, so leaving the screen must itself
    // free the button and take down the notice.
    s->BtnMianMenu();
    EXPECT_TRUE(s->Next->interactable);
    EXPECT_FALSE(s->noMoney.active_self());
}

TEST_F(ItemScreen, TooFewCoinsShowTheNoticeForOneSecondAndChargeNothing) {
    // 499 coins against a price of 500, one short.
    auto* s = build<ItemSelectionMain>(2, kPrices[1] - 1);
    ASSERT_TRUE(tap(true));
    s->BtnUnLock();
    EXPECT_TRUE(s->noMoney.active_self());
    EXPECT_TRUE(locked_face());
    EXPECT_EQ(Preferences::Instance().Coins(), kPrices[1] - 1);
    EXPECT_EQ(stored("unlockedItems"), "0");
    // The notice is still up at 0.9 s and gone at 1.1 s.
    seconds(0.9f);
    EXPECT_TRUE(s->noMoney.active_self());
    seconds(0.2f);
    EXPECT_FALSE(s->noMoney.active_self());
}

TEST_F(ItemScreen, BikeUnlockChangesOnlyTheBikeList) {
    auto* s = build<ItemSelectionMain>(3, 5000);
    ASSERT_TRUE(s->SelectonType[1].active_self());
    ASSERT_TRUE(tap(true));
    ASSERT_TRUE(tap(true));
    // The screen stands on item 2, so 1200 of the 5000 coins go and 2 is added to the list of mode
    // 3. The other four lists must keep their initial "0".
    s->BtnUnLock();
    EXPECT_EQ(stored("unlockedItems2"), "0,2");
    for (const char* other :
         {"unlockedItems", "unlockedItems3", "unlockedItems4", "unlockedItems5"})
        EXPECT_EQ(stored(other), "0") << other;
    EXPECT_EQ(static_cast<ItemSelectionMain*>(s)->BikeUnlockItems, "0,2");
    EXPECT_EQ(Preferences::Instance().Coins(), 5000 - kPrices[2]);
}

TEST_F(ItemScreen, AnEmptyPieceUnlocksNothing) {
    // Splits into "0", "" and "3". The empty piece stays in the list but matches no item: it
    // neither opens item 1, whose place it takes, nor stands for 0.
    Preferences::Instance().UnlockedItems("0,,3");
    build<ItemSelectionMain>(2);
    const bool expected[] = {false, false, true, false, true};  // items 1..4, then 0
    // Five taps go once around the roster, so the fifth is back on item 0, hence k % 5 in the
    // message.
    for (int k = 1; k <= 5; ++k) {
        ASSERT_TRUE(tap(true));
        EXPECT_EQ(unlocked_face(), expected[k - 1]) << k % 5;
    }
    EXPECT_EQ(static_cast<ItemSelectionMain*>(screen)->UnlockedItemsList,
              (std::vector<std::string>{"0", "", "3"}));
}

TEST_F(ItemScreen, PlayStoresThePositionPlusOneAndOpensTheLevels) {
    // Item 2 is unlocked beforehand, so that it can be played without buying it.
    Preferences::Instance().UnlockedItems("0,2");
    auto* s = build<ItemSelectionMain>(2);
    ASSERT_TRUE(tap(true));
    ASSERT_TRUE(tap(true));
    s->Btnplay();
    // The stored number counts from 1: position 2 is saved as 3.
    EXPECT_EQ(Preferences::Instance().Itemselected(), 3);
    EXPECT_FALSE(panel.active_self());
    EXPECT_TRUE(level_screen.active_self());
}

TEST_F(ItemScreen, BackHidesTheRosterAndAReturnStartsCleanOnItemZero) {
    auto* s = build<ItemSelectionMain>(2);
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(tap(true));
    ASSERT_TRUE(locked_face());
    s->BtnMianMenu();
    EXPECT_TRUE(game_type.active_self());
    EXPECT_FALSE(panel.active_self());
    for (int r = 0; r < 5; ++r) EXPECT_FALSE(s->SelectonType[r].active_self()) << r;
    // Going back clears the entries but keeps the slots, so index 0 can still be read and gives an
    // empty handle.
    EXPECT_FALSE(s->ItemsList[0]);

    // Another mode for the return: the list must be filled from the third roster, and the position
    // must be back at 0 although the screen was left on item 3.
    Preferences::Instance().GameMode(4);
    panel.set_active(true);
    frames(1);
    EXPECT_EQ(s->shown_item(), 0);
    EXPECT_TRUE(s->SelectonType[2].active_self());
    EXPECT_EQ(s->ItemsList[0], s->SelectonType[2].child(0));
    EXPECT_TRUE(s->ItemsList[0].active_self());
    EXPECT_TRUE(unlocked_face());
    for (int k = 0; k < 5; ++k) EXPECT_EQ(s->SpecsPanel[k].active_self(), k == 0) << k;
}

TEST_F(ItemScreen, TheCoinVideoPaysThroughTheRelay) {
    auto* s = build<ItemSelectionMain>(2, 100);
    // The reward code is set by hand in place of the button that asks for the video. The relay
    // looks at it to decide what to pay.
    Data::value = reward_value(RewardCode::ItemSelectionCoins);
    Data::RewardedAdWatched();
    EXPECT_EQ(Preferences::Instance().Coins(), 100 + s->RewardedCoins);
    frames(1);
    // The saved coins change at once; the text is checked after a frame has passed.
    EXPECT_EQ(s->TotalCoins->text, std::to_string(100 + s->RewardedCoins));
}

// The older builds: one robot-challenge list for every mode, longer locks and notice, no
// music, and the way back switches off the panel's ItemSelectionMain.
template <typename T>
struct VariantCase {
    // ItemSelectionMain5 does not log its unlock list on opening, the other three do.
    static constexpr bool logs_list = !std::is_same_v<T, ItemSelectionMain5>;
};

// The base does not depend on T, but the test body does, which is why members are reached through
// this-> and build needs the template keyword.
template <typename T>
class ItemScreenVariant : public ItemScreen {};
using Variants = ::testing::Types<ItemSelectionMain2, ItemSelectionMain3, ItemSelectionMain4,
                                  ItemSelectionMain5>;
TYPED_TEST_SUITE(ItemScreenVariant, Variants);

// Mode 3 still selects the second roster here; it is just the unlock list that ignores the mode.
// Saving "0,4" under the first key is therefore enough to open item 4 among the bikes.
TYPED_TEST(ItemScreenVariant, KeepsOneListLocksLongerAndSwitchesOffTheMainScreen) {
    Preferences::Instance().UnlockedItems("0,4");
    auto* s = this->template build<TypeParam>(3, 5000);
    EXPECT_EQ(TypeParam::Instance.get(), s);
    EXPECT_TRUE(this->world_music_is_off());
    EXPECT_TRUE(s->SelectonType[1].active_self());
    EXPECT_TRUE(s->SelectonType[1].child(0).active_self());
    EXPECT_EQ(s->ItemsList[3], s->SelectonType[1].child(3));
    EXPECT_EQ(this->log_.contains("UnlockItems==0,4"), VariantCase<TypeParam>::logs_list);
    EXPECT_FALSE(this->log_.contains("Game Mode=="));

    // Next locks the browse buttons for 1 s, previous for 1.6 s.
    ASSERT_TRUE(s->Next->press());
    // At 0.9 s next is still locked, at 1.05 s previous gets through. Its own lock then holds at
    // 1.5 s and is over at 1.65 s.
    this->seconds(0.9f);
    EXPECT_FALSE(s->Next->press());
    this->seconds(0.15f);
    ASSERT_TRUE(s->Previous->press());
    EXPECT_EQ(s->shown_item(), 0);
    this->seconds(1.5f);
    EXPECT_FALSE(s->Previous->press());
    this->seconds(0.15f);
    ASSERT_TRUE(s->Previous->press());
    EXPECT_EQ(s->shown_item(), 4);
    EXPECT_TRUE(this->unlocked_face());  // "0,4" holds item 4 in bike mode too

    // Unlocking in bike mode grows the robot-challenge list.
    this->seconds(1.7f);
    // One back from 4 is item 3, which costs 2500 of the 5000 coins. It is appended after the 4,
    // as the list keeps the order of buying and is not sorted.
    ASSERT_TRUE(s->Previous->press());
    s->BtnUnLock();
    EXPECT_EQ(this->stored("unlockedItems"), "0,4,3");
    EXPECT_EQ(this->stored("unlockedItems2"), "0");
    EXPECT_EQ(s->UnlockItems, "0,4,3");

    // Too few coins: the notice stays 2 s.
    Preferences::Instance().Coins(0);
    this->seconds(1.7f);
    // Item 2 is not in the list and costs 1200, so with no coins the unlock is refused.
    ASSERT_TRUE(s->Previous->press());
    s->BtnUnLock();
    this->seconds(1.9f);
    EXPECT_TRUE(s->noMoney.active_self());
    this->seconds(0.2f);
    EXPECT_FALSE(s->noMoney.active_self());

    // Added this late, the main screen takes no part in the steps above. It has to sit on the same
    // panel for the way back to find it and switch it off.
    auto* main = this->panel.template add_component<ItemSelectionMain>();
    s->BtnMianMenu();
    EXPECT_FALSE(main->enabled());
    EXPECT_TRUE(this->game_type.active_self());
    EXPECT_FALSE(s->SelectonType[1].active_self());
    EXPECT_FALSE(s->ItemsList[0]);  // let go at once
}

}  // namespace
