/*
 * Exercises the scene manager from JSON text to live objects: field conversion, references,
 * templates, deferred loads and error reports. Two small components support this. Holder has
 * fields of many kinds and records its creation and destruction in a shared event list, and Loader
 * asks for another scene from inside an update. Tests write files into the fixture's folder first,
 * then either load them, which changes the world, or check them, which returns errors and leaves
 * no objects behind.
 */
#include <gtest/gtest.h>

#include "platform/core/Layers.h"
#include "platform/core/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// The list is static and so outlives a test; the fixture's constructor empties it before each one.
std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

class Holder : public Behaviour {
public:
    int count = 0;
    float speed = 1.0f;
    std::string label;
    SceneObject target;
    std::vector<int> nums;
    std::vector<SceneObject> items;
    // A scene fills this with an object's path, and loading resolves it to the Holder on that
    // object. An object without a Holder is an error.
    Handle<Holder> peer;

    void on_create() override { events().push_back("create " + object().path()); }
    void on_destroy() override { events().push_back("destroy " + object().path()); }
    void Fire() {}

    // The strings are the names a scene file uses under "fields". A key that is not registered
    // here is refused as an unknown field.
    static void describe(Type<Holder>& t) {
        t.field("count", &Holder::count)
            .field("speed", &Holder::speed)
            .field("label", &Holder::label)
            .field("target", &Holder::target)
            .field("nums", &Holder::nums)
            .field("items", &Holder::items)
            .field("peer", &Holder::peer)
            .op("Fire", &Holder::Fire);
    }
};

// Loads a scene on request at the end of the frame in which its update runs.
class Loader : public Behaviour {
public:
    std::string next;
    void on_update() override {
        if (next.empty()) return;
        // The call only queues the load while a frame is running. This object is still alive when
        // it returns, which is what makes clearing next on the following line valid.
        scenes().load(next);
        next.clear();
        // Recorded after load() returns, so its place in the list shows whether the old scene was
        // still standing at that point.
        events().push_back("asked");
    }
    static void describe(Type<Loader>& t) { t.field("next", &Loader::next); }
};

}  // namespace

// Registration lets the loader find the two components by the type names written in the scene
// files below.
MS_REGISTER_TYPE(Holder);
MS_REGISTER_TYPE(Loader);

namespace {

class SceneLoad : public testing_support::WorldFixture {
protected:
    SceneLoad() {
        events().clear();
        // The order of the names is the build order: First has index 0 and Second has index 1.
        use_scene_dir({"First", "Second"});
    }
};

TEST_F(SceneLoad, FieldsReferencesAndHierarchyLoad) {
    write_scene("First", R"({"scene": "First", "objects": [
      {"name": "Root", "tag": "Player", "layer": "Enemy", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Holder", "fields": {
          "count": 3, "speed": 2.5, "label": "hi", "target": "Root/Child", "nums": [1, 2],
          "items": ["Other", "Root/Child"], "peer": "Other"}}],
       "children": [{"name": "Child", "active": false, "scale": [2, 2, 2]}]},
      {"name": "Other", "components": [{"type": "Holder", "enabled": false}]}
    ]})");
    ASSERT_TRUE(scene_manager().load_now("First"));
    SceneObject root = world().find("Root");
    ASSERT_TRUE(root);
    auto* h = root.get_component<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 3);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->label, "hi");
    // Root refers to its own child and to Other, which both come later in the file, so references
    // can only be resolved once all the objects exist.
    EXPECT_EQ(h->target, root.find_child("Child"));
    EXPECT_EQ(h->nums, (std::vector<int>{1, 2}));
    ASSERT_EQ(h->items.size(), 2u);
    EXPECT_EQ(h->items[0], world().find("Other"));
    // Other's Holder is disabled, and the reference still finds it.
    EXPECT_EQ(h->peer.get(), world().find("Other").get_component<Holder>());
    EXPECT_FALSE(world().find("Other").get_component<Holder>()->enabled());
    EXPECT_EQ(root.tag(), "Player");
    // The scene gives the layer by name, Enemy, and loading turns it into its number.
    EXPECT_EQ(root.layer(), 9);
    EXPECT_NEAR(root.position().z, 3.0f, 1e-5f);
    EXPECT_FALSE(root.find_child("Child").active_self());
    EXPECT_EQ(scene_manager().current_name(), "First");
    EXPECT_EQ(scene_manager().current_index(), 0);
}

struct BadScene {
    const char* what;
    const char* json;
    const char* error;  // the text of the one error expected, after the file name
};

