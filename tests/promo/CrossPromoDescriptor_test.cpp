/*
 * Feeds texts to CrossPromoDescriptor::Parse and checks the three ways it can answer: a full
 * descriptor, a descriptor with some entries left out, or no descriptor and a reason in the error
 * string. The tests fix where the line runs between an entry that is dropped and a text that is
 * refused as a whole.
 */
#include "promo/CrossPromoDescriptor.h"

#include <gtest/gtest.h>

namespace {

// Passed to Parse as the running app's id; an entry with this id is left out of Items.
constexpr const char* kOwnId = "com.mechashift.game";

TEST(CrossPromoDescriptor, ReadsTheListAndSkipsTheAppsOwnIdButCountsIt) {
    const std::string text =
        R"({"Version": 7, "AppsList-iOS": [{"AppTitle": "x", "IconUrl": "y", "Id": "z"}],
        "AppsList-Android": [
          {"AppTitle": "Robo Race", "IconUrl": "http://127.0.0.1/a.png", "Id": "com.example.race"},
          {"AppTitle": "Us", "IconUrl": "http://127.0.0.1/b.png", "Id": "com.mechashift.game"},
          {"AppTitle": "Sky", "IconUrl": "http://127.0.0.1/c.png", "Id": "com.example.sky_2"}]})";
    std::string error;
    std::vector<std::string> skipped;
    auto d = CrossPromoDescriptor::Parse(text, kOwnId, error, skipped);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->Version, 7);
    // The count covers the entries of the Android list before any are left out: 3 here, with 2 in
    // Items. The iOS list adds nothing to it.
    EXPECT_EQ(d->AppsCount, 3);
    ASSERT_EQ(d->Items.size(), 2u);
    EXPECT_EQ(d->Items[0].AppTitle, "Robo Race");
    EXPECT_EQ(d->Items[0].IconUrl, "http://127.0.0.1/a.png");
    EXPECT_EQ(d->Items[1].Id, "com.example.sky_2");
    // Leaving out the app's own entry is normal, so it is not reported as skipped.
    EXPECT_TRUE(skipped.empty());
}

TEST(CrossPromoDescriptor, AnIdThatIsNotAPackageNameIsSkippedWithAReason) {
    const std::string text = R"({"Version": 1, "AppsList-Android": [
          {"AppTitle": "a", "IconUrl": "u", "Id": "com.example.a&evil=1"},
          {"AppTitle": "b", "IconUrl": "u", "Id": ""},
          {"AppTitle": "c", "IconUrl": "u", "Id": "com.example.c"}]})";
    std::string error;
    std::vector<std::string> skipped;
    auto d = CrossPromoDescriptor::Parse(text, kOwnId, error, skipped);
    ASSERT_TRUE(d) << error;
    // Entries with a bad id still count, so 3 entries leave 1 item and 2 reasons.
    EXPECT_EQ(d->AppsCount, 3);
    ASSERT_EQ(d->Items.size(), 1u);
    EXPECT_EQ(d->Items[0].Id, "com.example.c");
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_NE(skipped[0].find("not a package name"), std::string::npos) << skipped[0];
}

TEST(CrossPromoDescriptor, TextsThatAreNotDescriptorsAreRefusedWithTheirReason) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // An empty Id merely drops its entry, but a missing Id refuses the whole text. 4294967296 is
    // 2^32, one more than 32 unsigned bits can hold, so it must be refused and not wrap to 0. The
    // binary row gives its length, 11, because a plain literal would end at the first zero byte.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"Version\": 1, \"AppsList-Android\": [", "not valid JSON"},  // truncated
        {std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11), "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"AppsList-Android": []})", "\"Version\""},
        {R"({"Version": "3", "AppsList-Android": []})", "\"Version\""},
        {R"({"Version": 1.5, "AppsList-Android": []})", "\"Version\""},
        {R"({"Version": 4294967296, "AppsList-Android": []})", "32-bit"},
        {R"({"Version": 18446744073709551615, "AppsList-Android": []})", "32-bit"},
        {R"({"Version": 1})", "\"AppsList-Android\""},
        {R"({"Version": 1, "AppsList-Android": {}})", "\"AppsList-Android\""},
        {R"({"Version": 1, "AppsList-Android": [3]})", "not an object"},
        {R"({"Version": 1, "AppsList-Android": [{"AppTitle": "a", "IconUrl": "u"}]})", "\"Id\""},
        {R"({"Version": 1, "AppsList-Android": [{"AppTitle": 1, "IconUrl": "u", "Id": "a"}]})",
         "\"AppTitle\""},
    };
    for (const Case& c : cases) {
        std::string error;
        std::vector<std::string> skipped;
        EXPECT_FALSE(CrossPromoDescriptor::Parse(c.text, kOwnId, error, skipped)) << c.text;
        // The reason needs to be just a part of the message, so the wording around it can change.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
}

}  // namespace
