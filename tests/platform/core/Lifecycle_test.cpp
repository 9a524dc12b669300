/*
 * Drives small object trees through frames and compares the hooks their components receive with an
 * exact expected sequence. The recorders append to one journal that outlives a test, so the
 * fixture empties it first and the table test empties it again before each case. Objects come
 * mostly from rec, directly or through make, which finishes setting up a recorder before
 * activating its object. The tests then step the world and check the journal, the counters, the
 * handles or the lookup results.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "support/WorldFixture.h"

using namespace platform;
using core_test::journal;
using core_test::Recorder;

MS_REGISTER_TYPE(Recorder);

namespace {

class Lifecycle : public testing_support::WorldFixture {
protected:
    Lifecycle() { journal().clear(); }
    Recorder* make(const std::string& label, SceneObject parent = {}, bool active = true);
};

using Strings = std::vector<std::string>;

// Adds a labelled recorder to an object made inactive first, so the label is set before any
// hook runs; then applies the wanted enabled and active flags.
Recorder* rec(World& w, const std::string& label, SceneObject parent = {}, bool active = true,
              bool enabled = true) {
    SceneObject o = w.create_object(label, parent);
    o.set_active(false);
    auto* r = o.add_component<Recorder>();
    r->label = label;
    // The enabled flag is set before activation, so a recorder made disabled gets its create hook
    // but no enable hook. In the reverse order an unwanted enable entry would be journalled first.
    r->set_enabled(enabled);
    o.set_active(active);
    return r;
}

// Spawns an object in its on_update and destroys it in the same frame.
struct SpawnAndDestroy : Behaviour {
    void on_update() override {
        // Without this guard each later frame would spawn another S, and the second step of the
        // table case would add entries after the bar.
        if (done) return;
        done = true;
        Recorder* r = rec(world(), "S");
        // S has already had its create and enable hooks inside rec, so the destroy must still
        // bring disable and destroy, but no start.
        world().destroy(r->object());
    }
    bool done = false;
};

Recorder* Lifecycle::make(const std::string& label, SceneObject parent, bool active) {
    return rec(world(), label, parent, active);
}

// Each case builds objects, runs frames, and checks the exact hook order seen.
TEST_F(Lifecycle, HookOrderTable) {
    // The "|" entries mark moments in the journal, so an expected list shows whether a hook ran
    // before or after a given call returned. The text of a case is printed when its comparison
    // fails.
    const std::vector<std::pair<const char*, std::function<void(World&)>>> cases = {
        {"created active: create and enable at once, start before the first update",
         [](World& w) {
             // Only this case turns on log_updates. The others also step frames, but their updates
             // are just counted, which keeps them out of the expected lists.
             rec(w, "A")->log_updates = true;
             journal().push_back("|");
             w.step(0.02f);
         }},
        {"created inactive: nothing until activated, then create+enable before set_active returns",
         [](World& w) {
             Recorder* r = rec(w, "A", {}, false);
             w.step(0.02f);
             journal().push_back("|");
             r->object().set_active(true);
             journal().push_back("|");
             w.step(0.02f);
         }},
        {"disabled behaviour: created but not enabled or started; enabling starts it next frame",
         [](World& w) {
             Recorder* r = rec(w, "A", {}, true, false);
             w.step(0.02f);
             journal().push_back("|");
             r->set_enabled(true);
             journal().push_back("|");
             w.step(0.02f);
         }},
        {"parent activation creates the whole subtree, parent first",
         [](World& w) {
             Recorder* p = rec(w, "P", {}, false);
             // C is active itself but sits under an inactive parent, so it gets no hook until P is
             // activated. The later disable hooks run parent first as well.
             rec(w, "C", p->object());
             p->object().set_active(true);
             journal().push_back("|");
             p->object().set_active(false);
         }},
        {"spawned and destroyed in the same frame: never started",
         [](World& w) {
             w.create_object("Spawner").add_component<SpawnAndDestroy>();
             w.step(0.02f);
             journal().push_back("|");
             w.step(0.02f);
         }},
        {"destroying a started object: the handle reads null only after the frame",
         [](World& w) {
             Recorder* r = rec(w, "A");
             // A SceneObject can still be tested after its object is gone, which the plain pointer
             // r does not allow.
             SceneObject o = r->object();
             w.step(0.02f);
             journal().push_back("|");
             w.destroy(o);
             journal().push_back(o ? "alive until frame end" : "gone early");
             w.step(0.02f);
             journal().push_back(o ? "still alive" : "null after frame");
         }},
    };
    // Lists and cases are paired by position, so a new case needs its list at the same index.
    const std::vector<Strings> expected = {
        {"A:create", "A:enable", "|", "A:start", "A:update", "A:late"},
        {"|", "A:create", "A:enable", "|", "A:start"},
        {"A:create", "|", "A:enable", "|", "A:start"},
        {"P:create", "P:enable", "C:create", "C:enable", "|", "P:disable", "C:disable"},
        {"S:create", "S:enable", "S:disable", "S:destroy", "|"},
        {"A:create", "A:enable", "A:start", "|", "alive until frame end", "A:disable",
         "A:destroy", "null after frame"},
    };
    // This must stop the test on a mismatch, because the loop indexes the expected lists by the
    // number of cases.
    ASSERT_EQ(cases.size(), expected.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        journal().clear();
        // A world of its own keeps objects of earlier cases from adding entries. The comparison
        // runs while w is still alive, so its teardown is not part of the case.
        World w;
        cases[i].second(w);
        EXPECT_EQ(journal(), expected[i]) << cases[i].first;
    }
}

// The component exists before the first activation, but created() stays false until then. The
// second activation adds only an enable entry, not another create.
TEST_F(Lifecycle, ActivationIsSynchronousAndCreateRunsOnce) {
    Recorder* r = make("A", {}, false);
    journal().clear();
    SceneObject o = r->object();
    EXPECT_FALSE(r->created());
    o.set_active(true);
    EXPECT_TRUE(r->created());
    EXPECT_TRUE(r->is_active_and_enabled());
    o.set_active(false);
    o.set_active(true);
    EXPECT_EQ(journal(), (Strings{"A:create", "A:enable", "A:disable", "A:enable"}));
}

TEST_F(Lifecycle, ChildOfInactiveParentStaysInactiveWhenActivated) {
    SceneObject p = world().create_object("P");
    p.set_active(false);
    Recorder* c = make("C", p);
    // The object's own flag and its effective state differ here: make switched C on, but no hook
    // runs while P is inactive.
    EXPECT_TRUE(c->object().active_self());
    EXPECT_FALSE(c->object().active_in_hierarchy());
    EXPECT_TRUE(journal().empty());
    p.set_active(true);
    EXPECT_TRUE(c->object().active_in_hierarchy());
}

TEST_F(Lifecycle, FixedUpdatesFollowGameTimeAndStopAtTimeScaleZero) {
    Recorder* r = make("A");
    frames(60);  // 1 s at 60 Hz -> 50 fixed steps of 0.02 s
    EXPECT_EQ(r->fixed_updates, 50);
    EXPECT_EQ(r->updates, 60);
    // At scale zero the frames still call on_update, so the count goes from 60 to 90, but game
    // time stands still and no fixed step falls due. Only real time moves on: 90 frames at 60 Hz
    // are 1.5 s.
    world().clock().set_time_scale(0.0f);
    const double t = world().clock().time();
    frames(30);
    EXPECT_EQ(r->fixed_updates, 50);
    EXPECT_EQ(r->updates, 90);
    EXPECT_EQ(world().clock().time(), t);
    EXPECT_NEAR(world().clock().real_time(), 1.5, 1e-4);
}

TEST_F(Lifecycle, FrameDeltaIsClamped) {
    Recorder* r = make("A");
    // The 5 s step counts as 0.1 s, which gives 0.1 / 0.02 = 5 fixed steps instead of 250.
    world().step(5.0f);  // a stall
    EXPECT_FLOAT_EQ(world().clock().delta_time(), 0.1f);
    EXPECT_EQ(r->fixed_updates, 5);
}

TEST_F(Lifecycle, HandlesReadNullOnlyAfterTheDeferredDestroy) {
    Recorder* r = make("A");
    SceneObject child = world().create_object("Child", r->object());
    Handle<Recorder> h(r);
    SceneObject o = r->object();
    // The destroy is deferred, so both kinds of handle stay valid until a frame has run. The child
    // goes with its parent without a destroy call of its own.
    world().destroy(o);
    EXPECT_TRUE(o);
    EXPECT_TRUE(h);
    frames(1);
    EXPECT_FALSE(o);
    EXPECT_TRUE(o == nullptr);
    EXPECT_FALSE(child);
    EXPECT_TRUE(h == nullptr);
    // A new object in the freed slot is not the old one.
    SceneObject fresh = world().create_object("B");
    EXPECT_FALSE(o == fresh);
    // Reading the name through a dead handle gives an empty string.
    EXPECT_EQ(o.name(), "");
}

TEST_F(Lifecycle, TimedDestroyWaitsGameTimeAndFreezesAtTimeScaleZero) {
    SceneObject o = world().create_object("A");
    world().destroy(o, 0.5f);
    seconds(0.4f);
    EXPECT_TRUE(o);
    world().clock().set_time_scale(0.0f);
    // These 100 frames last well over the remaining 0.1 s in real time, so a delay counted in real
    // time would have ended here. After the freeze, 0.2 s more brings game time to 0.6 s, past the
    // 0.5 s delay.
    frames(100);
    EXPECT_TRUE(o);
    world().clock().set_time_scale(1.0f);
    seconds(0.2f);
    EXPECT_FALSE(o);
}

TEST_F(Lifecycle, DisableFromOwnUpdateStopsLaterUpdates) {
    struct SelfDisabler : Behaviour {
        int n = 0;
        void on_update() override {
            // Five frames run but n stays at 2, because disabling takes effect from the very next
            // frame.
            if (++n == 2) set_enabled(false);
        }
    };
    SceneObject o = world().create_object("A");
    auto* s = o.add_component<SelfDisabler>();
    frames(5);
    EXPECT_EQ(s->n, 2);
}

TEST_F(Lifecycle, HookThatDeactivatesItsObjectStopsTheRestOfTheActivation) {
    struct Hider : Behaviour {
        // Hider is added before the Recorder, so its hook comes first in the activation. It
        // switches the object off while set_active(true) is still running, and the Recorder must
        // then stay uncreated.
        void on_create() override { object().set_active(false); }
    };
    SceneObject o = world().create_object("A");
    o.set_active(false);
    o.add_component<Hider>();
    auto* r = o.add_component<Recorder>();
    o.set_active(true);
    EXPECT_FALSE(o.active_in_hierarchy());
    EXPECT_FALSE(r->created());
}

TEST_F(Lifecycle, FindingRespectsActivity) {
    Recorder* a = make("Alpha");
    a->object().set_tag("Enemy");
    // Beta is an inactive child of Alpha. Searches by name, tag or type skip it unless true is
    // passed, whereas find_path, find_child and child still return it.
    Recorder* b = make("Beta", a->object(), false);
    b->object().set_tag("Enemy");
    EXPECT_EQ(world().find("Alpha"), a->object());
    EXPECT_FALSE(world().find("Beta"));
    EXPECT_EQ(world().find_path("Alpha/Beta"), b->object());
    EXPECT_EQ(world().find_all_with_tag("Enemy").size(), 1u);
    EXPECT_EQ(world().find_first<Recorder>(), a);
    EXPECT_EQ(world().find_all<Recorder>(true).size(), 2u);
    EXPECT_EQ(a->object().get_component_in_children<Recorder>(), a);
    EXPECT_EQ(a->object().get_components_in_children<Recorder>(false).size(), 1u);
    EXPECT_EQ(a->object().get_components_in_children<Recorder>(true).size(), 2u);
    // The search through parents begins at the object itself, so b is found before a.
    EXPECT_EQ(b->object().get_component_in_parent<Recorder>(), b);
    EXPECT_EQ(a->object().find_child("Beta"), b->object());
    EXPECT_EQ(a->object().child(0), b->object());
    // An index past the last child gives a null object.
    EXPECT_FALSE(a->object().child(1));
}

}  // namespace
