/*
 * Runs delayed calls and coroutine sequences on a component and compares the order in which their
 * marks land in a shared trace. The fixture clears the trace and creates one Timers object, t; a
 * test schedules work on it, advances frames or seconds, and checks what ran. Delayed calls reach
 * A, B and Tick by their registered names, while sequences are started by a direct call and then
 * counted or stopped by their key.
 */
#include <gtest/gtest.h>

#include "platform/core/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

class Timers : public Behaviour {
public:
    std::string name = "T";
    bool cancel_b_in_a = false;
    bool stop_seq_in_a = false;
    int ticks = 0;
    // ticks counts up from 0, so the default of -1 means that Tick does not cancel itself.
    int stop_after_ticks = -1;

    void A() {
        trace().push_back(name + ".A");
        if (cancel_b_in_a) cancel_invoke("B");
        if (stop_seq_in_a) stop_sequences("seq");
    }
    void B() { trace().push_back(name + ".B"); }
    void Tick() {
        ++ticks;
        if (ticks == stop_after_ticks) cancel_invoke("Tick");
    }

    // The text is taken by value so that the coroutine keeps its own copy across the wait; a
    // reference to the caller's temporary would dangle.
    Sequence waits_then_marks(float s, std::string mark) {
        trace().push_back(mark + " begin");
        co_await wait(s);
        trace().push_back(mark + " end");
    }
    Sequence frame_steps(int n) {
        for (int i = 0; i < n; ++i) {
            trace().push_back("frame " + std::to_string(i));
            co_await next_frame();
        }
        trace().push_back("frames done");
    }
    Sequence end_of_frame_mark() {
        co_await end_of_frame();
        trace().push_back("end of frame");
    }
    // The flag is read in later frames, so the bool behind the pointer must outlive the wait.
    Sequence until_flag(bool* flag) {
        co_await wait_until([flag] { return *flag; });
        trace().push_back("flag seen");
    }
    Sequence child(std::string m) {
        trace().push_back(m + " child begin");
        co_await wait(0.5f);
        trace().push_back(m + " child end");
    }
    Sequence parent() {
        trace().push_back("parent begin");
        co_await child("p");
        trace().push_back("parent after child");
    }
    Sequence stops_itself() {
        trace().push_back("self begin");
        // A running coroutine can be left only at a suspension point, so the stop takes hold at
        // the co_await below.
        stop_sequences("self");
        co_await next_frame();
        trace().push_back("self after stop");  // must not run
    }
    Sequence hides_own_object() {
        co_await next_frame();
        object().set_active(false);
        co_await next_frame();
        trace().push_back("after hiding");  // must not run
    }

    static void describe(Type<Timers>& t) {
        t.op("A", &Timers::A).op("B", &Timers::B).op("Tick", &Timers::Tick);
    }
};

}  // namespace

MS_REGISTER_TYPE(Timers);

