/*
 * Exercises the App service: which addresses it opens and how it launches the opener program, the
 * quit flag, quality levels, screen geometry and the identity taken from the deployment config.
 * The fixture points the default config at the source tree, and each test then drives App through
 * its setters and reads back both its state and the captured log. Several tests count log lines
 * exactly, so the places where the log is cleared matter.
 */
#include "platform/app/App.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "support/WorldFixture.h"

using namespace platform;

namespace {

class AppTest : public testing_support::WorldFixture {
protected:
    // The shipped config, wherever the build tree is.
    AppTest() {
        DeploymentConfig::set_default_file(std::filesystem::path(MECHASHIFT_SOURCE_DIR) /
                                           DeploymentConfig::kRelativePath);
    }
    // The default file is set through a static function and would outlast this fixture, so it is
    // reset here for later tests in the same process.
    ~AppTest() override { DeploymentConfig::set_default_file(std::nullopt); }
    App& app() { return world().service<App>(); }
};

TEST_F(AppTest, OpenUrlAcceptsOnlyWebAndStoreAddresses) {
    struct Case {
        std::string url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.com/more-games", true},
        {"HTTPS://example.com", true},
        {"http://example.com:8080/a?b=c#d", true},
        {"market://details?id=com.mechashift.game", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"", false},
        {"https://x y", false},
        {"https://example.com/\nforged log line", false},
        {"https://example.com/\x01", false},
        {"https://", false},
        {"https:example.com", false},
        {"https://user@evil.example", false},
        {"//example.com", false},
        {"market:", false},
        {"https://ex\xC3\xA4mple.com", false},
    };
    std::vector<std::string> want;
    for (const Case& c : cases) {
        // Clearing the log for each case ties the error count to one address: none when accepted,
        // exactly one when refused.
        log_.clear();
        EXPECT_EQ(app().open_url(c.url), c.opens) << c.url;
        if (c.opens) {
            want.push_back(c.url);
            EXPECT_EQ(log_.count(LogLevel::Error), 0) << c.url;
        } else {
            EXPECT_EQ(log_.count(LogLevel::Error), 1) << c.url;
        }
    }
    // The list of opened addresses is not reset between cases, so it must hold the accepted ones
    // in call order and none of the refused ones.
    EXPECT_EQ(app().opened_urls(), want);
    // A refused address cannot forge log lines: control characters are escaped.
    app().open_url("https://a.example/\nERROR fake");
    for (const LogLine& l : log_.lines()) EXPECT_EQ(l.text.find('\n'), std::string::npos);
}

TEST_F(AppTest, DesktopOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    // A stand-in for xdg-open that writes its argument count and first argument beside itself.
    const auto opener =
        temp_.write("opener.sh", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.out\"\n");
    ::chmod(opener.c_str(), 0755);
    app().set_url_opener(opener.string());
    app().set_desktop_session(true);
    // Unquoted in a shell, the semicolon and ampersand would split this into several commands, and
    // the dollar and backtick parts would be expanded. Arriving unchanged proves that no shell
    // read it.
    const std::string url = "https://example.com/a;echo$IFS'pwned'&b=$(id)`id`";
    ASSERT_TRUE(app().open_url(url));
    // The opener is a separate process, so its output file can be read only after it has finished.
    EXPECT_EQ(app().wait_for_openers(), 0);
    std::ifstream in(opener.string() + ".out");
    const std::string got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The script writes its argument count, a bar and its first argument, so "1|" followed by the
    // whole address means nothing was split off.
    EXPECT_EQ(got, "1|" + url);

    app().set_url_opener((temp_.path() / "no-such-opener").string());
    EXPECT_TRUE(app().open_url("https://example.com/"));  // accepted; the launch failure is logged
    EXPECT_TRUE(log_.contains(LogLevel::Error, "could not start"));
}

TEST_F(AppTest, QuitSetsTheFlagTheRunnerReads) {
    EXPECT_FALSE(app().quit_requested());
    app().quit();
    frames(1);
    EXPECT_TRUE(app().quit_requested());
}

TEST_F(AppTest, QualityLevelsOutOfRangeAreClampedWithAWarning) {
    struct Case {
        int asked, level;
        bool warns;
    };
    // Levels run from 0 to 5: asking for 6 or 1000 gives 5 and -1 gives 0, with one warning each,
    // while 5 itself is in range and stays silent.
    for (const Case c : {Case{0, 0, false}, Case{4, 4, false}, Case{5, 5, false}, Case{6, 5, true},
                         Case{-1, 0, true}, Case{1000, 5, true}}) {
        log_.clear();
        app().set_quality_level(c.asked, true);
        EXPECT_EQ(app().quality_level(), c.level) << c.asked;
        EXPECT_EQ(app().quality().name, quality_presets()[c.level].name);
        EXPECT_EQ(log_.count(LogLevel::Warning), c.warns ? 1 : 0) << c.asked;
    }
    // Anti-aliasing is the costly part; without "apply now" it waits for the renderer.
    app().set_quality_level(3, true);
    // Going from 3 to 4 without applying leaves the costly part pending; setting 3 again with
    // "apply now" must clear that.
    app().set_quality_level(4, false);
    EXPECT_TRUE(app().expensive_changes_pending());
    app().set_quality_level(3, true);
    EXPECT_FALSE(app().expensive_changes_pending());
}

TEST_F(AppTest, ScreenDefaultsAndSafeAreaStayOnTheScreen) {
    EXPECT_EQ(app().screen_width(), 1920);
    EXPECT_EQ(app().screen_height(), 1080);
    EXPECT_EQ(app().safe_area(), (ScreenRect{0, 0, 1920, 1080}));
    EXPECT_FLOAT_EQ(app().display_scale(), 1.0f);

    app().set_screen_size(2400, 1080);
    EXPECT_EQ(app().safe_area(), (ScreenRect{0, 0, 2400, 1080}));
    app().set_safe_area({100, 0, 5000, 1080});
    // The area starts at x = 100 on a screen 2400 wide, so the asked width of 5000 is cut to 2400
    // - 100 = 2300.
    EXPECT_EQ(app().safe_area(), (ScreenRect{100, 0, 2300, 1080}));
    app().set_safe_area({0, 0, 0, 1080});  // a zero width is reported as it is
    EXPECT_EQ(app().safe_area().width, 0.0f);

    // A zero screen width is refused and the earlier 2400 stays, unlike the zero safe area width
    // above, which is kept.
    app().set_screen_size(0, 720);
    EXPECT_EQ(app().screen_width(), 2400);
    app().set_display_scale(-2.0f);
    EXPECT_FLOAT_EQ(app().display_scale(), 1.0f);
    // The log is not cleared in this test, so the count spans every call above, the clipped safe
    // area included.
    EXPECT_EQ(log_.count(LogLevel::Warning), 2);
}

TEST_F(AppTest, IdentityComesFromTheDeploymentConfig) {
    app().use_config(DeploymentConfig::from_json_text(
        R"({"application_id": "org.example.robots", "device_model": "HUAWEI P30"})"));
    EXPECT_EQ(app().application_id(), "org.example.robots");
    EXPECT_EQ(app().device_model(), "HUAWEI P30");
    // A new config replaces the old one whole: nothing from the previous JSON may remain, so both
    // values return to the defaults.
    app().use_config(DeploymentConfig());
    EXPECT_EQ(app().application_id(), DeploymentConfig::kDefaultApplicationId);
    EXPECT_EQ(app().device_model(), DeploymentConfig::kDefaultDeviceModel);
}

}  // namespace
