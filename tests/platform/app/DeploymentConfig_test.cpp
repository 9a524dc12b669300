/*
 * Pins down how the deployment config is read from JSON text or a file, and what happens when the
 * input is wrong. Parsing gives a config object with its own error and warning counts, while the
 * same problems go to the log, so the tests look at both. A bad value leaves its default in place
 * and names its key, an unknown key only warns, and text that cannot be used as a whole leaves the
 * config not loaded. The last test covers the search for the file, starting from the program's
 * path.
 */
#include "platform/app/DeploymentConfig.h"

#include <gtest/gtest.h>

#include "platform/app/UrlCheck.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class DeploymentConfigTest : public testing_support::WorldFixture {};

// This reads the real config in the source tree, so an edit to that file which adds an unknown
// key, empties one of the ids below or breaks an address fails here.
TEST_F(DeploymentConfigTest, ShippedConfigReadsCleanly) {
    const auto c = DeploymentConfig::load_file(std::filesystem::path(MECHASHIFT_SOURCE_DIR) /
                                               DeploymentConfig::kRelativePath);
    EXPECT_TRUE(c.loaded());
    EXPECT_EQ(c.error_count(), 0);
    EXPECT_EQ(c.warning_count(), 0);
    EXPECT_EQ(log_.count(LogLevel::Warning) + log_.count(LogLevel::Error), 0);
    EXPECT_TRUE(c.has_remote_section());
    EXPECT_FALSE(c.ad_network(AdNetwork::A).interstitial.empty());
    EXPECT_FALSE(c.ad_network(AdNetwork::B).sdk_key.empty());
    EXPECT_FALSE(c.ad_network(AdNetwork::C).game_id.empty());
    EXPECT_TRUE(is_ipv4_address(c.probe_address()));
    // check_http_url returns an empty string when it has no objection to the address, so comparing
    // with "" means the address is accepted.
    EXPECT_EQ(check_http_url(c.more_games_url()), "");
    EXPECT_EQ(check_http_url(c.privacy_policy_url()), "");
    EXPECT_EQ(check_http_url(c.internet_check_url()), "");
}

TEST_F(DeploymentConfigTest, TypedGettersReadEveryKey) {
    const auto c = DeploymentConfig::from_json_text(R"({
        "application_id": "org.example.robots", "device_model": "Pixel 7",
        "remote_reachable": false, "remote": {"AdPriority0": 3, "BannerView": true, "Big": 7.0},
        "ads": {"A": {"app_id": "a-app", "interstitial": "a-int", "rewarded": "a-rew",
                      "banner": "a-ban", "native": "a-nat"},
                "B": {"sdk_key": "b-key"}, "C": {"game_id": "c-game", "interstitial": "c-vid"}},
        "test_device_id": "dev-1", "probe_address": "198.51.100.7",
        "internet_check_url": "https://check.example/", "store_web_host": "store.example.org",
        "more_games_url": "https://example.org/more", "privacy_policy_url": "http://example.org/pp",
        "_note": "ignored"})");
    // The zero count also covers "_note": it is passed over without the warning that other unknown
    // keys get.
    EXPECT_EQ(c.error_count() + c.warning_count(), 0);
    EXPECT_EQ(c.application_id(), "org.example.robots");
    EXPECT_EQ(c.device_model(), "Pixel 7");
    EXPECT_TRUE(c.has_remote_section());
    EXPECT_FALSE(c.remote_reachable());
    EXPECT_EQ(c.remote_value("AdPriority0"), RemoteValue(3));
    EXPECT_EQ(c.remote_value("BannerView"), RemoteValue(true));
    // 7.0 has no fractional part and so reads as the whole number 7; 1.5 is refused in the test of
    // wrong kinds below.
    EXPECT_EQ(c.remote_value("Big"), RemoteValue(7));
    // A key missing from the remote section gives an empty result, which lets callers tell it from
    // a stored 0 or false.
    EXPECT_FALSE(c.remote_value("AdsOn"));
    const AdNetworkIds& a = c.ad_network(AdNetwork::A);
    // Joining the five ids checks them in one comparison, and their different texts would show up
    // any two that were swapped.
    EXPECT_EQ(a.app_id + a.interstitial + a.rewarded + a.banner + a.native,
              "a-appa-inta-rewa-bana-nat");
    EXPECT_EQ(c.ad_network(AdNetwork::B).sdk_key, "b-key");
    EXPECT_EQ(c.ad_network(AdNetwork::C).game_id, "c-game");
    EXPECT_EQ(c.ad_network(AdNetwork::C).interstitial, "c-vid");
    EXPECT_EQ(c.test_device_id(), "dev-1");
    EXPECT_EQ(c.probe_address(), "198.51.100.7");
    EXPECT_EQ(c.internet_check_url(), "https://check.example/");
    EXPECT_EQ(c.more_games_url(), "https://example.org/more");
    EXPECT_EQ(c.privacy_policy_url(), "http://example.org/pp");
    // The ampersand and equals sign must come out as %26 and %3D; left as they are, they would add
    // a second query parameter to the store address.
    EXPECT_EQ(c.store_page_url("com.other.game&x=1"),
              "https://store.example.org/store/apps/details?id=com.other.game%26x%3D1");
}

