// Objects that show a model: drawn as its parts, posed by the clip the animator plays, wheels
// rolling with the object's travel; a missing or damaged model keeps the object's shape with one
// error naming the file. Every shipped model loads and has the parts its rigs drive.
#include <gtest/gtest.h>

#include <fstream>

#include "TestModel.h"
#include "app/window/ModelCache.h"
#include "app/window/SceneView.h"
#include "platform/anim/Animator.h"
#include "platform/render/ModelView.h"
#include "platform/render/Renderer.h"
#include "support/WorldFixture.h"

using namespace platform;
using namespace frontend;

namespace {

// Builds frames from a world of model-showing objects and inspects the draw items directly, so no
// window or GL context is needed. Models come from a temporary folder that each test fills itself.
class ModelViewTest : public testing_support::WorldFixture {
protected:
    ModelViewTest() : cache_(temp_.path() / "models") {
        std::filesystem::create_directories(temp_.path() / "models");
        // The view holds a plain pointer to the cache. Since cache_ is declared before view_, it
        // is destroyed after it.
        view_.models = &cache_;
    }

    /// An object with a capsule renderer (the fallback), a ModelView and an animator whose
    /// one state is named `state`.
    SceneObject robot(const std::string& model, const std::string& clip, const std::string& state = "Convert") {
        SceneObject o = world().create_object("Robot");
        auto* r = o.add_component<Renderer>();
        r->shape = RenderShape::Capsule;
        r->size = {1, 2, 1};
        auto* mv = o.add_component<ModelView>();
        mv->model = model;
        mv->clip = clip;
        // An empty state name leaves the object without an animator, which is a case of its own in
        // the tests.
        if (!state.empty()) {
            AnimatorController c;
            AnimLayer layer;
            layer.states.push_back({state, 2.0f, false, {}});
            c.layers.push_back(layer);
            EXPECT_TRUE(o.add_component<Animator>()->set_controller(std::move(c)));
        }
        return o;
    }
    // The pointers lead into frame_.items and are good only until the next build.
    std::vector<const DrawItem*> items_of(SceneObject o) {
        std::vector<const DrawItem*> out;
        for (const DrawItem& i : frame_.items)
            if (i.object == o) out.push_back(&i);
        return out;
    }
    /// The drawn arm: the model item whose mesh is the second part.
    const DrawItem* arm(SceneObject o) {
        // The mesh is recognised by its address, which works because the view draws from this same
        // cache. Returns null when the model is not loaded or its second part was not drawn.
        const Model* m = cache_.get("test_robot");
        for (const DrawItem* i : items_of(o))
            if (m && i->model_mesh == &m->parts[1].mesh) return i;
        return nullptr;
    }
    int errors_naming(const std::string& text) const {
        int n = 0;
        // An empty text is found in every line, so errors_naming("") counts all errors.
        for (const LogLine& l : log_.lines()) n += l.level == LogLevel::Error && l.text.find(text) != std::string::npos;
        return n;
    }

