/*
 * Sound calls and AudioSource components in a test world are carried by a SoundFeed into an
 * AudioMixer, whose output is mixed into a plain buffer and measured. A test changes the world,
 * calls feed() to bring the change to the mixer, then reads peak(). Measuring is not passive: each
 * peak() moves playback on by the frames it mixes, so the order and length of these calls are part
 * of the test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/window/AssetName.h"
#include "app/window/AudioMixer.h"
#include "app/window/SoundFeed.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Sound.h"
#include "support/WorldFixture.h"

using namespace platform;
using namespace frontend;

namespace {

/// Peak level of the mixer's next n frames.
float peak(AudioMixer& m, int n = 256) {
    // Two floats per frame, one for each channel, so 256 frames need 512.
    std::vector<float> out(2 * static_cast<size_t>(n));
    m.mix(out.data(), n);
    float p = 0.0f;
    for (float v : out) p = std::max(p, std::abs(v));
    return p;
}

class SoundFeedTest : public testing_support::WorldFixture {
protected:
    SoundFeedTest() {
        // Clips of constant level, so a peak reads as the gain it was played at.
        click_ = mixer_.add_clip(std::vector<float>(2 * 100, 0.5f));
        // 300 frames against the click's 100, so the click runs out first.
        music_ = mixer_.add_clip(std::vector<float>(2 * 300, 0.4f));
    }
    // The callback turns a clip name into the mixer's index, with -1 for an unknown name, and
    // records each name asked for.
    void feed() {
        feed_.update(world(), mixer_, [&](const std::string& name) {
            asked_.push_back(name);
            return name == "click" ? click_ : name == "gameplay_music" ? music_ : -1;
        });
    }
    Sound& sound() { return world().service<Sound>(); }

    AudioMixer mixer_;
    SoundFeed feed_;
    int click_ = -1, music_ = -1;
    std::vector<std::string> asked_;
};

TEST_F(SoundFeedTest, UiClicksPlayOnceAndMusicLoopsAtItsVolume) {
    sound().play_ui("click");
    sound().play_music("gameplay_music", 0.5f);
    feed();
    EXPECT_EQ(mixer_.music_clip(), music_);
    EXPECT_NEAR(peak(mixer_, 100), 0.5f + 0.4f * 0.5f, 1e-5f);  // click + music at half volume
    EXPECT_NEAR(peak(mixer_, 1000), 0.2f, 1e-5f);                // the click ended, music loops on
    EXPECT_EQ(mixer_.voices(), 0);

    // Seen calls are not played twice.
    feed();
    EXPECT_EQ(mixer_.voices(), 0);

    sound().set_listener_volume(0.5f);
    sound().set_music_volume(0.5f);
    feed();
    // Clip level, play volume, listener volume and music volume multiply: 0.4 x 0.5 x 0.5 x 0.5 =
    // 0.05.
    EXPECT_NEAR(peak(mixer_), 0.4f * 0.5f * 0.5f * 0.5f, 1e-5f);
}

TEST_F(SoundFeedTest, PausesHoldTheMusicWhereItIsWhileUiSoundsGoOn) {
    sound().play_music("gameplay_music", 1.0f);
    feed();
    // Moves the music off its start, so that holding its place can be told from starting again.
    peak(mixer_, 120);
    const size_t at = mixer_.music_position();
    sound().set_paused(true);  // the global pause (pause menu)
    sound().play_ui("click");
    feed();
    EXPECT_NEAR(peak(mixer_, 100), 0.5f, 1e-5f);  // only the click, all of it
    EXPECT_EQ(mixer_.music_position(), at);
    sound().set_paused(false);
    // The global pause ends and the music's own pause begins before the next feed, so the mixer
    // gets no chance to play in between.
    sound().pause_music();
    feed();
    EXPECT_EQ(peak(mixer_, 50), 0.0f);
    sound().resume_music();
    feed();
    EXPECT_NEAR(peak(mixer_, 50), 0.4f, 1e-5f);
    // Just the 50 frames mixed since resuming count; the 150 mixed during the two pauses left the
    // position alone.
    EXPECT_EQ(mixer_.music_position(), at + 50);
    sound().stop_music();
    feed();
    EXPECT_EQ(peak(mixer_, 50), 0.0f);
}

TEST_F(SoundFeedTest, AudioSourcesLoopUntilStoppedOrHidden) {
    auto* src = world().create_object("EnemyBar").add_component<AudioSource>();
    // Leaves the explicit play() calls as what starts this source.
    src->play_on_awake = false;
    src->clip = "click";
    src->loop = true;
    src->play();
    feed();
    EXPECT_TRUE(mixer_.source_playing("EnemyBar"));
    EXPECT_NEAR(peak(mixer_, 400), 0.5f, 1e-5f);  // longer than the clip: it loops
    sound().set_paused(true);
    feed();
    EXPECT_EQ(peak(mixer_, 50), 0.0f);
    sound().set_paused(false);
    src->object().set_active(false);  // hiding stops it
    feed();
    EXPECT_FALSE(mixer_.source_playing("EnemyBar"));

    // Active again and given a new clip, so the silence below comes from the unknown name, not
    // from the object being hidden.
    src->object().set_active(true);
    src->clip = "no_such_clip";
    src->play();
    feed();
    EXPECT_FALSE(mixer_.source_playing("EnemyBar"));  // unknown clip: silence
    EXPECT_EQ(asked_.back(), "no_such_clip");
}

TEST(AssetName, OnlyPlainNamesReachTheFileSystem) {
    struct Case {
        const char* name;
        bool ok;
    };
    // Spaces, dashes and dots inside a name pass, as in "gun pickup-2.v1". An empty name, a
    // leading dot, either kind of slash and a control character are refused.
    const Case cases[] = {{"click", true},         {"gameplay_music", true}, {"gun pickup-2.v1", true},
                          {"", false},             {"../secrets", false},    {"sounds/click", false},
                          {".hidden", false},      {"a\\b", false},          {"click\n", false}};
    for (const Case& c : cases) EXPECT_EQ(is_plain_asset_name(c.name), c.ok) << c.name;
}

}  // namespace
