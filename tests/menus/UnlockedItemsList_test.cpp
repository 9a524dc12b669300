/*
 * Checks the comma-separated lists of unlocked positions, first as plain text and then as stored
 * for a game mode. contains compares whole pieces as text, split and append keep the list's form,
 * and of_mode and set_of_mode choose the stored list from the mode. Modes 2 to 6 have a list; for
 * the others tried here reading gives no value and writing returns false.
 */
#include "menus/UnlockedItemsList.h"

#include <gtest/gtest.h>

#include "platform/store/SettingsStore.h"
#include "progress/Preferences.h"
#include "support/WorldFixture.h"

namespace {

TEST(UnlockedItemsList, MembershipIsExactTextOfEachPiece) {
    struct Case {
        const char* list;
        int position;
        bool unlocked;
    };
    // Pieces are compared as text, not as numbers: "03", "+3" and " 3" are not position 3. Whole
    // pieces count, so 1 is not found in "0,12", and an empty piece does not stand for 0.
    const Case cases[] = {
        {"0", 0, true},    {"0", 1, false},    {"0,3,1", 1, true}, {"0,3,1", 2, false},
        {"0,,3", 0, true}, {"0,,3", 3, true},  {"0,,3", 1, false}, {"", 0, false},
        {",", 0, false},   {"03", 3, false},   {"0, 3", 3, false}, {"0,3 ", 3, false},
        {"+3", 3, false},  {"0,12", 1, false}, {"0,12", 12, true}, {"abc", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unlocked_items::contains(c.list, c.position), c.unlocked)
            << '"' << c.list << "\" position " << c.position;
}

TEST(UnlockedItemsList, SplitKeepsEmptyPiecesAndAppendAddsACommaAndThePosition) {
    EXPECT_EQ(unlocked_items::split("0,,3"), (std::vector<std::string>{"0", "", "3"}));
    EXPECT_EQ(unlocked_items::split(""), (std::vector<std::string>{""}));
    EXPECT_EQ(unlocked_items::append("0", 3), "0,3");
    EXPECT_EQ(unlocked_items::append("0,3", 1), "0,3,1");
    // The empty piece is kept, giving "0,,3,4", and the new position is still found.
    EXPECT_TRUE(unlocked_items::contains(unlocked_items::append("0,,3", 4), 4));
}

class UnlockedItemsOfMode : public testing_support::WorldFixture {};

TEST_F(UnlockedItemsOfMode, EachModeHasItsOwnKeyAndOtherModesNone) {
    Preferences& p = Preferences::Instance();
    const char* keys[] = {"unlockedItems", "unlockedItems2", "unlockedItems3", "unlockedItems4",
                          "unlockedItems5"};
    for (int mode = 2; mode <= 6; ++mode) {
        EXPECT_EQ(unlocked_items::of_mode(p, mode), "0") << mode;  // the fresh default
        // Each mode gets a different text, and reading back waits for the second loop. Two modes
        // sharing a key would then show up as the later one's value.
        ASSERT_TRUE(unlocked_items::set_of_mode(p, mode, "0," + std::to_string(mode)));
    }
    for (int mode = 2; mode <= 6; ++mode) {
        EXPECT_EQ(unlocked_items::of_mode(p, mode), "0," + std::to_string(mode));
        // Reads the store directly to pin the key names: mode 2 uses the first entry, mode 6 the
        // fifth.
        EXPECT_EQ(platform::SettingsStore::current().get_string(keys[mode - 2], "?"),
                  "0," + std::to_string(mode));
    }
    for (int mode : {0, 1, 7, -2}) {
        EXPECT_FALSE(unlocked_items::of_mode(p, mode).has_value()) << mode;
        EXPECT_FALSE(unlocked_items::set_of_mode(p, mode, "0,1")) << mode;
    }
}

}  // namespace
