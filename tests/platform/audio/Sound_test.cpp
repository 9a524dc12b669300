/*
 * Tests the Sound service, which records each call as an event with clip, volume, sequence number
 * and both game and real time, and the AudioSource component, whose plays and stops land in the
 * same log. The tests drive time with frames() and compare the recorded events, the audible music
 * volume or whether a source is still playing. Loading a source from a scene, pausing and the
 * limit on the log's length are covered too.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/Sound.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class SoundTest : public testing_support::WorldFixture {
protected:
    Sound& snd() { return world().service<Sound>(); }
    // Reduces the log to the kinds of call, so that a whole sequence can be compared at once.
    std::vector<SoundCall> calls() const {
        std::vector<SoundCall> out;
        for (const SoundEvent& e : world_->service<Sound>().log()) out.push_back(e.call);
        return out;
    }
};

TEST_F(SoundTest, CallsAreRecordedInOrderWithVolumesAndTimes) {
    frames(1, 0.1f);
    snd().play_music("GPSound", 0.5f);
    snd().set_ui_volume(0.7f);
    snd().play_ui("click");
    // With a time scale of 0, five frames of 0.1 s add 0.5 s of real time and no game time.
    world().clock().set_time_scale(0.0f);
    frames(5, 0.1f);
    snd().pause_music();
    snd().stop_music();

    const auto& log = snd().log();
    // This has to be an ASSERT, since the lines below index the log up to entry 4.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(calls(), (std::vector<SoundCall>{SoundCall::PlayMusic, SoundCall::SetUiVolume,
                                               SoundCall::PlayUi, SoundCall::PauseMusic,
                                               SoundCall::StopMusic}));
    EXPECT_EQ(log[0].clip, "GPSound");
    EXPECT_FLOAT_EQ(log[0].volume, 0.5f);
    EXPECT_EQ(log[2].clip, "click");
    EXPECT_FLOAT_EQ(log[2].volume, 0.7f);  // played at the UI volume
    // pause_music takes no clip, so the event must carry the name of the track that was playing.
    EXPECT_EQ(log[3].clip, "GPSound");
    // Game time stood still while real time went on.
    EXPECT_NEAR(log[3].game_time_s, log[0].game_time_s, 1e-9);
    EXPECT_NEAR(log[3].real_time_s - log[0].real_time_s, 0.5, 1e-6);
    EXPECT_EQ(log[0].seq + 4, log[4].seq);
    EXPECT_FALSE(snd().music_playing());
}

TEST_F(SoundTest, AnEmptyClipWarnsAndRecordsNothing) {
    snd().play_ui(AudioClip());
    snd().play_music("", 1.0f);
    EXPECT_TRUE(snd().log().empty());
    EXPECT_EQ(log_.count(LogLevel::Warning), 2);
}

TEST_F(SoundTest, PauseFlagAndVolumesDecideWhatMusicIsHeard) {
    snd().play_music("menu", 0.6f);
    EXPECT_FLOAT_EQ(snd().audible_music_volume(), 0.6f);
    snd().set_listener_volume(0.5f);
    // The track's volume and the listener's are multiplied: 0.6 * 0.5 = 0.3.
    EXPECT_FLOAT_EQ(snd().audible_music_volume(), 0.3f);

    snd().set_paused(true);
    EXPECT_TRUE(snd().paused());
    EXPECT_EQ(snd().audible_music_volume(), 0.0f);
    snd().set_paused(false);
    // Pausing the music is separate from the overall pause flag: with the flag off again, the
    // music stays silent until resume_music, which brings back the same 0.3.
    snd().pause_music();
    EXPECT_EQ(snd().audible_music_volume(), 0.0f);
    snd().resume_music();
    EXPECT_FLOAT_EQ(snd().audible_music_volume(), 0.3f);

    snd().set_music_volume(0.0f);  // "music off" holds for the next track too
    snd().play_music("level", 0.8f);
    EXPECT_EQ(snd().audible_music_volume(), 0.0f);
    // The track changes even though nothing is heard, so turning the music up later would concern
    // "level", not "menu".
    EXPECT_EQ(snd().music_clip(), AudioClip("level"));

    const struct {
        float set;
        float reads;
    } volumes[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}, {NAN, 0.0f}};
    // Volumes are held to the range 0 to 1, and NaN reads as 0 so that it cannot spread into later
    // products.
    for (const auto& v : volumes) {
        snd().set_listener_volume(v.set);
        EXPECT_EQ(snd().listener_volume(), v.reads) << v.set;
    }
    EXPECT_EQ(snd().recorded(SoundCall::SetPaused).size(), 2u);
}

TEST_F(SoundTest, AudioSourceFromTheSceneFollowsItsObject) {
    use_scene_dir({"Level"});
    write_scene("Level", R"({"objects": [{"name": "EnemyBar", "components": [
        {"type": "AudioSource", "enabled": false, "fields": {
            "clip": "alarm", "volume": 0.4, "loop": true, "play_on_awake": true}}]}]})");
    ASSERT_TRUE(scene_manager().load_now("Level"));
    auto* src = world().find("EnemyBar").get_component<AudioSource>();
    EXPECT_TRUE(snd().log().empty());  // disabled in the scene: silent

    src->set_enabled(true);  // play on awake
    EXPECT_TRUE(src->is_playing());
    // A one-shot is scaled by its source's volume: 0.5 * 0.4 = 0.2, the value checked at the end.
    src->play_one_shot("beep", 0.5f);
    src->object().set_active(false);  // hiding stops it
    EXPECT_FALSE(src->is_playing());
    src->play();  // a hidden source cannot play
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "hidden or disabled source"));

    const auto& log = snd().log();
    // Three events, not four: the refused play() on the hidden source leaves a warning but no
    // entry.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(calls(), (std::vector<SoundCall>{SoundCall::SourcePlay, SoundCall::SourcePlayOneShot,
                                               SoundCall::SourceStop}));
    EXPECT_EQ(log[0].source, "EnemyBar");
    EXPECT_EQ(log[0].clip, "alarm");
    EXPECT_FLOAT_EQ(log[0].volume, 0.4f);
    EXPECT_EQ(log[1].clip, "beep");
    EXPECT_FLOAT_EQ(log[1].volume, 0.2f);
}

TEST_F(SoundTest, ABadClipFieldIsALoadError) {
    use_scene_dir({"Level"});
    write_scene("Level", R"({"objects": [{"name": "Car", "components": [
        {"type": "AudioSource", "fields": {"clip": 3}}]}]})");
    // A clip given as a number fails the load, and the single error names the object and then the
    // field as component type, dot, field name.
    EXPECT_FALSE(scene_manager().load_now("Level"));
    ASSERT_EQ(scene_manager().last_errors().size(), 1u);
    EXPECT_EQ(scene_manager().last_errors()[0].object, "Car");
    EXPECT_EQ(scene_manager().last_errors()[0].field, "AudioSource.clip");
}

TEST_F(SoundTest, ANonLoopingClipOfKnownLengthEndsButNotWhilePaused) {
    snd().set_clip_length("shot", 0.5f);
    auto* src = world().create_object("Gun").add_component<AudioSource>();
    src->clip = "shot";
    src->play();
    // Three frames play 0.3 s of the 0.5 s clip. The ten paused frames, a full second, must not
    // count; three more bring it to 0.6 s, past the end.
    frames(3, 0.1f);
    EXPECT_TRUE(src->is_playing());
    snd().set_paused(true);
    frames(10, 0.1f);
    EXPECT_TRUE(src->is_playing());
    snd().set_paused(false);
    frames(3, 0.1f);
    EXPECT_FALSE(src->is_playing());

    src->clip = "unknown length";
    src->play();
    // Without a set length the service cannot know when the clip ends, so the source still counts
    // as playing after 5 s.
    frames(50, 0.1f);
    EXPECT_TRUE(src->is_playing());
}

TEST_F(SoundTest, TheLogKeepsTheNewestEntriesUpToItsLimit) {
    // Ten plays, c0 to c9, with room for three leave c7, c8 and c9. Sequence numbers start at 1
    // and keep counting when old entries are dropped, so the last one is 10.
    snd().set_log_limit(3);
    for (int i = 0; i < 10; ++i) snd().play_ui("c" + std::to_string(i));
    ASSERT_EQ(snd().log().size(), 3u);
    EXPECT_EQ(snd().log().front().clip, "c7");
    EXPECT_EQ(snd().log().back().seq, 10u);
}

}  // namespace
