/*
 * Checks that components can be reached by name: messages, fields, statics and component types are
 * looked up through what describe registers. Target offers an operation that takes a record and
 * statics of several kinds, while Derived builds on Recorder. Refused calls are checked through
 * the fixture's log as well as through unchanged state. The last test needs no world and covers
 * the seeded random numbers.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace platform;
using core_test::journal;
using core_test::Recorder;

namespace {

struct DamageRecord {
    float Damage = 0.0f;
    std::string Owner;
};

class Target : public Behaviour {
public:
    float hp = 100.0f;
    void ApplyDamage(DamageRecord d) { hp -= d.Damage; }
    static inline int Counter = 7;
    // A handle instead of a plain pointer lets this static read null once its object has been
    // destroyed.
    static inline Handle<Target> Instance;
    static inline std::vector<int> Slots = {1, 2, 3};
    static void Bump() { ++Counter; }

    static void describe(Type<Target>& t) {
        t.field("hp", &Target::hp)
            .op("ApplyDamage", &Target::ApplyDamage)
            .static_field("Counter", &Target::Counter)
            .static_field("Instance", &Target::Instance)
            .static_field("Slots", &Target::Slots)
            .static_op("Bump", &Target::Bump);
    }
};

class Derived : public Recorder {
public:
    int extra = 0;
    // Derived registers only extra itself; label and Ping are found through the inherited
    // Recorder.
    static void describe(Type<Derived>& t) { t.inherit<Recorder>().field("extra", &Derived::extra); }
};

}  // namespace

// The registration line for Recorder is in Lifecycle_test.cpp, not here.
MS_REGISTER_TYPE(Target);
MS_REGISTER_TYPE(Derived);

namespace {

using Registry = testing_support::WorldFixture;

TEST_F(Registry, NamedMessageReachesEveryComponentThatHasTheOperation) {
    journal().clear();
    SceneObject o = world().create_object("O");
    o.add_component<Recorder>()->label = "one";
    auto* t = o.add_component<Target>();
    o.add_component<Recorder>()->label = "two";
    // Drops the create and enable entries caused by adding the components, so that only the
    // messages remain.
    journal().clear();
    o.send_message("Ping");
    EXPECT_EQ(journal(), (std::vector<std::string>{"one:Ping", "two:Ping"}));
    o.send_message("ApplyDamage", Value::record(DamageRecord{30.0f, "me"}));
    EXPECT_FLOAT_EQ(t->hp, 70.0f);
    o.send_message("NobodyHasThis");  // no receiver: ignored
    EXPECT_EQ(log_.count(LogLevel::Error), 0);
}

TEST_F(Registry, MessageWithTheWrongArgumentIsLoggedAndNotCalled) {
    SceneObject o = world().create_object("O");
    auto* t = o.add_component<Target>();
    // A float is not a DamageRecord, so the call is refused and hp stays at 100. The logged error
    // names the type, the operation and the kind of value passed.
    o.send_message("ApplyDamage", Value(12.0f));
    EXPECT_FLOAT_EQ(t->hp, 100.0f);
    EXPECT_TRUE(log_.contains(LogLevel::Error, "Target.ApplyDamage does not take a float"));
}

TEST_F(Registry, InactiveObjectsGetNoMessages) {
    SceneObject o = world().create_object("O");
    auto* t = o.add_component<Target>();
    o.set_active(false);
    o.send_message("ApplyDamage", Value::record(DamageRecord{30.0f, ""}));
    EXPECT_FLOAT_EQ(t->hp, 100.0f);
}

TEST_F(Registry, FieldsAndOperationsAreFoundThroughBases) {
    const TypeInfo* d = TypeRegistry::find("Derived");
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->find_field("extra"), nullptr);
    EXPECT_NE(d->find_field("label"), nullptr);
    EXPECT_NE(d->find_op("Ping"), nullptr);
    // ApplyDamage belongs to Target, which is not a base of Derived.
    EXPECT_EQ(d->find_op("ApplyDamage"), nullptr);
    EXPECT_TRUE(d->is_a(*TypeRegistry::find("Recorder")));
    EXPECT_EQ(TypeRegistry::of<Derived>(), d);
}

TEST_F(Registry, FieldsReadAndWriteAsValues) {
    SceneObject o = world().create_object("O");
    auto* t = o.add_component<Target>();
    const FieldInfo* f = t->type()->find_field("hp");
    ASSERT_NE(f, nullptr);
    // The -1 stands where the Slots test passes an element index, because hp is a single value.
    EXPECT_TRUE(f->set(*t, -1, Value(5)));  // a whole number fits a float field
    Value v;
    ASSERT_TRUE(f->get(*t, -1, v));
    EXPECT_EQ(*v.get_if<float>(), 5.0f);
    EXPECT_FALSE(f->set(*t, -1, Value("text")));
}

TEST_F(Registry, ResetRestoresStaticsToTheirProcessStartValues) {
    const TypeInfo* t = TypeRegistry::find("Target");
    t->find_static_op("Bump")->call(Value());
    EXPECT_EQ(Target::Counter, 8);
    // This write does not go through the registry, yet the reset must still bring the 2 back.
    Target::Slots[1] = 42;
    SceneObject o = world().create_object("O");
    Target::Instance = o.add_component<Target>();
    Value v;
    ASSERT_TRUE(t->find_static("Slots")->get(1, v));
    EXPECT_EQ(*v.get_if<int>(), 42);
    TypeRegistry::reset_statics();
    EXPECT_EQ(Target::Counter, 7);
    EXPECT_EQ(Target::Slots, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Target::Instance == nullptr);
}

TEST_F(Registry, InstanceStaticReadsNullOnceItsObjectIsDestroyed) {
    SceneObject o = world().create_object("O");
    Target::Instance = o.add_component<Target>();
    EXPECT_TRUE(Target::Instance);
    world().destroy(o);
    frames(1);
    EXPECT_FALSE(Target::Instance);
}

TEST_F(Registry, ComponentsAddedByNameGetTheirHooks) {
    journal().clear();
    SceneObject o = world().create_object("O");
    Component* c = o.add_component_of("Recorder");
    ASSERT_NE(c, nullptr);
    static_cast<Recorder*>(c)->log_updates = true;
    frames(1);
    // The component keeps its default label "R", and the late update is the last hook of the
    // frame, so checking the last entry is enough.
    EXPECT_EQ(journal().back(), "R:late");
    EXPECT_EQ(o.add_component_of("Nope"), nullptr);
    EXPECT_TRUE(log_.contains(LogLevel::Error, "no component type 'Nope'"));
}

// Both generators must make the same draws in the same order, or their sequences drift apart and
// the comparisons fail. The whole-number range gives 3, 4 or 5, and 2000 draws are ample to see
// both ends.
TEST(RandomTest, SameSeedSameDrawsAndRangesAsDocumented) {
    Random a(42), b(42);
    bool saw_min = false, saw_max = false;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.range(3, 6);
        EXPECT_EQ(x, b.range(3, 6));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 6);  // upper end exclusive
        saw_min |= x == 3;
        saw_max |= x == 5;
        const float f = a.range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(saw_min && saw_max);
    // An empty range returns its lower bound.
    EXPECT_EQ(a.range(5, 5), 5);
    Random c(43);
    EXPECT_NE(Random(42).next_u32(), c.next_u32());
}

}  // namespace