namespace {

class SchedulerTest : public testing_support::WorldFixture {
protected:
    SchedulerTest() {
        trace().clear();
        t = world().create_object("Timers").add_component<Timers>();
    }
    Timers* t;
};

TEST_F(SchedulerTest, DueOrderThenScheduleOrder) {
    t->invoke("B", 0.5f);
    t->invoke("A", 0.5f);  // same due time: scheduled after B
    auto* u = world().create_object("U").add_component<Timers>();
    u->name = "U";
    u->invoke("A", 0.3f);  // scheduled last, due first
    seconds(0.6f, 0.6f);   // one frame covers all three
    EXPECT_EQ(trace(), (std::vector<std::string>{"U.A", "T.B", "T.A"}));
}

TEST_F(SchedulerTest, OneCancelledEarlierInThePassDoesNotRun) {
    t->cancel_b_in_a = true;
    t->invoke("A", 0.1f);
    t->invoke("B", 0.2f);
    seconds(0.3f, 0.3f);
    EXPECT_EQ(trace(), (std::vector<std::string>{"T.A"}));
    EXPECT_FALSE(t->is_invoking("B"));
}

TEST_F(SchedulerTest, SequenceStoppedEarlierInThePassDoesNotResume) {
    t->stop_seq_in_a = true;
    t->invoke("A", 0.1f);
    // The first mark is traced at once, before A. At 0.1 s A stops the sequence, so its wake-up at
    // 0.2 s must not happen.
    t->start_sequence("seq", t->waits_then_marks(0.2f, "s"));
    seconds(0.3f, 0.3f);
    EXPECT_EQ(trace(), (std::vector<std::string>{"s begin", "T.A"}));
    EXPECT_EQ(t->running_sequences("seq"), 0);
}

TEST_F(SchedulerTest, SequenceRunsAtOnceUpToItsFirstWait) {
    t->start_sequence("s", t->waits_then_marks(1.0f, "s"));
    EXPECT_EQ(trace(), (std::vector<std::string>{"s begin"}));
    // 0.9 s falls short of the 1 s wait; the next 0.2 s bring the total to 1.1 s.
    seconds(0.9f);
    EXPECT_EQ(trace().size(), 1u);
    seconds(0.2f);
    EXPECT_EQ(trace().back(), "s end");
}

TEST_F(SchedulerTest, TimeScaleZeroFreezesTimedWaitsButNotFrameWaits) {
    bool flag = false;
    world().clock().set_time_scale(0.0f);
    t->invoke("A", 0.1f);
    t->start_sequence("w", t->waits_then_marks(0.1f, "w"));
    t->start_sequence("f", t->frame_steps(2));
    t->start_sequence("e", t->end_of_frame_mark());
    t->start_sequence("u", t->until_flag(&flag));
    // Starting the sequences already traced "w begin" and "frame 0". The first frame adds "frame
    // 1" and then "end of frame", the second adds "frames done", and the other three add nothing
    // while the flag is false.
    frames(5);
    flag = true;
    frames(1);
    EXPECT_EQ(trace(), (std::vector<std::string>{"w begin", "frame 0", "frame 1", "end of frame",
                                                 "frames done", "flag seen"}));
    EXPECT_TRUE(t->is_invoking("A"));
    world().clock().set_time_scale(1.0f);
    seconds(0.2f);
    EXPECT_EQ(trace().back(), "w end");
    EXPECT_FALSE(t->is_invoking("A"));
}

TEST_F(SchedulerTest, DeactivationStopsCallsAndSequencesForGood) {
    t->invoke("A", 0.5f);
    t->invoke_repeating("Tick", 0.1f, 0.1f);
    t->start_sequence("s", t->waits_then_marks(0.5f, "s"));
    seconds(0.25f);
    // The exact count depends on how the frames fall, so it is saved for comparison instead of
    // being fixed in the test.
    const int ticks = t->ticks;
    EXPECT_GE(ticks, 1);
    t->object().set_active(false);
    EXPECT_FALSE(t->is_invoking());
    EXPECT_EQ(t->running_sequences("s"), 0);
    t->object().set_active(true);
    // One second is long enough for the call and the sequence due at 0.5 s and for more ticks, so
    // unchanged results show that the work was dropped and not merely paused.
    seconds(1.0f);
    EXPECT_EQ(t->ticks, ticks);
    EXPECT_EQ(trace(), (std::vector<std::string>{"s begin"}));
}

TEST_F(SchedulerTest, DisablingTheBehaviourKeepsItsTimers) {
    t->invoke("A", 0.1f);
    // Unlike deactivating the object, disabling only the component leaves its pending calls in
    // place.
    t->set_enabled(false);
    seconds(0.2f);
    EXPECT_EQ(trace(), (std::vector<std::string>{"T.A"}));
}

TEST_F(SchedulerTest, DestroyEndsSequencesAndFreesTheirFrames) {
    t->start_sequence("s", t->waits_then_marks(0.5f, "s"));
    EXPECT_EQ(world().scheduler().live_entries(), 1u);
    world().destroy(t->object());
    // The destroy takes effect at the end of this frame, and the entry count must drop to 0 with
    // it.
    frames(1);
    EXPECT_EQ(world().scheduler().live_entries(), 0u);
    seconds(1.0f);
    EXPECT_EQ(trace(), (std::vector<std::string>{"s begin"}));
}

TEST_F(SchedulerTest, RepeatingCallsAndCancelFromInside) {
    t->stop_after_ticks = 3;
    // Two seconds at this rate leave room for about nine ticks, so a count of 3 shows that a call
    // cancelled from inside itself is not scheduled again.
    t->invoke_repeating("Tick", 0.0f, 0.25f);
    seconds(2.0f);
    EXPECT_EQ(t->ticks, 3);
    EXPECT_FALSE(t->is_invoking("Tick"));
}

TEST_F(SchedulerTest, RepeatingCallsKeepTheirRate) {
    t->invoke_repeating("Tick", 0.5f, 0.5f);
    // The extra 0.01 s leaves room for rounding, so that the call due at 2.0 s still gets its
    // frame.
    seconds(2.01f, 0.01f);  // due at 0.5, 1.0, 1.5, 2.0
    EXPECT_EQ(t->ticks, 4);
}

TEST_F(SchedulerTest, ZeroDelayWaitsForTheNextFramePass) {
    t->invoke("A", 0.0f);
    // Even with no delay, invoke returns before the operation has run.
    EXPECT_TRUE(trace().empty());
    frames(1);
    EXPECT_EQ(trace(), (std::vector<std::string>{"T.A"}));
}

TEST_F(SchedulerTest, NestedSequenceRunsAsPartOfItsCaller) {
    t->start_sequence("p", t->parent());
    EXPECT_EQ(trace(), (std::vector<std::string>{"parent begin", "p child begin"}));
    // The child's 0.5 s wait holds up the parent too, which goes on once the child has ended.
    seconds(0.6f);
    EXPECT_EQ(trace(), (std::vector<std::string>{"parent begin", "p child begin", "p child end",
                                                 "parent after child"}));
    EXPECT_EQ(t->running_sequences("p"), 0);
}

TEST_F(SchedulerTest, SequencesMayStopThemselvesOrHideTheirObject) {
    t->start_sequence("self", t->stops_itself());
    t->start_sequence("hide", t->hides_own_object());
    frames(4);
    EXPECT_EQ(trace(), (std::vector<std::string>{"self begin"}));
    // Both sequences ended early, and neither may leave an entry behind.
    EXPECT_EQ(world().scheduler().live_entries(), 0u);
}

TEST_F(SchedulerTest, UnknownOperationIsALoggedErrorNotACall) {
    t->invoke("NoSuchOp", 0.1f);
    // The log is checked without running a frame: an unknown name is refused when invoke is
    // called, not when the delay ends.
    EXPECT_TRUE(log_.contains(LogLevel::Error, "cannot invoke 'NoSuchOp'"));
    EXPECT_FALSE(t->is_invoking());
}

TEST_F(SchedulerTest, StartOnInactiveObjectDoesNothing) {
    t->object().set_active(false);
    // The coroutine is called here, yet its first mark is missing from the trace, so its body
    // starts running only once start_sequence accepts it.
    t->start_sequence("s", t->waits_then_marks(0.1f, "s"));
    EXPECT_TRUE(trace().empty());
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "not started because the object is inactive"));
}

}  // namespace