    ModelCache cache_;
    SceneView view_;
    SceneFrame frame_;
};

TEST_F(ModelViewTest, TheModelReplacesTheShapeAndTakesThePoseOfTheAnimatorsTime) {
    ASSERT_TRUE(testing_support::write_test_robot(temp_.path() / "models" / "test_robot.glb"));
    SceneObject o = robot("test_robot", "robot_to_car");
    o.set_position({10, 0, 0});
    struct Case {
        float normalised;
        float arm_angle_deg;  // the arm's long axis from straight up, towards +x... or -x
        float arm_x;          // the arm's centre, object space
    };
    // The arm swings from 0 to 90 degrees over the clip, and halfway it must stand at 45, so the
    // pose is blended and does not jump from one end to the other.
    for (const Case& c : {Case{0.0f, 0.0f, 0.9f}, Case{0.5f, 45.0f, 1.55f}, Case{1.0f, 90.0f, 2.2f}}) {
        SCOPED_TRACE(c.normalised);
        o.get_component<Animator>()->play("Convert", 0, c.normalised);
        view_.build(world(), frame_);
        const auto items = items_of(o);
        ASSERT_EQ(items.size(), 2u);  // torso and arm, no capsule
        for (const DrawItem* i : items) EXPECT_EQ(i->mesh.shape, MeshShape::Model);
        const DrawItem* a = arm(o);
        ASSERT_NE(a, nullptr);
        // Column 1 of the matrix is the part's own y axis in the world and column 3 its position.
        // Normalising removes any scale before the angle is taken.
        const Vec3 up = glm::normalize(Vec3(a->model[1]));
        // Rounding can push the value just past 1, where acos gives NaN, hence the clamp. The
        // angle has no sign; which way the arm leans is told by its x position.
        EXPECT_NEAR(glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f))), c.arm_angle_deg, 0.5f);
        // The object stands at x = 10, so halfway through the arm's centre is expected at 10 +
        // 1.55 = 11.55.
        EXPECT_NEAR(a->model[3].x, 10.0f + c.arm_x, 1e-3f);
        EXPECT_EQ(a->color, Vec4(0, 0, 0, 1));
        EXPECT_EQ(a->emissive, Vec3(0, 1, 0));
    }
    // No clip named: the animator's state names it; none such: the rest pose.
    SceneObject by_state = robot("test_robot", "", "robot_to_car");
    by_state.get_component<Animator>()->play("robot_to_car", 0, 1.0f);
    SceneObject no_clip = robot("test_robot", "", "Idle");
    no_clip.get_component<Animator>()->play("Idle", 0, 1.0f);
    SceneObject no_animator = robot("test_robot", "robot_to_car", "");
    view_.build(world(), frame_);
    // These objects stay at the origin, so the arm's x is the object-space value itself: 2.2 at
    // the end of the clip, 0.9 at rest.
    EXPECT_NEAR(arm(by_state)->model[3].x, 2.2f, 1e-3f);
    EXPECT_NEAR(arm(no_clip)->model[3].x, 0.9f, 1e-3f);
    EXPECT_NEAR(arm(no_animator)->model[3].x, 0.9f, 1e-3f);  // the clip's first frame
    EXPECT_EQ(errors_naming(""), 0);
}

TEST_F(ModelViewTest, AMissingOrDamagedModelDrawsTheShapeAndLogsOnce) {
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the first build. It begins with the right four letters, so the loader must look
    // further to refuse it.
    std::ofstream(temp_.path() / "models" / "broken.glb", std::ios::binary) << "glTF but not really";
    SceneObject broken = robot("broken", "");
    SceneObject missing = robot("nothere", "");
    // A name that leads out of the models folder ends like a missing model: the capsule is drawn
    // and one error is logged.
    SceneObject sneaky = robot("../../etc/passwd", "");
    // Several builds are needed to show that a failure is remembered, not tried and logged again
    // each frame.
    for (int frame = 0; frame < 3; ++frame) {
        view_.build(world(), frame_);
        for (SceneObject o : {broken, missing, sneaky}) {
            const auto items = items_of(o);
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0]->mesh.shape, MeshShape::Capsule);
        }
    }
    EXPECT_EQ(errors_naming("broken.glb"), 1);
    EXPECT_EQ(errors_naming("nothere.glb"), 1);
    EXPECT_EQ(errors_naming("passwd"), 1);
    EXPECT_EQ(cache_.loaded(), 0u);
}

TEST_F(ModelViewTest, WheelsRollWithTheObjectsTravel) {
    ASSERT_TRUE(testing_support::write_test_robot(temp_.path() / "models" / "test_robot.glb", true));
    // With neither clip nor animator, the object's travel is the only thing that can turn the
    // wheel.
    SceneObject car = robot("test_robot", "", "");
    const Model* m = cache_.get("test_robot");
    ASSERT_NE(m, nullptr);
    const int wheel = m->node("wheel_FL");
    ASSERT_GE(wheel, 0);
    const float radius = m->nodes[static_cast<size_t>(wheel)].wheel_radius;
    EXPECT_NEAR(radius, 0.4f, 1e-4f);  // half its 0.8 height
    // Gives the world direction of the wheel's own y axis, which swings round as it rolls. A wheel
    // that was not drawn gives a zero vector, which fails the checks below.
    auto wheel_up = [&] {
        for (const DrawItem* i : items_of(car))
            if (i->model_mesh == &m->parts[2].mesh) return glm::normalize(Vec3(i->model[1]));
        return Vec3(0.0f);
    };
    // The first build sees the car where it stands, giving an unturned wheel; the move before the
    // second build is the travel.
    view_.build(world(), frame_);
    EXPECT_NEAR(wheel_up().y, 1.0f, 1e-4f);
    car.set_position({0, 0, 0.2f});  // 0.2 m forward: 0.5 rad at 0.4 m radius
    view_.build(world(), frame_);
    const Vec3 up = wheel_up();
    // The sign matters as well: a positive angle means the top of the wheel went towards +z, the
    // way the car moved.
    EXPECT_NEAR(std::atan2(up.z, up.y), 0.5f, 1e-3f);
}