TEST_F(DeploymentConfigTest, WrongKindsAndBadAddressesKeepTheDefaultAndNameTheKey) {
    struct Case {
        const char* json;
        const char* key;
    };
    // Each text holds a single fault, so one error is expected per case. 4294967296 is 2 to the
    // power 32, a whole number too large for 32 bits. The javascript case needs the raw string
    // delimiter j because its text contains a closing parenthesis followed by a quote, which would
    // end a plain raw string early.
    const Case cases[] = {
        {R"({"application_id": 12})", "'application_id'"},
        {R"({"application_id": "com.x/../y"})", "'application_id'"},
        {R"({"device_model": ["a"]})", "'device_model'"},
        {R"({"remote_reachable": "no"})", "'remote_reachable'"},
        {R"({"remote": [1, 2]})", "'remote'"},
        {R"({"remote": {"AdsOn": "yes"}})", "'remote.AdsOn'"},
        {R"({"remote": {"AdPriority0": 1.5}})", "'remote.AdPriority0'"},
        {R"({"remote": {"AdPriority0": 4294967296}})", "'remote.AdPriority0'"},
        {R"({"ads": {"A": {"interstitial": 5}}})", "'ads.A.interstitial'"},
        {R"({"ads": {"B": "key"}})", "'ads.B'"},
        {R"({"probe_address": "8.8.8"})", "'probe_address'"},
        {R"({"probe_address": "256.1.1.1"})", "'probe_address'"},
        {R"({"store_web_host": "https://store.example.com"})", "'store_web_host'"},
        {R"({"more_games_url": "market://details?id=x"})", "'more_games_url'"},
        {R"j({"more_games_url": "javascript:alert(1)"})j", "'more_games_url'"},
        {R"({"privacy_policy_url": "https://"})", "'privacy_policy_url'"},
        {R"({"privacy_policy_url": "https://exa mple.com"})", "'privacy_policy_url'"},
        {R"({"internet_check_url": "ftp://example.com"})", "'internet_check_url'"},
        {R"({"internet_check_url": true})", "'internet_check_url'"},
    };
    const DeploymentConfig defaults;
    for (const Case& c : cases) {
        log_.clear();
        // The second argument is only a label for the messages; no file of that name is opened.
        const auto cfg = DeploymentConfig::from_json_text(c.json, "deploy.json");
        EXPECT_EQ(cfg.error_count(), 1) << c.json;
        EXPECT_TRUE(log_.contains(LogLevel::Error, c.key)) << c.json;
        EXPECT_TRUE(log_.contains(LogLevel::Error, "deploy.json")) << c.json;
        EXPECT_EQ(cfg.application_id(), defaults.application_id()) << c.json;
        EXPECT_EQ(cfg.device_model(), defaults.device_model()) << c.json;
        EXPECT_TRUE(cfg.remote_reachable()) << c.json;
        EXPECT_EQ(cfg.ad_network(AdNetwork::A).interstitial, "") << c.json;
        // The joined text is empty only if all five addresses are empty, so a refused address
        // cannot linger in its field.
        EXPECT_EQ(cfg.probe_address() + cfg.store_web_host() + cfg.more_games_url() +
                      cfg.privacy_policy_url() + cfg.internet_check_url(),
                  "")
            << c.json;
        EXPECT_FALSE(cfg.remote_value("AdsOn") || cfg.remote_value("AdPriority0")) << c.json;
    }
}

// The key is wrapped in an array to force a wrong-kind error; the message must give the path to
// the field but not repeat the value found there.
TEST_F(DeploymentConfigTest, SecretsAreNotEchoedInErrors) {
    DeploymentConfig::from_json_text(R"({"ads": {"B": {"sdk_key": ["s3cr3t-key"]}}})");
    EXPECT_TRUE(log_.contains(LogLevel::Error, "ads.B.sdk_key"));
    EXPECT_FALSE(log_.contains("s3cr3t"));
}

TEST_F(DeploymentConfigTest, UnknownKeysWarnAndBrokenFilesFallBackToDefaults) {
    auto c = DeploymentConfig::from_json_text(
        R"({"application_idd": "x", "ads": {"D": {}, "A": {"interstitial_id": "x"}}})");
    // One warning each for the unknown top-level key, the unknown network D and the unknown field
    // inside network A.
    EXPECT_EQ(c.warning_count(), 3);
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "'application_idd'"));
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "'ads.D'"));
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "'ads.A.interstitial_id'"));

    log_.clear();
    // The text breaks off after a comma. The application id before the break is well formed, yet
    // it must not be kept: a parse failure gives the defaults throughout.
    c = DeploymentConfig::from_json_text(R"({"application_id": "a.b",)", "broken.json");
    EXPECT_FALSE(c.loaded());
    EXPECT_EQ(c.application_id(), DeploymentConfig::kDefaultApplicationId);
    EXPECT_TRUE(log_.contains(LogLevel::Error, "broken.json: not valid JSON"));

    // "[1]" is valid JSON but not an object, so it counts as one error and leaves the config not
    // loaded.
    c = DeploymentConfig::from_json_text("[1]");
    EXPECT_FALSE(c.loaded());
    EXPECT_EQ(c.error_count(), 1);
}

TEST_F(DeploymentConfigTest, DefaultFileIsFoundInTheProgramsTree) {
    temp_.write("bin/tools/mechashift", "");
    // No config exists in the temporary tree yet, so the search must come back empty; the same
    // call succeeds once the file is written two directories above the program's own.
    EXPECT_FALSE(DeploymentConfig::find_default_file(temp_.path() / "bin/tools/mechashift"));
    const auto file = temp_.write("config/deployment.json", R"({"device_model": "Found"})");
    const auto found = DeploymentConfig::find_default_file(temp_.path() / "bin/tools/mechashift");
    ASSERT_TRUE(found);
    // equivalent asks whether both paths lead to the same file, so a different spelling of the
    // path does not matter.
    EXPECT_TRUE(std::filesystem::equivalent(*found, file));

    DeploymentConfig::set_default_file(file);
    EXPECT_EQ(DeploymentConfig::load_default().device_model(), "Found");
    // This fixture has no destructor that resets the default file, so the test does it itself.
    DeploymentConfig::set_default_file(std::nullopt);
}

}  // namespace
