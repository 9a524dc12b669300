/*
 * Starts a headless run for each test and checks which long-lived ads and connectivity objects its
 * world holds. The fixture starts the run before any scene is loaded; the tests then load scenes
 * through load() and count the objects with expect_one_of_each(). After a start in a level,
 * provided_run_services() is true; after a start in the splash it stays false, yet the count is
 * one of each both ways. The last test loads no scene and looks only at the network.
 */
#include "app/RunServices.h"

#include <gtest/gtest.h>

#include "ads/AdNetworkA.h"
#include "ads/AdNetworkB.h"
#include "ads/AdsIds_Zorv.h"
#include "ads/Data.h"
#include "ads/RewardedAdsController.h"
#include "app/HeadlessRun.h"
#include "connectivity/CheckInternetPing_Corvane.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/Network.h"
#include "platform/scene/SceneManager.h"

using namespace app;
using namespace platform;

namespace {

class RunServicesTest : public ::testing::Test {
protected:
    RunServicesTest() {
        Log::set_stderr(false);
        RunSetup setup;
        setup.scenes_dir = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes";
        std::string error;
        run_ = HeadlessRun::start(setup, error);
        EXPECT_TRUE(run_) << error;
    }
    ~RunServicesTest() override {
        // The run ends before stderr logging comes back, so whatever it logs while shutting down
        // stays out of the test output.
        run_.reset();
        Log::set_stderr(true);
    }
    void load(const char* scene) {
        std::string error;
        // ASSERT_EQ returns only from this helper: after a failed load the failure is recorded,
        // but the calling test carries on.
        ASSERT_EQ(run_->load(scene, error), HeadlessRun::LoadOutcome::Loaded) << error;
    }
    // One of each run-long object, whatever the scene.
    void expect_one_of_each(const char* when) {
        World& w = run_->world();
        EXPECT_EQ(w.find_all<AdsIds_Zorv>(true).size(), 1u) << when;
        EXPECT_EQ(w.find_all<Data>(true).size(), 1u) << when;
        EXPECT_EQ(w.find_all<AdNetworkA>(true).size(), 1u) << when;
        EXPECT_EQ(w.find_all<AdNetworkB>(true).size(), 1u) << when;
        EXPECT_EQ(w.find_all<RewardedAdsController>(true).size(), 1u) << when;
        EXPECT_EQ(w.find_all<CheckInternetPing_Corvane>(true).size(), 1u) << when;
    }
    std::unique_ptr<HeadlessRun> run_;
};

TEST_F(RunServicesTest, ARunStartingInALevelSpawnsThemOnceAndAReloadAddsNoCopy) {
    load("GamePlay");
    EXPECT_TRUE(run_->provided_run_services());
    expect_one_of_each("after the first load");
    run_->world().service<SceneManager>().reload();
    // Counting after three frames also catches a copy that appears only once the reloaded scene is
    // running.
    for (int i = 0; i < 3; ++i) run_->step();
    expect_one_of_each("after a reload");
    load("MainMenu");
    expect_one_of_each("after loading the menu");
    // A count of one is not enough: the static instance must also point at the very object that is
    // in the world.
    EXPECT_EQ(CheckInternetPing_Corvane::_instance.get(),
              run_->world().find_first<CheckInternetPing_Corvane>(true));
}

TEST_F(RunServicesTest, TheSplashHoldsThemAndTheyOutliveItsLoadOfTheMenu) {
    load("Splash");
    EXPECT_FALSE(run_->provided_run_services());
    expect_one_of_each("in the splash");
    run_->step();  // the first frame, on which the adapters mark themselves kept
    load("MainMenu");
    EXPECT_FALSE(run_->provided_run_services());
    expect_one_of_each("in the menu");
}

TEST_F(RunServicesTest, HeadlessRunsUseTheSimulatedNetwork) {
    Network& net = run_->world().service<Network>();
    EXPECT_EQ(net.reachability(), Reachability::ViaLocalNetwork);
    auto ping = net.ping("192.0.2.1:53");
    run_->step();
    run_->step();
    ASSERT_TRUE(ping->done());
    EXPECT_EQ(ping->time_ms(), RunSetup::kSimulatedPing_ms);
}

}  // namespace