TEST(ShippedModels, EveryModelLoadsAndRobotsHaveThePartsAndClipsTheirRigsDrive) {
    const std::filesystem::path dir = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "assets" / "models";
    std::error_code ec;
    // The error code form returns false for a missing folder and does not throw, so the test can
    // skip.
    if (!std::filesystem::is_directory(dir, ec)) GTEST_SKIP() << "no models shipped yet";
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".glb") continue;
        const std::string id = e.path().stem().string();
        SCOPED_TRACE(id);
        std::string error;
        const auto model = load_model_file(e.path(), id, error);
        ASSERT_TRUE(model) << error;
        // Other models only have to load; the named parts, wheels and clips are asked of ids
        // starting with "robot_".
        if (id.rfind("robot_", 0) != 0) continue;
        for (const char* node : {"torso", "head", "arm_upper_L", "arm_upper_R", "arm_lower_L", "arm_lower_R",
                                 "leg_upper_L", "leg_upper_R", "leg_lower_L", "leg_lower_R"})
            EXPECT_GE(model->node(node), 0) << node;
        int wheels = 0;
        for (const ModelNode& n : model->nodes) wheels += n.wheel;
        EXPECT_GE(wheels, 4);
        for (const char* clip : {"robot_pose", "car_pose", "robot_to_car", "car_to_robot"})
            EXPECT_NE(model->clip(clip), nullptr) << clip;
    }
}

// Wheels a walking robot wears on its shoulders stay still; folded into its car (or on a
// traffic car) the same wheels roll.
TEST(ShippedModels, WheelsRollOnlyInTheFormsThatStandOnThem) {
    const std::filesystem::path dir = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "assets" / "models";
    struct Case {
        const char* model;
        const char* clip;  // "" the rest pose
        bool rolls;
    };
    const Case cases[] = {
        {"robot_1", "robot_pose", false}, {"robot_1", "Walk", false}, {"robot_1", "car_pose", true},
        {"robot_3", "Run", false},        {"robot_3", "flying_car_pose", true}, {"traffic_car", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.clip);
        std::string error;
        const auto model = load_model_file(dir / (std::string(c.model) + ".glb"), c.model, error);
        if (!model) GTEST_SKIP() << "models not shipped: " << error;
        const ModelClip* clip = *c.clip ? model->clip(c.clip) : nullptr;
        // A null clip is accepted only for the rows that ask for the rest pose; a named clip the
        // model lacks stops the test.
        ASSERT_TRUE(clip || !*c.clip);
        // Looks part way into the clip, for example at 0.6 s of a 2 s one, so animated clips are
        // judged in motion.
        const float t = clip ? clip->clip.duration * 0.3f : 0.0f;
        std::vector<glm::mat4> still, turned;
        // The two poses share clip and time and differ only in the wheel turn, 0 against 0.7, so
        // any wheel that moves between them is rolling.
        model->pose(clip, t, 0.0f, still);
        model->pose(clip, t, 0.7f, turned);
        EXPECT_EQ(model->rolls_on_wheels(still), c.rolls);
        int moved = 0;
        // Compares each wheel's y axis in both poses. Turning a unit axis by 0.7 rad shifts its
        // tip by 2 * sin(0.35), about 0.69, far above the 0.001 allowed for rounding.
        for (size_t i = 0; i < model->nodes.size(); ++i)
            if (model->nodes[i].wheel) moved += glm::length(Vec3(still[i][1] - turned[i][1])) > 1e-3f;
        // Two turning wheels are enough for a rolling form, but in a form that does not roll not
        // even one may turn.
        if (c.rolls)
            EXPECT_GE(moved, 2);
        else
            EXPECT_EQ(moved, 0);
    }
}

}  // namespace