TEST_F(SceneLoad, BadFilesGiveOneClearErrorEach) {
    // The numeric cases sit just past different limits. 18446744073709551615 is 2^64 - 1, which
    // fits an unsigned 64-bit integer but not the int field; 1e300 fits a double but not a float;
    // and 4e38 is a little above the float limit of about 3.4e38.
    const std::vector<BadScene> cases = {
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         ": A: Nope: unknown component type"},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"cout": 1}}]}]})",
         ": A: Holder.cout: unknown field"},
        {"wrong value kind",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"count": "3"}}]}]})",
         ": A: Holder.count: expected a whole number, got text"},
        {"fraction for a whole number",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"count": 1.5}}]}]})",
         ": A: Holder.count: expected a whole number, got a number"},
        {"whole number beyond every integer type",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"count": 18446744073709551615}}]}]})",
         ": A: Holder.count: whole number out of range"},
        {"bad array element",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"nums": [1, true]}}]}]})",
         ": A: Holder.nums: [1]: expected a whole number, got true/false"},
        {"missing reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"target": "A/Gone"}}]}]})",
         ": A: Holder.target: no object at path 'A/Gone'"},
        {"reference without the component",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"peer": "B"}}]}, {"name": "B"}]})",
         ": A: Holder.peer: object 'B' has no component of the field's type"},
        {"ambiguous path",
         R"({"objects": [{"name": "A", "children": [{"name": "X"}, {"name": "X"}],
             "components": [{"type": "Holder", "fields": {"target": "A/X"}}]}]})",
         ": A: Holder.target: path 'A/X' is ambiguous: 'A' has two children named 'X'"},
        {"missing template", R"({"objects": [{"name": "A", "template": "Ghost"}]})",
         ": A: template: no template 'Ghost'"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
         ": A: colour: unknown key of an object"},
        {"object without a name", R"({"objects": [{"tag": "x"}]})",
         ": <unnamed>: name: every object needs a name"},
        {"bad layer", R"({"objects": [{"name": "A", "layer": "Nowhere"}]})",
         ": A: layer: expected a layer number 0..31 or a layer name of layers.json"},
        {"bad rotation", R"({"objects": [{"name": "A", "rotation": [1, 2]}]})",
         ": A: rotation: expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]"},
        {"unknown top-level key", R"({"objects": [], "lights": 1})",
         ": lights: unknown key (expected \"scene\", \"objects\" or a known section)"},
        {"number beyond a float",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"speed": 1e300}}]}]})",
         ": A: Holder.speed: number beyond the range of a float"},
        {"position beyond a float", R"({"objects": [{"name": "A", "position": [0, -4e38, 0]}]})",
         ": A: position: number beyond the range of a float"},
        {"rotation beyond a float", R"({"objects": [{"name": "A", "rotation": [0, 1e39, 0]}]})",
         ": A: rotation: number beyond the range of a float"},
        {"enabled on a non-behaviour type is still checked as a bool",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "enabled": 1}]}]})",
         ": A: Holder.enabled: expected true or false"},
    };
    for (const BadScene& c : cases) {
        write_scene("Second", c.json);
        log_.clear();
        const auto errors = scene_manager().check_scene_file(temp_.path() / "scenes/Second.scene.json");
        std::string all;
        for (const auto& e : errors) all += e.to_string() + "\n";
        // One fault must give one error. Follow-on errors would bury the cause, so the joined text
        // is printed when the count is wrong.
        ASSERT_EQ(errors.size(), 1u) << c.what << ":\n" << all;
        const std::string text = errors[0].to_string();
        EXPECT_NE(text.find(c.error), std::string::npos) << c.what << "\n got: " << text;
        EXPECT_NE(text.find("Second.scene.json"), std::string::npos) << c.what;
        // Checking a file builds its objects for a while, and they have to be gone again even when
        // the check fails halfway.
        EXPECT_EQ(world().object_count(), 0u) << c.what << ": staged objects leaked";
    }
}

TEST_F(SceneLoad, NotJsonNamesTheFileAndPlace) {
    // Truncated text, a number too large for any double, binary junk, nothing at all: each is
    // one error naming the file, for a scene and for a template alike.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated", "{\"objects\": [ {\"name\": \"A\" "},
        {"number beyond a double", R"({"objects": [{"name": "A", "position": [0, 1e999, 0]}]})"},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0\xff{", 13)},
        {"empty", ""},
    };
    // The binary case holds zero bytes, so its string is built with an explicit length; built from
    // the literal alone it would end at the first zero.
    for (const auto& [what, text] : cases) {
        write_scene("Second", text);
        const auto errors =
            scene_manager().check_scene_file(temp_.path() / "scenes/Second.scene.json");
        ASSERT_EQ(errors.size(), 1u) << what;
        EXPECT_NE(errors[0].to_string().find("Second.scene.json"), std::string::npos) << what;
        EXPECT_NE(errors[0].to_string().find("not valid JSON"), std::string::npos) << what;

        write_template("Junk", text);
        // Emptied on each pass so that the message found below belongs to this case and not to an
        // earlier one.
        log_.clear();
        EXPECT_FALSE(scene_manager().spawn("Junk", {}, quat_identity())) << what;
        EXPECT_TRUE(log_.contains(LogLevel::Error, "template 'Junk': not valid JSON")) << what;
    }
}

