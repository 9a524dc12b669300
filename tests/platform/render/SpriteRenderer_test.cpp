/*
 * Follows a SpriteRenderer from scene JSON into the Render service's list of shown sprites and out
 * again, and compares its unscaled size with the box it takes up in the world. A second test gives
 * it unusable dimensions and expects an empty size and a warning.
 */
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include "platform/render/Render.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class SpriteTest : public testing_support::WorldFixture {
protected:
    SpriteTest() { use_scene_dir({"Backdrop"}); }
};

TEST_F(SpriteTest, LoadsJoinsTheRenderServiceWhileShownAndMeasuresItsBounds) {
    write_scene("Backdrop", R"({"objects": [{"name": "Sky", "position": [1, 2, 3],
        "rotation": [0, 90, 0], "scale": [2, 3, 1], "components": [{"type": "SpriteRenderer",
        "fields": {"sprite": "sky", "width": 4, "height": 1.5, "color": [1, 1, 1, 0.5],
                   "flip_x": true}}]}]})");
    ASSERT_TRUE(scene_manager().load_now("Backdrop"));
    SceneObject sky = world().find("Sky");
    auto* s = sky.get_component<SpriteRenderer>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sprite, "sky");
    EXPECT_TRUE(s->flip_x);
    EXPECT_EQ(s->color, Vec4(1, 1, 1, 0.5f));
    Render& render = world().service<Render>();
    ASSERT_EQ(render.sprite_renderers().size(), 1u);
    EXPECT_TRUE(render.renderers().empty());  // sprites are no shape renderers

    // The sprite's own size, then the box it takes: 8 wide along the object's x (turned onto
    // world z by the yaw), 4.5 high, flat in world x.
    EXPECT_EQ(s->sprite_bounds().size, Vec3(4, 1.5f, 0));
    // bounds() applies the object's scale before its rotation: 4 * 2 = 8 and 1.5 * 3 = 4.5, and
    // then the yaw swaps x and z.
    const SpriteBounds b = s->bounds();
    EXPECT_NEAR(b.center.x, 1, 1e-4f);
    EXPECT_NEAR(b.center.y, 2, 1e-4f);
    EXPECT_NEAR(b.center.z, 3, 1e-4f);
    EXPECT_NEAR(b.size.x, 0, 1e-4f);
    EXPECT_NEAR(b.size.y, 4.5f, 1e-4f);
    EXPECT_NEAR(b.size.z, 8, 1e-4f);

    s->set_enabled(false);
    EXPECT_TRUE(render.sprite_renderers().empty());
    s->set_enabled(true);
    // The component is enabled again by now, so it is the inactive object alone that removes the
    // sprite from the list.
    sky.set_active(false);
    EXPECT_TRUE(render.sprite_renderers().empty());
}

TEST_F(SpriteTest, ASizeThatIsNotPositiveMeasuresNothingAndWarns) {
    SceneObject o = world().create_object("Bad");
    // The object stays inactive while the size is set, so the bad numbers are already in place
    // when the sprite is first shown.
    o.set_active(false);
    auto* s = o.add_component<SpriteRenderer>();
    s->width = -2.0f;
    s->height = std::numeric_limits<float>::quiet_NaN();
    o.set_active(true);
    EXPECT_EQ(s->sprite_bounds().size, Vec3(0.0f));
    EXPECT_EQ(s->bounds().size, Vec3(0.0f));
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "'Bad'"));
}

}  // namespace
