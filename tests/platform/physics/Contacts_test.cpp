/*
 * Tests which contact events behaviours hear, in what order and with what data. A ContactLog
 * component records a line per event: enter, stay and exit for triggers, and hit, touch and leave
 * for solid collisions. Its runs() folds equal neighbouring lines into one with a count, such as
 * "stay Probe x3". The tests move, disable, destroy or ignore colliders between steps and compare
 * the logs of both sides. One hook also removes a partner while events are being delivered.
 */
#include <gtest/gtest.h>

#include "PhysicsKit.h"

using namespace platform;
using physics_test::ContactLog;
using physics_test::PhysicsFixture;

namespace {

using Collisions = PhysicsFixture;

// Both sides carry a log, so a test can check that the two views of one pair agree, or differ
// where they should.
class Triggers : public PhysicsFixture {
protected:
    // A static trigger volume at the origin and a kinematic probe outside it.
    void SetUp() override {
        zone = box("Zone", Vec3(0.0f), Vec3(2.0f));
        zone.get_component<BoxCollider>()->is_trigger = true;
        zone_log = zone.add_component<ContactLog>();
        probe = add_probe("Probe", Vec3(-5.0f, 0.0f, 0.0f));
        probe_log = probe.get_component<ContactLog>();
    }
    SceneObject add_probe(const std::string& name, const Vec3& at) {
        Rigidbody* rb = ball(name, at);
        // Kinematic, so the probe stays where a test puts it instead of falling.
        rb->is_kinematic = true;
        rb->object().add_component<ContactLog>();
        return rb->object();
    }
    SceneObject zone, probe;
    ContactLog* zone_log = nullptr;
    ContactLog* probe_log = nullptr;
};

// What each side has heard by the end of a case. In both lists the four overlapping steps give one
// enter and three stays. A deactivated or destroyed probe hears no exit itself, and after
// destruction the zone's exit can no longer name the other side. A disabled collider leaves its
// object active, so there both sides hear the end.
struct EndCase {
    const char* how;
    std::vector<std::string> zone_hears;
    std::vector<std::string> probe_hears;
};

TEST_F(Triggers, EnterStayExit) {
    const EndCase cases[] = {
        {"leave",
         {"enter Probe", "stay Probe x3", "exit Probe"},
         {"enter Zone", "stay Zone x3", "exit Zone"}},
        {"deactivate",
         {"enter Probe", "stay Probe x3", "exit Probe"},
         {"enter Zone", "stay Zone x3"}},
        {"destroy", {"enter Probe", "stay Probe x3", "exit none"}, {"enter Zone", "stay Zone x3"}},
        {"disable the collider",
         {"enter Probe", "stay Probe x3", "exit Probe"},
         {"enter Zone", "stay Zone x3", "exit Zone"}},
    };
    for (const EndCase& c : cases) {
        zone_log->lines.clear();
        probe_log->lines.clear();
        steps(2);
        EXPECT_TRUE(zone_log->lines.empty()) << c.how << ": nothing while apart";
        probe.set_position(Vec3(0.5f, 0.0f, 0.0f));
        steps(4);
        const std::string how = c.how;
        // Saved now, because a destroyed probe takes its log with it. If the probe survives, the
        // copy is refreshed after the steps.
        std::vector<std::string> probe_heard = probe_log->runs();
        if (how == "leave") probe.set_position(Vec3(5.0f, 0.0f, 0.0f));
        if (how == "deactivate") probe.set_active(false);
        if (how == "destroy") world().destroy_immediate(probe);
        if (how == "disable the collider")
            probe.get_component<SphereCollider>()->set_enabled(false);
        // Three steps rather than one, so a repeated exit or a late stay would show up.
        steps(3);
        EXPECT_EQ(zone_log->runs(), c.zone_hears) << c.how;
        if (probe) probe_heard = probe_log->runs();
        EXPECT_EQ(probe_heard, c.probe_hears) << c.how;
        // Next case: a fresh probe outside.
        if (probe) world().destroy_immediate(probe);
        probe = add_probe("Probe", Vec3(-5.0f, 0.0f, 0.0f));
        probe_log = probe.get_component<ContactLog>();
    }
}

TEST_F(Triggers, ContactNamesTheOtherSide) {
    probe.set_position(Vec3(0.5f, 0.0f, 0.0f));
    // One step gives a single event for each side, which the size checks rely on.
    steps(1);
    ASSERT_EQ(zone_log->contacts.size(), 1u);
    const Contact& c = zone_log->contacts[0];
    EXPECT_EQ(c.other, probe);
    EXPECT_EQ(contact_collider(c), probe.get_component<SphereCollider>());
    EXPECT_EQ(contact_rigidbody(c), probe.get_component<Rigidbody>());
    EXPECT_NEAR(c.point.x, 0.5f, 1e-4f) << "a trigger contact is at the other's centre";
    ASSERT_EQ(probe_log->contacts.size(), 1u);
    EXPECT_EQ(contact_rigidbody(probe_log->contacts[0]), nullptr) << "the zone is static";
}

TEST_F(Collisions, EnterStayExitWithNormals) {
    floor();
    auto* floor_log = world().find("Floor").add_component<ContactLog>();
    Rigidbody* ball = this->ball("Ball", Vec3(0.0f, 1.0f, 0.0f));
    auto* ball_log = ball->object().add_component<ContactLog>();
    // The ball has 0.5 m to fall before it touches, which takes about 0.32 s or 16 steps, so the
    // rest of the 40 steps are spent in contact.
    steps(40);
    ASSERT_FALSE(ball_log->lines.empty());
    EXPECT_EQ(ball_log->lines.front(), "hit Floor");
    EXPECT_EQ(ball_log->runs().size(), 2u) << "hit once, then touching";
    // A prefix test: rfind from position 0 can match only at the start. The count of touches is
    // left open, as it depends on the step of the landing.
    EXPECT_EQ(ball_log->runs().back().rfind("touch Floor x", 0), 0u);
    EXPECT_EQ(floor_log->lines.front(), "hit Ball");
    // A reference into the log, so it is used before further steps can add contacts.
    const Contact& hit = ball_log->contacts.front();
    EXPECT_GT(hit.normal.y, 0.99f) << "from the floor towards the ball";
    EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
    // This is the other side's velocity as seen from the listener: 0 - (-3) = +3 for the ball.
    EXPECT_GT(hit.relative_velocity.y, 2.5f) << "the floor comes at the falling ball (3 m/s)";
    EXPECT_LT(floor_log->contacts.front().normal.y, -0.99f);
    EXPECT_EQ(contact_rigidbody(floor_log->contacts.front()), ball);

    // Without gravity the lifted ball stays clear of the floor, so leave remains the last line.
    ball->use_gravity = false;
    ball->object().set_position(Vec3(0.0f, 3.0f, 0.0f));
    steps(2);
    EXPECT_EQ(ball_log->lines.back(), "leave Floor");
    EXPECT_EQ(floor_log->lines.back(), "leave Ball");
}

TEST_F(Collisions, IgnoredPairNeverTouches) {
    floor();
    Rigidbody* ball = this->ball("Ball", Vec3(0.0f, 1.0f, 0.0f));
    auto* log = ball->object().add_component<ContactLog>();
    auto* a = ball->object().get_component<SphereCollider>();
    auto* b = world().find("Floor").get_component<BoxCollider>();
    physics().ignore_collision(a, b);
    // Asked with the arguments swapped: an ignored pair has no order.
    EXPECT_TRUE(physics().is_ignoring_collision(b, a));
    // A free fall of 1.2 s covers about 7 m, so the ball ends far below the floor.
    steps(60);
    EXPECT_LT(ball->object().position().y, -2.0f) << "it falls through";
    EXPECT_TRUE(log->lines.empty());

    // Undone while overlapping: they meet again.
    physics().ignore_collision(a, b, false);
    ball->object().set_position(Vec3(0.0f, 0.4f, 0.0f));
    // The fall left it moving at nearly 12 m/s, about 0.24 m per step, which would carry it on
    // down through the floor.
    ball->set_velocity(Vec3(0.0f));
    steps(2);
    // The log was still empty until here, so its first line belongs to this new contact.
    EXPECT_EQ(log->lines.front(), "hit Floor");
    // Ignored while touching: the pair ends.
    physics().ignore_collision(a, b);
    steps(2);
    EXPECT_EQ(log->lines.back(), "leave Floor");
}

TEST_F(Triggers, ABehaviourAddedWhileTouchingHearsFromTheNextStep) {
    // Nobody listened to this pair: the newcomer hears it begin.
    SceneObject plain = box("Plain", Vec3(20.0f, 0.0f, 0.0f), Vec3(1.0f));
    plain.get_component<BoxCollider>()->is_trigger = true;
    Rigidbody* ghost = ball("Ghost", Vec3(20.0f, 0.0f, 0.5f));
    ghost->is_kinematic = true;
    // The pair has been overlapping for five steps when the log is added, yet its first line must
    // be an enter and not a stay.
    steps(5);
    auto* late = plain.add_component<ContactLog>();
    steps(2);
    EXPECT_EQ(late->runs(), (std::vector<std::string>{"enter Ghost", "stay Ghost"}));

    // The probe heard its enter already: a newcomer on the zone hears it go on, then end.
    probe.set_position(Vec3(0.5f, 0.0f, 0.0f));
    steps(3);
    auto* second = zone.add_component<ContactLog>();
    // Two steps give the newcomer two stays and no enter, since the pair's beginning was already
    // reported.
    steps(2);
    probe.set_position(Vec3(-5.0f, 0.0f, 0.0f));
    steps(1);
    for (auto& l : zone_log->lines) printf("zone: %s\n", l.c_str());
    for (auto& l : probe_log->lines) printf("probe: %s\n", l.c_str());
    EXPECT_EQ(second->runs(), (std::vector<std::string>{"stay Probe x2", "exit Probe"}));
}

TEST_F(Triggers, HookThatRemovesALaterPartnerStopsItsDelivery) {
    // Two probes enter in the same step; hearing the first, the zone removes the second.
    for (const char* how : {"deactivate", "destroy now"}) {
        zone_log->lines.clear();
        SceneObject second = add_probe("Second", Vec3(0.0f, 0.0f, 0.5f));
        probe.set_position(Vec3(0.5f, 0.0f, 0.0f));
        // Runs inside event delivery. It acts once, on the probe's enter, which is heard before
        // the second probe's. The check on second keeps it from touching an object that is already
        // gone.
        zone_log->then = [&](const std::string& line, const Contact&) {
            if (line != "enter Probe" || !second) return;
            if (std::string(how) == "deactivate")
                second.set_active(false);
            else
                world().destroy_immediate(second);
        };
        steps(3);
        // The second probe overlaps as well, but no line may name it: it was removed before its
        // own enter was delivered.
        EXPECT_EQ(zone_log->runs(), (std::vector<std::string>{"enter Probe", "stay Probe x2"}))
            << how;
        // After deactivation the second probe still exists and its log must be empty. After
        // destruction there is no log left to read.
        if (second) {
            EXPECT_TRUE(second.get_component<ContactLog>()->lines.empty()) << how;
        }
        // The hook captures locals of this loop by reference, so it must be cleared before they go
        // out of scope and before the cleanup causes more events.
        zone_log->then = nullptr;
        if (second) world().destroy_immediate(second);
        probe.set_position(Vec3(-5.0f, 0.0f, 0.0f));
        // Lets the probe's exit arrive now, so it is cleared with the old lines rather than heard
        // in the next round.
        steps(1);
    }
}

TEST_F(Collisions, TriggerOnAMovingBodyMovesWithItAndPushesNothing) {
    // A body carrying a solid ball and a wide trigger: the trigger passes through the wall,
    // the ball does not.
    SceneObject wall = box("Wall", Vec3(3.0f, 0.0f, 0.0f), Vec3(1.0f, 10.0f, 10.0f));
    auto* wall_log = wall.add_component<ContactLog>();
    Rigidbody* carrier = ball("Carrier", Vec3(0.0f, 0.0f, 0.0f));
    carrier->use_gravity = false;
    SceneObject sensor = world().create_object("Sensor", carrier->object());
    auto* s = sensor.add_component<SphereCollider>();
    // Much wider than the solid ball, so the sensor reaches the wall's face at x = 2.5 almost at
    // once, while the ball still has about 2 m to go.
    s->radius = 2.5f;
    s->is_trigger = true;
    carrier->set_velocity(Vec3(2.0f, 0.0f, 0.0f));
    steps(1);
    EXPECT_EQ(s->attached_rigidbody(), carrier);
    // Two seconds at 2 m/s would take the carrier to x = 4, so stopping at 2.0 is the wall's
    // doing.
    steps(99);
    EXPECT_NEAR(carrier->object().position().x, 2.5f - 0.5f, 0.05f) << "the ball stops at the wall";
    ASSERT_FALSE(wall_log->lines.empty());
    EXPECT_EQ(wall_log->lines.front(), "enter Sensor");
    // Searched for anywhere in the log, since the sensor's stay lines come in between.
    EXPECT_NE(std::find(wall_log->lines.begin(), wall_log->lines.end(), "hit Carrier"),
              wall_log->lines.end());
}

}  // namespace
