/*
 * Covers typed reads of remote settings, whose values come from the "remote" section of the config
 * that App holds. Each test gives App a config and then asks for whole numbers or switches along
 * with a default, which must come back when the key is missing, the service counts as unreachable
 * or the stored kind differs. The log is checked as well, because repeated reads must not repeat a
 * message.
 */
#include "platform/app/RemoteSettings.h"

#include <gtest/gtest.h>

#include "platform/app/App.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class RemoteSettingsTest : public testing_support::WorldFixture {
protected:
    RemoteSettingsTest() {
        DeploymentConfig::set_default_file(std::filesystem::path(MECHASHIFT_SOURCE_DIR) /
                                           DeploymentConfig::kRelativePath);
        // App is asked for only after the default file is set, so a config it loads on creation
        // would be the shipped one.
        world().service<App>();
    }
    ~RemoteSettingsTest() override { DeploymentConfig::set_default_file(std::nullopt); }
    RemoteSettings& remote() { return world().service<RemoteSettings>(); }
    void use(const char* json) {
        world().service<App>().use_config(DeploymentConfig::from_json_text(json, "deploy.json"));
        // Dropping messages from parsing and swapping the config leaves only those caused by the
        // reads that follow.
        log_.clear();
    }
};

TEST_F(RemoteSettingsTest, ValuesComeFromTheRemoteSectionMissingKeysGiveTheDefault) {
    use(R"({"remote": {"AdPriority0": 3, "BannerView": true}})");
    EXPECT_TRUE(remote().is_reachable());
    EXPECT_EQ(remote().get_int("AdPriority0", 0), 3);
    EXPECT_TRUE(remote().get_bool("BannerView", false));
    EXPECT_EQ(remote().get_int("AdPriority1", 1), 1);
    EXPECT_TRUE(remote().get_bool("AdsOn", true));
    EXPECT_FALSE(remote().has_key("AdsOn"));
    EXPECT_EQ(log_.lines().size(), 0u);
}

TEST_F(RemoteSettingsTest, MissingFileGivesDefaultsWithOneWarningNamingThePath) {
    const auto missing = temp_.path() / "nowhere" / "deployment.json";
    // The helper use() is avoided here because it would clear the very warning that the next lines
    // count.
    world().service<App>().use_config(DeploymentConfig::load_file(missing));
    EXPECT_EQ(log_.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log_.contains(LogLevel::Warning, missing.string()));
    EXPECT_FALSE(remote().is_reachable());
    EXPECT_EQ(remote().get_int("AdPriority2", 2), 2);
    EXPECT_FALSE(remote().get_bool("BannerView", false));
    EXPECT_EQ(log_.count(LogLevel::Warning), 1);
}

TEST_F(RemoteSettingsTest, UnreachableServiceGivesDefaults) {
    // Two ways to be unreachable: the flag is off although a value is stored, or there is no
    // remote section at all. In the first, the stored 3 must not show through.
    for (const char* json : {R"({"remote_reachable": false, "remote": {"AdPriority0": 3}})",
                             R"({"application_id": "a.b"})"}) {
        use(json);
        EXPECT_FALSE(remote().is_reachable()) << json;
        EXPECT_EQ(remote().get_int("AdPriority0", 0), 0) << json;
    }
}

TEST_F(RemoteSettingsTest, WrongKindGivesTheDefaultAndOneErrorNamingTheKey) {
    // Both values are kinds the loader accepts, a whole number and a switch, so the mismatch only
    // appears when they are read as the other kind.
    use(R"({"remote": {"AdsOn": 5, "AdPriority0": true}})");
    for (int i = 0; i < 3; ++i) {  // read every level start: reported once
        EXPECT_TRUE(remote().get_bool("AdsOn", true));
        EXPECT_EQ(remote().get_int("AdPriority0", 0), 0);
    }
    // Six mismatched reads, three for each key, may leave only two errors, one per key.
    EXPECT_EQ(log_.count(LogLevel::Error), 2);
    EXPECT_TRUE(log_.contains(LogLevel::Error, "'AdsOn'"));
    EXPECT_TRUE(log_.contains(LogLevel::Error, "'AdPriority0'"));
    // A value that is not a whole number or switch is refused when the file is read.
    world().service<App>().use_config(
        DeploymentConfig::from_json_text(R"({"remote": {"BannerView": "yes"}})"));
    EXPECT_TRUE(log_.contains(LogLevel::Error, "'remote.BannerView'"));
    EXPECT_FALSE(remote().get_bool("BannerView", false));
}

}  // namespace