TEST_F(SceneLoad, AFolderWhereTheSceneFileShouldBeIsOneError) {
    // Creating the inner folder also creates a folder under the scene's file name, so the path
    // exists but cannot be read as a file.
    std::filesystem::create_directories(temp_.path() / "scenes/Second.scene.json/inside");
    const auto errors = scene_manager().check_scene_file(temp_.path() / "scenes/Second.scene.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].to_string().find("Second.scene.json"), std::string::npos);
}

// Squaring 3e38 overflows a float, so a plain sum of squares would be infinite and the division by
// the length would not give a unit quaternion. With y and w equal, each must come out as
// sqrt(0.5), a quarter turn about y. The sign is ignored because q and -q are the same rotation.
TEST_F(SceneLoad, HugeQuaternionComponentsStillGiveAUnitRotation) {
    write_scene("First", R"({"objects": [{"name": "A", "rotation": [0, 3e38, 0, 3e38]}]})");
    ASSERT_TRUE(scene_manager().load_now("First"));
    const Quat q = world().find_path("A").rotation();
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(q.y), std::sqrt(0.5f), 1e-5f);
}

// Valid layers are 0 to 31. 4294967296 is 2^32, which becomes 0 when cut to 32 bits and would then
// pass as a real layer, so the range has to be tested before the number is narrowed.
TEST_F(SceneLoad, LayerFilesWithNumbersBeyondTheLayersAreRefused) {
    for (const char* bad : {R"({"layers": {"Far": 4294967296}})", R"({"layers": {"Far": -1}})",
                            R"({"layers": {"Far": 18446744073709551615}})",
                            R"({"layers": {"Far": 32}})", R"({"layers": {"Far": 1e999}})"}) {
        const auto file = temp_.write("layers.json", bad);
        const std::string err = Layers::load(file);
        EXPECT_NE(err.find("layers.json"), std::string::npos) << bad << ": " << err;
        // A refused file leaves no name behind; -1 is the answer for an unknown layer.
        EXPECT_EQ(Layers::by_name("Far"), -1) << bad;
    }
    EXPECT_EQ(Layers::load(temp_.write("layers.json", R"({"layers": {"Far": 9}})")), "");
    EXPECT_EQ(Layers::by_name("Far"), 9);
    // Layer names are kept outside the world, behind static functions, so without the reset Far
    // would still be known to later tests.
    Layers::reset();
}

TEST_F(SceneLoad, ASceneNameTooLongForAFileIsAnUnknownScene) {
    // 5000 characters are more than common file systems accept in a name, so looking for the file
    // may fail with an error instead of a plain "not found". Both have to end as an unknown scene.
    const std::string name = std::string(5000, 'x') + ".json";
    EXPECT_FALSE(scene_manager().load_now(name));
    EXPECT_TRUE(log_.contains(LogLevel::Error, "no scene 'xxx"));
}

TEST_F(SceneLoad, ATemplateNameTooLongForAFileIsAMissingTemplate) {
    const std::string name(5000, 'x');
    write_scene("First", R"({"objects": [{"name": "A", "template": ")" + name + R"("}]})");
    const auto errors = scene_manager().check_scene_file(temp_.path() / "scenes/First.scene.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].to_string().find(": A: template: no template 'xxx"), std::string::npos);
}

TEST_F(SceneLoad, FailedLoadKeepsTheCurrentSceneRunning) {
    write_scene("First", R"({"objects": [{"name": "Keep", "components": [{"type": "Holder"}]}]})");
    write_scene("Second", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    ASSERT_TRUE(scene_manager().load_now("First"));
    // The new scene is found to be bad before the old one is taken down, so Keep and the current
    // name are unchanged.
    EXPECT_FALSE(scene_manager().load_now("Second"));
    EXPECT_TRUE(world().find("Keep"));
    EXPECT_EQ(scene_manager().current_name(), "First");
    EXPECT_TRUE(log_.contains(LogLevel::Error, "Nope: unknown component type"));
    // A name outside the build list, or an index past its two entries, is refused by load()
    // itself.
    EXPECT_FALSE(scene_manager().load("NotInBuildList"));
    EXPECT_FALSE(scene_manager().load(7));
}

TEST_F(SceneLoad, LoadDuringAFrameHappensAtItsEndAndKeptObjectsSurvive) {
    write_scene("First", R"({"objects": [{"name": "L", "components": [{"type": "Loader", "fields": {"next": "Second"}}]},
                                        {"name": "Old", "components": [{"type": "Holder"}]}]})");
    write_scene("Second", R"({"objects": [{"name": "New", "components": [{"type": "Holder"}]}]})");
    ASSERT_TRUE(scene_manager().load_now("First"));
    SceneObject kept = world().create_object("Kept");
    kept.add_component<Holder>();
    world().keep_across_loads(kept);
    SceneObject old = world().find("Old");
    // Drops the create events of Old and Kept, leaving only what the next frame causes.
    events().clear();
    frames(1);
    // The update runs first, then the old scene is destroyed, then the new one is created. Kept
    // has a Holder too, and its absence from the list shows it was neither destroyed nor created
    // again.
    EXPECT_EQ(events(), (std::vector<std::string>{"asked", "destroy Old", "create New"}));
    EXPECT_FALSE(old);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(world().find("New"));
    EXPECT_EQ(scene_manager().current_name(), "Second");
    EXPECT_NEAR(world().clock().time_since_level_load(), 0.0, 1e-9);
}

