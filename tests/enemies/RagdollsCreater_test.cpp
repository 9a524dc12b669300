/*
 * Checks two kinds of delayed blast and the ragdolls that stand in for wrecked cars and robots.
 * The fixture places bodies with hit points around a blast at the origin, and until_blast runs
 * frames until a car ragdoll appears. The time it returns is the zero point for the later checks,
 * which sample just before and just after a sound or a removal is due. The last test spawns
 * ragdolls from generated templates and counts which part each copy shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/EnemyArena.h"
#include "enemies/RagdollOff.h"
#include "enemies/RagdollsCreater.h"
#include "enemies/RagdollsCreater1.h"
#include "platform/audio/Sound.h"

using namespace platform;
using enemies_test::EnemyArena;

namespace {

class Blasts : public EnemyArena {
protected:
    /// A body (no gravity) with a box and 1000 hit points.
    SceneObject thing(const char* name, const char* tag, const Vec3& pos) {
        SceneObject o = box(name, tag, pos, true);
        health(o, 1000);
        return o;
    }
    // Builds the blast in code for a given component type. Power and radius keep their defaults,
    // so the expected speeds in the tests depend on those defaults.
    template <typename Blast>
    Blast* blast() {
        SceneObject o = world().create_object("Blast");
        auto* b = o.add_component<Blast>();
        b->DestroyDelay = 0.5f;
        b->TrafficCarRagdoll = {"CarWreck"};
        b->RoboEnemyRagdoll = {"RobotWreck"};
        b->ActionAudio = {AudioClip("crash_a"), AudioClip("crash_b")};
        return b;
    }
    // Looks at root objects alone and compares exact names, so a child with the same name is not
    // counted.
    int count(const char* name) const {
        int n = 0;
        for (SceneObject o : world_->roots())
            if (o.name() == name) ++n;
        return n;
    }
    static float speed(SceneObject o) {
        return glm::length(o.get_component<Rigidbody>()->velocity());
    }
    static int hp(SceneObject o) { return o.get_component<DamageManager>()->HP; }
    /// Runs frames until the blast has gone off (a car ragdoll appears); returns its time.
    double until_blast() {
        // The delay runs from the blast's first frame, not from its creation, so one frame is run
        // before the clock is read. The blast must then fall between 0.5 s and one frame more. A
        // car has to be within reach, since the car ragdoll is the sign that is waited for.
        steps(1);
        const double first_frame = now();
        for (int i = 0; i < 100 && count("CarWreck") == 0; ++i) steps(1);
        EXPECT_EQ(count("CarWreck"), 1) << "the blast went off";
        EXPECT_GE(now(), first_frame + 0.5 - 1e-3) << "DestroyDelay after its first frame";
        EXPECT_LT(now(), first_frame + 0.5 + kDt) << "DestroyDelay after its first frame";
        return now();
    }
    // The record accumulates over the test, so a size of 1 at the end also proves that no second
    // sound followed.
    std::vector<SoundEvent> sounds() {
        return world().service<Sound>().recorded(SoundCall::PlayUi);
    }
};

TEST_F(Blasts, OneBlastRagdollsAtMostOneCarAndOneRobotButPushesEveryBody) {
    RagdollsCreater* b = blast<RagdollsCreater>();
    SceneObject cars[] = {thing("Car1", "Vehicle", Vec3(2, 0, 0)),
                          thing("Car2", "Vehicle", Vec3(-2, 0, 0))};
    // Cars and robots stand 2 units from the centre on four sides, so distance favours none of
    // them.
    SceneObject robots[] = {thing("Robot1", "RoboEnemy", Vec3(0, 0, 2)),
                            thing("Robot2", "RoboEnemy", Vec3(0, 0, -2))};
    SceneObject crate = thing("Crate", "Untagged", Vec3(0, 3, 0));
    // Two colliders on one body: pushed once, as hard as its one-collider twin.
    SceneObject twin = thing("Twin", "Untagged", Vec3(0, -3, 0));
    twin.add_component<SphereCollider>()->radius = 0.4f;
    // Stands about 2.1 units from the centre, well inside the radius, so its zero speed must come
    // from its tag and not from distance.
    SceneObject player = thing("Robot", "Player", Vec3(1.5f, 1.5f, 0));
    SceneObject far = thing("FarCar", "Vehicle", Vec3(8, 0, 0));
    const double blast_s = until_blast();

    // The sum is compared because the test leaves open which of the two is picked: 2000 - 155 =
    // 1845 whichever it is. Damage to both would give 1690.
    EXPECT_EQ(hp(cars[0]) + hp(cars[1]), 1000 + 1000 - 155) << "one car takes 155";
    EXPECT_EQ(hp(robots[0]) + hp(robots[1]), 1000 + 1000 - 155) << "one robot takes 155";
    EXPECT_EQ(count("CarWreck"), 1);
    EXPECT_EQ(count("RobotWreck"), 1);
    for (SceneObject o : {cars[0], cars[1], robots[0], robots[1], crate, twin})
        EXPECT_GT(speed(o), 0.5f) << o.name() << " is pushed";
    // Impulse 10 × (1 − 3 / 5) on 1 kg.
    EXPECT_NEAR(speed(crate), 4.0f, 0.1f);
    // Were the push applied once per collider, this body would reach about 8 and not 4.
    EXPECT_NEAR(speed(twin), 4.0f, 0.1f);
    EXPECT_EQ(speed(player), 0.0f) << "the player is left alone";
    EXPECT_EQ(speed(far), 0.0f) << "beyond the radius";
    EXPECT_EQ(hp(far), 1000);
    EXPECT_EQ(hp(player), 1000);

    while (now() < blast_s + 0.97) steps(1);
    EXPECT_TRUE(sounds().empty());
    while (now() < blast_s + 1.0 + kDt / 2) steps(1);  // the frame due (float time) and one more
    const auto played = sounds();
    ASSERT_EQ(played.size(), 1u) << "a crash sound 1 s after the blast";
    EXPECT_TRUE(played[0].clip == "crash_a" || played[0].clip == "crash_b");
    // The blast component is read a second after it went off, so it must still exist then. Its
    // rand field is the index of the clip that was played.
    EXPECT_EQ(played[0].clip, b->ActionAudio[static_cast<size_t>(b->rand)].name);

    while (now() < blast_s + 2.9) steps(1);
    EXPECT_EQ(count("RobotWreck"), 1);
    while (now() < blast_s + 3.1) steps(1);
    EXPECT_EQ(count("RobotWreck"), 0) << "the robot's ragdoll goes after 3 s";
    while (now() < blast_s + 4.9) steps(1);
    EXPECT_EQ(count("CarWreck"), 1);
    while (now() < blast_s + 5.1) steps(1);
    EXPECT_EQ(count("CarWreck"), 0) << "the car's ragdoll goes after 5 s";
    EXPECT_EQ(sounds().size(), 1u);
}

TEST_F(Blasts, TheTrafficBlastHidesOneCarUndamagedAndOnlyPushesRobots) {
    // Placed the way a level places it: from a template.
    write_template("TrafficBlast", R"({"name": "TrafficBlast", "components": [
        {"type": "RagdollsCreater1", "fields": {"power": 10, "radius": 5, "upforce": 10,
          "TrafficCarRagdoll": "CarWreck", "RoboEnemyRagdoll": "RobotWreck", "DestroyDelay": 0.5,
          "ActionAudio": ["crash_a", "crash_b"]}}]})");
    // Spawning from a template also covers the loading of the fields by name, which the blast
    // helper skips by setting them directly.
    ASSERT_TRUE(platform::spawn("TrafficBlast", Vec3(0.0f), quat_identity()));
    // Created before the second car at the same distance from the centre, and expected to be the
    // one that is swapped.
    SceneObject car = thing("Car1", "Vehicle", Vec3(2, 0, 0));
    SceneObject other = thing("Car2", "Vehicle", Vec3(-2, 0, 0));
    SceneObject robot = thing("Robot1", "RoboEnemy", Vec3(0, 0, 2));
    const double blast_s = until_blast();

    EXPECT_FALSE(car.active_self()) << "the first car is swapped for its ragdoll";
    EXPECT_EQ(hp(car), 1000) << "and never damaged";
    EXPECT_TRUE(other.active_self());
    EXPECT_EQ(hp(other), 1000);
    // The car that was not swapped is still a body in the scene and takes the push.
    EXPECT_GT(speed(other), 0.5f);
    EXPECT_EQ(count("CarWreck"), 1);
    EXPECT_EQ(count("RobotWreck"), 0) << "robots are not swapped by this blast";
    EXPECT_EQ(hp(robot), 1000);
    EXPECT_GT(speed(robot), 0.5f);
    while (now() < blast_s + 0.97) steps(1);
    EXPECT_TRUE(sounds().empty());
    while (now() < blast_s + 1.0 + kDt / 2) steps(1);
    EXPECT_EQ(sounds().size(), 1u);
    while (now() < blast_s + 4.9) steps(1);
    EXPECT_EQ(count("CarWreck"), 1);
    while (now() < blast_s + 5.1) steps(1);
    EXPECT_EQ(count("CarWreck"), 0);
}

TEST_F(Blasts, ARagdollShowsOnePartButNeverTheLastOfSeveralAndGoesAfterTwoSeconds) {
    struct Case {
        int parts;
        std::vector<int> allowed;  // the parts that may be shown
    };
    // With one part there is no choice. With two, leaving out the last leaves part 0; with three,
    // parts 0 and 1 remain.
    const Case cases[] = {{1, {0}}, {2, {0}}, {3, {0, 1}}};
    for (const Case& c : cases) {
        const std::string name = "Wreck" + std::to_string(c.parts);
        std::string parti, children;
        for (int i = 0; i < c.parts; ++i) {
            // Builds the two JSON lists side by side, with a comma before each entry but the
            // first. For two parts the names become "P0", "P1", and the children are two inactive
            // objects with the same names, so a part seen active later was switched on by the
            // component.
            parti += (i ? ", " : "") + std::string("\"P") + std::to_string(i) + "\"";
            children += (i ? ", " : "") + std::string(R"({"name": "P)") + std::to_string(i) +
                        R"(", "active": false})";
        }
        write_template(name, R"({"name": ")" + name + R"(", "components": [
            {"type": "RagdollOff", "fields": {"parti": [)" +
                                 parti + R"(]}}],
            "children": [)" + children +
                                 "]}");
        std::vector<int> shown(static_cast<size_t>(c.parts), 0);
        std::vector<SceneObject> copies;
        // If the draw between two allowed parts is even, 24 copies miss one of them about once in
        // 8 million runs, so requiring both to appear is practically stable.
        for (int n = 0; n < 24; ++n) {
            SceneObject o = platform::spawn(name, Vec3(0.0f), quat_identity());
            ASSERT_TRUE(o) << name;
            copies.push_back(o);
            int active = 0;
            // Read straight after the spawn with no frame in between, so the choice has to be made
            // while the copy is being created.
            for (int i = 0; i < c.parts; ++i)
                if (o.child(i).active_self()) ++shown[static_cast<size_t>(i)], ++active;
            EXPECT_EQ(active, 1) << name << ": one part each time";
        }
        for (int i = 0; i < c.parts; ++i) {
            const bool may = std::find(c.allowed.begin(), c.allowed.end(), i) != c.allowed.end();
            if (may)
                EXPECT_GT(shown[static_cast<size_t>(i)], 0) << name << " part " << i;
            else
                EXPECT_EQ(shown[static_cast<size_t>(i)], 0) << name << " part " << i;
        }
        // No frame runs during the spawning, so all copies share this start time and one clock
        // serves for the whole batch.
        const double made = now();
        while (now() < made + 1.95) steps(1);
        EXPECT_TRUE(copies.front()) << name << " is still there before 2 s";
        while (now() < made + 2.1) steps(1);
        // The handles are kept past the removal on purpose: a handle tests false once its object
        // is destroyed.
        for (SceneObject o : copies) EXPECT_FALSE(o) << name << " is gone after 2 s";
    }
}

}  // namespace
