/*
 * Checks the text forms by which program state is read and written: member names with an index,
 * values as JSON, and stored settings. Each refused input must return false, and the name and
 * float-range cases also check the reason written to the string passed in. The settings test
 * writes three kinds of value to a store in a temporary folder and reads each back as the type it
 * was stored with.
 */
#include "app/StateAccess.h"

#include <gtest/gtest.h>

#include "platform/store/SettingsStore.h"
#include "support/WorldFixture.h"

using namespace app;

namespace {

TEST(MemberNames, NameWithAnOptionalIndex) {
    struct Case {
        const char* text;
        bool ok;
        const char* name;
        int index;
    };
    const Case cases[] = {
        {"myTime", true, "myTime", -1}, {"TimeForEachLevel[3]", true, "TimeForEachLevel", 3},
        {"a[0]", true, "a", 0},         {"a[-1]", false, "", 0},
        {"a[x]", false, "", 0},         {"a[1", false, "", 0},
        {"[2]", false, "", 0},          {"", false, "", 0},
        {"a[1]b", false, "", 0},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a name or reason left by an earlier row cannot satisfy this one.
        MemberName m;
        std::string why;
        EXPECT_EQ(parse_member_name(c.text, m, why), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(m.name, c.name);
            EXPECT_EQ(m.index, c.index);
        } else {
            EXPECT_FALSE(why.empty()) << c.text;
        }
    }
}

TEST(Values, FloatsReadInTheirShortestSpellingAndObjectsAsPaths) {
    EXPECT_EQ(value_to_json(platform::Value(0.1f)).dump(), "0.1");
    EXPECT_EQ(value_to_json(platform::Value(120.0f)).dump(), "120.0");
    EXPECT_EQ(value_to_json(platform::Value(platform::SceneObject())), Json(nullptr));
    platform::Value v;
    std::string why;
    // 5000000000 is above 2147483647, the largest 32-bit int, and must be refused.
    EXPECT_FALSE(json_to_value(Json(5000000000LL), v, why));
    EXPECT_TRUE(json_to_value(Json::parse("[1, 2, 3]"), v, why));
    EXPECT_TRUE(v.holds<platform::Vec3>());
    // Numbers a float cannot hold are refused, not turned into infinities.
    for (const char* text : {"1e300", "-4e38", "[0, 1e39, 0]"}) {
        why.clear();
        EXPECT_FALSE(json_to_value(Json::parse(text), v, why)) << text;
        EXPECT_NE(why.find("beyond the range of a float"), std::string::npos) << text << ": " << why;
    }
    // 3e38 lies just under the largest float, about 3.4e38, so the refusal must not start too
    // early.
    EXPECT_TRUE(json_to_value(Json::parse("3e38"), v, why));
}

TEST(Settings, TheStoredKindIsTold) {
    testing_support::TempDir dir;
    platform::SettingsStore store(dir.path() / "s.db");
    store.set_int("i", 5);
    store.set_float("f", 0.5f);
    store.set_string("s", "0,2");
    EXPECT_EQ(*read_setting(store, "i").get_if<int>(), 5);
    EXPECT_EQ(*read_setting(store, "f").get_if<float>(), 0.5f);
    EXPECT_EQ(*read_setting(store, "s").get_if<std::string>(), "0,2");
    // An absent key gives an empty value, not a zero or an empty string.
    EXPECT_TRUE(read_setting(store, "absent").empty());
}

}  // namespace