TEST_F(SceneLoad, ReloadAndLoadByIndexGiveFreshObjects) {
    write_scene("First", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"count": 1}}]}]})");
    // Outside a frame load() takes effect before it returns, unlike the call made from an update,
    // so the object can be looked up on the next line.
    ASSERT_TRUE(scene_manager().load(0));
    auto* h = world().find("A").get_component<Holder>();
    h->count = 99;
    SceneObject before = world().find("A");
    ASSERT_TRUE(scene_manager().reload());
    // The new object has the same name, but the old reference does not carry over to it.
    EXPECT_FALSE(before);
    EXPECT_EQ(world().find("A").get_component<Holder>()->count, 1);
    EXPECT_EQ(scene_manager().loads_completed(), 2);
}

TEST_F(SceneLoad, TemplatesSpawnAtAPoseWithOverrides) {
    write_template("Crate", R"({"name": "Crate", "tag": "Pickup",
        "components": [{"type": "Holder", "fields": {"count": 5, "target": "Lid"}}],
        "children": [{"name": "Lid", "position": [0, 1, 0]}]})");
    write_scene("First", R"({"objects": [
        {"name": "Big", "template": "Crate", "position": [10, 0, 0],
         "overrides": [{"object": ".", "component": "Holder", "fields": {"count": 7, "items": ["Other"]}}]},
        {"name": "Other"}]})");
    ASSERT_TRUE(scene_manager().load_now("First"));
    SceneObject big = world().find("Big");
    ASSERT_TRUE(big);
    auto* h = big.get_component<Holder>();
    // The override's 7 replaces the template's 5, while target is not overridden and keeps the
    // template's value. Paths in a template start at its own root, hence plain Lid, whereas the
    // override's Other is looked up in the scene.
    EXPECT_EQ(h->count, 7);
    EXPECT_EQ(h->target, big.find_child("Lid"));
    EXPECT_EQ(h->items.at(0), world().find("Other"));
    EXPECT_EQ(big.tag(), "Pickup");

    SceneObject s = scene_manager().spawn("Crate", {0, 0, 5}, quat_from_euler_deg({0, 90, 0}));
    ASSERT_TRUE(s);
    EXPECT_NEAR(s.find_child("Lid").position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(s.position().z, 5.0f, 1e-5f);
    // The override belonged to Big alone, so a fresh copy has the template's count again.
    EXPECT_EQ(s.get_component<Holder>()->count, 5);
    // Creation is complete when spawn() returns; no frame has run in between.
    EXPECT_TRUE(s.get_component<Holder>()->created());
    EXPECT_FALSE(scene_manager().spawn("Ghost", {}, quat_identity()));
    EXPECT_TRUE(log_.contains(LogLevel::Error, "no template 'Ghost'"));
}

TEST_F(SceneLoad, TemplateNamesCannotLeaveTheFolder) {
    // The name is refused for its form, with a message of its own, and is not reported as a
    // missing template.
    write_scene("First", R"({"objects": [{"name": "A", "template": "../First.scene"}]})");
    EXPECT_FALSE(scene_manager().load_now("First"));
    EXPECT_TRUE(log_.contains(LogLevel::Error, "a template name is a plain file name"));
}

TEST_F(SceneLoad, CheckAllCoversScenesAndTemplatesAndNotesMissingBuildEntries) {
    write_scene("First", R"({"objects": [{"name": "A"}]})");
    write_template("Broken", R"({"name": "B", "components": [{"type": "Nope"}]})");
    std::vector<std::string> warnings;
    const auto errors = scene_manager().check_all(&warnings);
    // No scene uses Broken, so its error shows that templates are checked in their own right.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].to_string().find("Broken.json: B: Nope: unknown component type"),
              std::string::npos);
    // Second is in the build list but was not written, which counts as a warning and not as an
    // error.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Second' (build index 1) has no file yet"), std::string::npos);
}

}  // namespace
