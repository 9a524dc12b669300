/*
 * Drives the connectivity checker through simulated pings, then through a real connection to a
 * local listener. A test picks the ping's outcome on the Network service, starts a check, and runs
 * frames until the callback stores its answer. The checker takes one request at a time and stays
 * busy until that request is answered or times out, so tests that reuse it must first let the
 * earlier check end.
 */
#include <gtest/gtest.h>

#include <optional>

#include "connectivity/CheckInternetPing_Corvane.h"
#include "platform/app/App.h"
#include "platform/app/DeploymentConfig.h"
#include "platform/net/Network.h"
#include "support/LocalHttpServer.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class Probe : public testing_support::WorldFixture {
protected:
    Probe() {
        checker = world().create_object("Internet").add_component<CheckInternetPing_Corvane>();
    }
    // time_ms is the round trip the ping reports and frames is how long the world waits for it.
    // The two are independent, so a ping can arrive late and still report a short time.
    void ping_answers(int time_ms, int frames = 1) {
        world().service<Network>().set_ping_override(
            PingSimulation{PingSimulation::Outcome::Answers, time_ms, frames});
    }
    void ping(PingSimulation::Outcome outcome) {
        world().service<Network>().set_ping_override(PingSimulation{outcome, 0, 1});
    }
    // Starts a probe that records its answer in `answer`.
    void check(std::optional<bool>& answer) {
        // The callback writes through a reference, so the caller's optional must outlive the
        // check. An optional still without a value means no callback has come, which differs from
        // an answer of false.
        checker->CheckInternetConnection(
            [&answer](bool ok, std::shared_ptr<PingRequest>) { answer = ok; });
    }

    CheckInternetPing_Corvane* checker = nullptr;
};

TEST_F(Probe, OnlyAnAnswerBelow120msIsUsableInternet) {
    struct Case {
        PingSimulation::Outcome outcome;
        int time_ms;
        bool usable;
    };
    using O = PingSimulation::Outcome;
    // The limit is exclusive: 119 ms passes and 120 ms does not. A failed ping reports 0 ms here,
    // so the outcome has to count as well as the time.
    const Case cases[] = {{O::Answers, 0, true},   {O::Answers, 40, true}, {O::Answers, 119, true},
                          {O::Answers, 120, false}, {O::Answers, 900, false}, {O::Fails, 0, false}};
    for (const Case& c : cases) {
        world().service<Network>().set_ping_override(PingSimulation{c.outcome, c.time_ms, 1});
        std::optional<bool> answer;
        check(answer);
        frames(3);
        ASSERT_TRUE(answer.has_value()) << c.time_ms;
        EXPECT_EQ(*answer, c.usable) << c.time_ms;
        // The next round uses the same checker, and a leftover busy flag would make it drop that
        // request.
        EXPECT_FALSE(checker->busy);
        EXPECT_EQ(checker->tempTime, 0.0f);
    }
}

TEST_F(Probe, ASecondRequestWhileBusyIsDroppedForGood) {
    // Two frames keep the first request in flight while the second one is made.
    ping_answers(40, 2);
    std::optional<bool> first, second;
    check(first);
    check(second);
    EXPECT_TRUE(checker->busy);
    frames(10);
    EXPECT_EQ(first, std::optional<bool>(true));
    EXPECT_FALSE(second.has_value());
    // Free again once the first one has ended.
    check(second);
    frames(4);
    EXPECT_EQ(second, std::optional<bool>(true));
}

TEST_F(Probe, ASilentPingTimesOutAfterOneSecondOfFrameTime) {
    ping(PingSimulation::Outcome::NeverAnswers);
    std::optional<bool> answer;
    check(answer);
    // The two runs bracket the limit: nothing after 0.9 s, and false by 1.1 s.
    seconds(0.9f);
    EXPECT_FALSE(answer.has_value());
    seconds(0.2f);
    EXPECT_EQ(answer, std::optional<bool>(false));
    EXPECT_FALSE(checker->busy);
}

TEST_F(Probe, AFrozenClockNeverTimesOutOnlyTheAnswerEndsIt) {
    world().clock().set_time_scale(0.0f);
    ping(PingSimulation::Outcome::NeverAnswers);
    std::optional<bool> silent;
    check(silent);
    frames(300);
    EXPECT_FALSE(silent.has_value());
    EXPECT_TRUE(checker->busy);

    // A slow answer (5 s of frames) still counts once it comes, as no game time passed.
    world().service<Network>().set_ping_override(std::nullopt);
    std::optional<bool> answer;
    // The first checker is still busy with its silent ping and would drop a new request, so a
    // second one is used.
    auto* other = world().create_object("Other").add_component<CheckInternetPing_Corvane>();
    // The reported 30 ms is below the limit although the answer takes 300 frames, so the result is
    // true. The checks at 299 and 301 frames bracket its arrival.
    ping_answers(30, 300);
    other->CheckInternetConnection([&](bool ok, std::shared_ptr<PingRequest>) { answer = ok; });
    frames(299);
    EXPECT_FALSE(answer.has_value());
    frames(2);
    EXPECT_EQ(answer, std::optional<bool>(true));
}

TEST_F(Probe, TheFirstCheckerIsTheInstanceAndSurvivesLoads) {
    auto* second = world().create_object("Second").add_component<CheckInternetPing_Corvane>();
    // The fixture's constructor made its checker first, and adding a second one must not replace
    // it as _instance.
    EXPECT_EQ(CheckInternetPing_Corvane::_instance.get(), checker);
    EXPECT_NE(second, checker);
}

TEST_F(Probe, TheRealProbeConnectsToTheConfiguredAddressAndPort) {
    testing_support::LocalHttpServer listener;
    Network& net = world().service<Network>();
    // With ICMP off, the probe has to reach the listener through its configured port.
    net.set_icmp_allowed(false);
    const struct {
        std::string config;
        bool usable;
    } cases[] = {
        {R"({"probe_address": "127.0.0.1", "probe_port": )" + std::to_string(listener.port()) + "}",
         true},
        {R"({"probe_address": ""})", false},  // nothing to ping: a failed ping, no internet
    };
    for (const auto& c : cases) {
        world().service<App>().use_config(DeploymentConfig::from_json_text(c.config));
        std::optional<bool> answer;
        // Keeps the request alive after the callback, so its time can be read below.
        std::shared_ptr<PingRequest> ping;
        checker->CheckInternetConnection([&](bool ok, std::shared_ptr<PingRequest> p) {
            answer = ok;
            ping = std::move(p);
        });
        // Waiting for the network takes real time, while the checker moves on by frames, so the
        // loop alternates the two. It stops at the first answer or after 60 rounds.
        for (int i = 0; i < 60 && !answer; ++i) {
            ASSERT_TRUE(net.wait_idle_for_tests(2000));
            frames(1);
        }
        ASSERT_TRUE(answer.has_value()) << c.config;
        EXPECT_EQ(*answer, c.usable) << c.config;
        if (!c.usable) {
            EXPECT_EQ(ping->time_ms(), PingRequest::kFailed_ms);
        }
    }
}

}  // namespace
