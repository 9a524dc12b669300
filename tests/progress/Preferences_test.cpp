/*
 * Drives the Preferences singleton against the fixture's settings store, then checks its two ways
 * of judging connectivity. The record tests set a value through one setter and look for the result
 * in a second place: another store opened on the same file, a fresh instance after DropInstance,
 * or the file a killed child process left behind. The connectivity tests steer the outcome through
 * the world's services, with a local HTTP server answering the probe and an override for the
 * reported reachability. Instance() keeps its record in memory, so a test that swaps the store has
 * to drop the instance before reading again.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "support/LevelFixture.h"
#include "platform/net/Network.h"
#include "platform/store/SettingsStore.h"
#include "support/LocalHttpServer.h"

using namespace platform;

namespace {

const std::vector<std::string> kRecordKeys = {
    "level", "levelUnlock", "levelUnlockbike", "levelUnlocktank", "levelUnlockjet",
    "levelUnlockship", "score", "rateUs", "control", "coins", "unlockedItems", "unlockedItems2",
    "unlockedItems3", "unlockedItems4", "unlockedItems5", "itemselected", "freeModeVideo",
    "gameMode", "1stPack", "2ndPack", "3rdPack"};

using PreferencesTest = LevelFixture;

TEST_F(PreferencesTest, FreshStoreGivesTheAbsentKeyValues) {
    Preferences& p = Preferences::Instance();
    const std::vector<std::pair<const char*, int>> ints = {
        {"Level", p.Level()},         {"LevelUnlock", p.LevelUnlock()},
        {"LevelUnlockBike", p.LevelUnlockBike()}, {"LevelUnlockTank", p.LevelUnlockTank()},
        {"LevelUnlockJet", p.LevelUnlockJet()},   {"LevelUnlockShip", p.LevelUnlockShip()},
        {"Coins", p.Coins()},         {"Score", p.Score()},
        {"Itemselected", p.Itemselected()},       {"GameMode", p.GameMode()},
        {"FirstPack", p.FirstPack()}, {"SecondPack", p.SecondPack()},
        {"ThirdPack", p.ThirdPack()}, {"Control", p.Control()},
        {"RateUs", p.RateUs()},       {"FreeModeVideo", p.FreeModeVideo()}};
    // Looked up with at(), so a getter listed above without an entry here throws and fails the
    // test instead of passing unchecked.
    const std::map<std::string, int> expected = {
        {"Level", 1},     {"LevelUnlock", 1}, {"LevelUnlockBike", 1}, {"LevelUnlockTank", 1},
        {"LevelUnlockJet", 1}, {"LevelUnlockShip", 1}, {"Coins", 0}, {"Score", 0},
        {"Itemselected", 0}, {"GameMode", 0}, {"FirstPack", 0}, {"SecondPack", 0},
        {"ThirdPack", 0}, {"Control", 1}, {"RateUs", 0}, {"FreeModeVideo", 0}};
    for (auto& [name, value] : ints) EXPECT_EQ(value, expected.at(name)) << name;
    // The item lists are text, and a fresh one is "0" rather than empty.
    for (const std::string& s : {p.UnlockedItems(), p.UnlockedItems2(), p.UnlockedItems3(),
                                 p.UnlockedItems4(), p.UnlockedItems5()})
        EXPECT_EQ(s, "0");
}

TEST_F(PreferencesTest, OneSetterWritesTheWholeRecordAndSaves) {
    Preferences::Instance().Coins(40);
    // Only saved data reaches this reader, so the checks fail if the setter changed nothing but
    // memory. The fallbacks -1 and "?" differ from the expected 40 and "0", which tells a missing
    // key from a stored default.
    SettingsStore reader(SettingsStore::current().file());  // a second view of the file on disk
    for (const std::string& k : kRecordKeys) EXPECT_TRUE(reader.has_key(k)) << k;
    EXPECT_EQ(reader.get_int("coins", -1), 40);
    EXPECT_EQ(reader.get_string("unlockedItems3", "?"), "0");
}

TEST_F(PreferencesTest, KeysListTheRecordInSaveOrderWithTheirKinds) {
    std::vector<std::string> names;
    for (const ProgressKey& k : Preferences::Keys()) {
        names.push_back(k.name);
        // Exactly the five unlockedItems keys are of the text kind; the other sixteen are not.
        EXPECT_EQ(k.text, names.back().starts_with("unlockedItems")) << k.name;
    }
    // Comparing whole vectors pins the order as well as the names, so moving a key in the record
    // means changing kRecordKeys too.
    EXPECT_EQ(names, kRecordKeys);
}

TEST_F(PreferencesTest, EachModeOfLevelsHasItsUnlockKey) {
    Preferences& p = Preferences::Instance();
    // 4 differs from the default 1, so a mode that read another mode's unlock value would show up
    // below.
    p.LevelUnlockTank(4);
    const std::vector<std::pair<int, std::string>> cases = {
        {1, ""},           {2, "levelUnlock"},    {3, "levelUnlockbike"}, {4, "levelUnlocktank"},
        {5, "levelUnlockjet"}, {6, "levelUnlockship"}, {7, ""}};
    for (const auto& [mode, key] : cases) {
        const char* got = Preferences::UnlockKey(mode);
        // UnlockKey gives null for a mode without a key, here 1 and 7, and a std::string must not
        // be built from null.
        EXPECT_EQ(got ? std::string(got) : "", key) << mode;
        // No key gives 0, mode 4 gives the 4 set above, and the other modes give the default 1.
        EXPECT_EQ(p.LevelUnlockOf(mode), key.empty() ? 0 : mode == 4 ? 4 : 1) << mode;
    }
}

TEST_F(PreferencesTest, AChangeSurvivesTheProcessBeingKilledRightAfterTheSetter) {
    const auto file = SettingsStore::current().file();
    // The path is copied first because the store it comes from goes away here. With no store
    // installed across the fork, child and parent each open the file anew.
    SettingsStore::uninstall();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore::install(std::make_unique<SettingsStore>(file));
        // The child inherits a copy of the parent's memory, so an instance loaded earlier has to
        // go before the new store is read.
        Preferences::DropInstance();
        Preferences::Instance().Coins(1234);
        // SIGKILL cannot be caught: no destructor, exit handler or later save runs, so 1234 can be
        // on disk only if the setter put it there.
        raise(SIGKILL);
        _exit(0);  // not reached
    }
    int status = 0;
    // Waiting also orders the two processes: the child is gone before the parent opens the file.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    SettingsStore::install(std::make_unique<SettingsStore>(file));
    Preferences::DropInstance();
    EXPECT_EQ(Preferences::Instance().Coins(), 1234);
    EXPECT_EQ(Preferences::Instance().Level(), 1);
}

TEST_F(PreferencesTest, ResetClearsEveryKeyOfTheStoreAndReloads) {
    SettingsStore& s = SettingsStore::current();
    // These three keys lie outside the Preferences record, which shows that Reset empties the
    // whole store and not just its own keys.
    s.set_float("sound", 0.5f);
    s.set_int("MMValue", 1);
    s.set_int("Once", 1);
    s.save();
    Preferences& p = Preferences::Instance();
    p.Coins(900);
    p.UnlockedItems("0,2");
    p.Reset();
    EXPECT_FALSE(s.has_key("sound"));
    EXPECT_FALSE(s.has_key("MMValue"));
    EXPECT_FALSE(s.has_key("Once"));
    // Reset leaves the record's keys absent too; the defaults read below come from the reload, not
    // from stored values.
    EXPECT_FALSE(s.has_key("coins"));
    EXPECT_EQ(p.Coins(), 0);
    EXPECT_EQ(p.UnlockedItems(), "0");
    EXPECT_EQ(p.Control(), 1);
}

// Answers each request with the status named in its path, so /status/404 returns 404. The route
// matches digits only, which keeps other text away from stoi.
class StatusServer {
public:
    StatusServer() {
        http_.server().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("probe", "text/plain");
        });
    }
    std::string url(int status) const { return http_.url("/status/" + std::to_string(status)); }

private:
    testing_support::LocalHttpServer http_;
};

// Replaces the app's configuration with one parsed from JSON that sets just the probe address;
// call it before IsInternetAvailable.
void use_probe(World& w, const std::string& url) {
    w.service<App>().use_config(DeploymentConfig::from_json_text(
        nlohmann::json{{"internet_check_url", url}}.dump()));
}

TEST_F(PreferencesTest, InternetIsAvailableForStatus200To298) {
    StatusServer server;
    // The cases sit on both sides of the upper edge: 298 still counts as available, 299 does not.
    const std::vector<std::pair<int, bool>> cases = {{200, true}, {298, true}, {299, false},
                                                     {300, false}, {404, false}};
    for (auto [status, available] : cases) {
        use_probe(world(), server.url(status));
        EXPECT_EQ(Preferences::Instance().IsInternetAvailable(), available) << status;
    }
}

TEST_F(PreferencesTest, NoAnswerAtAllIsNoInternetWithAnError) {
    // Port 1 on loopback: nothing listens there, the connection is refused at once.
    use_probe(world(), "http://127.0.0.1:1/");
    EXPECT_FALSE(Preferences::Instance().IsInternetAvailable());
    EXPECT_TRUE(log_.contains(LogLevel::Error, "internet check of http://127.0.0.1:1/ failed"));
}

// No probe address is set here: this check goes by the reported network state, and carrier data
// and local network count alike.
TEST_F(PreferencesTest, ConnectivityFollowsThePlatformReachability) {
    Network& net = world().service<Network>();
    net.set_reachability_override(Reachability::NotReachable);
    EXPECT_FALSE(Preferences::Instance().CheckInternetConnectivity());
    net.set_reachability_override(Reachability::ViaCarrierData);
    EXPECT_TRUE(Preferences::Instance().CheckInternetConnectivity());
    net.set_reachability_override(Reachability::ViaLocalNetwork);
    EXPECT_TRUE(Preferences::Instance().CheckInternetConnectivity());
}

}  // namespace
