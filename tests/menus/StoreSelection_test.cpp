/*
 * Checks the store's coin packs, which pay after a set number of watched videos, and the single
 * video that pays at once. The constructor gives the component its texts, video counts and prizes
 * before the first frame; watched then sends a reward code through Data and runs a frame so that
 * the texts catch up. Codes 5, 6 and 7 count for packs 1, 2 and 3, and 8 is the single video.
 */
#include "menus/StoreSelection.h"

#include <gtest/gtest.h>

#include "ads/Data.h"
#include "progress/Preferences.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class StoreTest : public testing_support::WorldFixture {
protected:
    StoreTest() {
        SceneObject store = world().create_object("Store");
        // The local object hides the member of the same name, so the component is reached through
        // this->.
        this->store = store.add_component<StoreSelection>();
        for (auto* t : {&this->store->pack1, &this->store->pack2, &this->store->pack3,
                        &this->store->coinsText})
            *t = world().create_object("Text", store).add_component<Text>();
        // The two lists run in step: pack 2 needs Videos[1], 3 videos, and pays Coins[1], 300.
        this->store->Videos = {2, 3, 4};
        this->store->Coins = {100, 300, 900};
        Preferences::Instance().Coins(50);
        frames(1);
    }
    /// A watched video of the given reward code, through the relay, then one frame.
    void watched(int code) {
        Data::value = code;
        Data::RewardedAdWatched();
        frames(1);
    }
    StoreSelection* store = nullptr;
};

TEST_F(StoreTest, APackCountsItsVideosThenPaysAndStartsAgain) {
    EXPECT_EQ(store->pack2->text, "0/3");
    watched(6);
    EXPECT_EQ(store->pack2->text, "1/3");
    watched(6);
    EXPECT_EQ(store->pack2->text, "2/3");
    EXPECT_EQ(store->coinsText->text, "50");
    // The third video fills the pack: 50 plus 300 makes 350, and the counter returns to 0.
    watched(6);
    EXPECT_EQ(store->pack2->text, "0/3");
    EXPECT_EQ(store->coinsText->text, "350");
    EXPECT_EQ(store->pack1->text, "0/2") << "the other packs did not move";
    EXPECT_EQ(store->pack3->text, "0/4");
}

TEST_F(StoreTest, TheSingleVideoPays250EachTime) {
    for (int i = 1; i <= 3; ++i) {
        watched(8);
        EXPECT_EQ(Preferences::Instance().Coins(), 50 + 250 * i);
    }
    EXPECT_EQ(store->coinsText->text, "800");
}

TEST_F(StoreTest, APartFilledPackSurvivesARestart) {
    watched(7);
    watched(7);
    EXPECT_EQ(store->pack3->text, "2/4");
    Preferences::DropInstance();  // a new run reads the record from the store again
    frames(1);
    EXPECT_EQ(store->pack3->text, "2/4");
}

TEST_F(StoreTest, ACounterAboveItsCountNeverPays) {
    Preferences::Instance().FirstPack(5);  // the scene lowered Videos[0] below the stored count
    watched(5);
    // The stored 5 becomes 6 against a count of 2. Payment needs the counter to land exactly on
    // the count, so here it neither pays nor starts again.
    EXPECT_EQ(store->pack1->text, "6/2");
    EXPECT_EQ(Preferences::Instance().Coins(), 50);
}

TEST_F(StoreTest, BackReturnsToTheMainMenu) {
    // The panel to close is the component's own object, so BackBtn switches off the object it runs
    // on.
    store->StorePanel = store->object();
    store->MainMenu = world().create_object("MainMenu");
    store->MainMenu.set_active(false);
    store->BackBtn();
    EXPECT_FALSE(store->object().active_self());
    EXPECT_TRUE(store->MainMenu.active_self());
}

}  // namespace
