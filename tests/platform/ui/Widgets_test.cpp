/*
 * Checks the value rules of the Image, Text and Slider widgets: out-of-range numbers are clamped,
 * while a wrong enum name fails the scene load. Values arrive by three routes, which are direct
 * assignment, the type registry and scene fields, and the clamp has to hold on each. For the
 * slider, changes made by code stay silent and changes made by the player run the actions, which
 * the tests see through the shared journal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiProbe.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/WorldFixture.h"

using namespace platform;
using ui_test::journal;
using ui_test::UiProbe;

namespace {

class WidgetsTest : public testing_support::WorldFixture {
protected:
    WidgetsTest() {
        journal().clear();
        use_scene_dir({"Hud"});
    }
};

TEST_F(WidgetsTest, FillAmountClampsInsteadOfFailing) {
    auto* img = world().create_object("Bar").add_component<Image>();
    struct Case {
        float write;
        float reads;
    };
    // NAN is the case a plain min/max clamp can let through, since comparisons with it are false;
    // it has to read back as 0.
    const Case cases[] = {{0.25f, 0.25f}, {1.7f, 1.0f}, {-0.5f, 0.0f}, {NAN, 0.0f}};
    for (const Case& c : cases) {
        img->fill_amount = c.write;
        EXPECT_EQ(img->fill_amount, c.reads) << c.write;
    }
    img->fill_amount = 0.9f;
    // 0.9 + 0.3 gives 1.2, so the compound assignment has to pass through the clamp as well.
    img->fill_amount += 0.3f;
    EXPECT_EQ(img->fill_amount, 1.0f);
    // Scenarios write through the registry and are clamped the same way.
    EXPECT_TRUE(img->type()->find_field("fill_amount")->set(*img, -1, Value(4)));
    EXPECT_EQ(img->fill_amount, 1.0f);
}

TEST_F(WidgetsTest, ABarFilledInSmallStepsStopsAtExactlyFull) {
    auto* img = world().create_object("Bar").add_component<Image>();
    img->fill_amount = 0.0f;
    int steps = 0;
    // The loop waits for exactly 1.0f, which repeated float sums would normally miss; the clamp on
    // the last step makes it land there. The cap of 1000 keeps a broken clamp from looping
    // forever.
    while (img->fill_amount != 1.0f && steps < 1000) {
        img->fill_amount += 0.005f;
        ++steps;
    }
    EXPECT_EQ(img->fill_amount, 1.0f);
    // 1 / 0.005 is 200 steps, and rounding may cost one more.
    EXPECT_LE(steps, 201);
}

TEST_F(WidgetsTest, SceneFieldsOfTextAndImageLoad) {
    write_scene("Hud", R"({"objects": [
        {"name": "Score", "components": [{"type": "Text", "fields": {
            "text": "0", "font_size": 30, "alignment": "UpperRight", "color": [1, 0, 0, 1]}}]},
        {"name": "Energy", "components": [{"type": "Image", "enabled": false, "fields": {
            "sprite": "fire_bar", "fill_amount": 3, "alpha": 0.5}}]}]})");
    ASSERT_TRUE(scene_manager().load_now("Hud"));
    auto* t = world().find("Score").get_component<Text>();
    EXPECT_EQ(t->font_size, 30);
    EXPECT_EQ(t->alignment, TextAnchor::UpperRight);
    EXPECT_EQ(t->color, Vec4(1, 0, 0, 1));
    auto* img = world().find("Energy").get_component<Image>();
    EXPECT_EQ(img->sprite, "fire_bar");
    EXPECT_EQ(img->fill_amount, 1.0f);
    EXPECT_FLOAT_EQ(img->alpha(), 0.5f);
    EXPECT_FALSE(img->enabled());

    // "Middle" is not an accepted anchor name. Unlike fill_amount 3 above, which was clamped to 1,
    // it must be refused.
    write_scene("Hud", R"({"objects": [{"name": "Score", "components": [
        {"type": "Text", "fields": {"alignment": "Middle"}}]}]})");
    EXPECT_FALSE(scene_manager().load_now("Hud"));
    ASSERT_EQ(scene_manager().last_errors().size(), 1u);
    EXPECT_EQ(scene_manager().last_errors()[0].field, "Text.alignment");
}

TEST_F(WidgetsTest, SliderClampsAndRunsItsActionsOnlyWhenMovedByThePlayer) {
    write_scene("Hud", R"({"objects": [
        {"name": "Settings", "components": [{"type": "UiProbe"}]},
        {"name": "Volume", "components": [{"type": "Slider", "fields": {
            "value": 5, "min_value": 0, "max_value": 1,
            "on_value_changed": [{"target": "Settings", "component": "UiProbe", "op": "Tap"}]}}]}]})");
    ASSERT_TRUE(scene_manager().load_now("Hud"));
    auto* s = world().find("Volume").get_component<Slider>();
    EXPECT_EQ(s->value(), 1.0f);  // "value" came before the range in the file

    float seen_in_action = -1.0f;
    // Captures by reference, which works because both locals outlive the calls below.
    s->add_value_changed_action([&] { seen_in_action = s->value(); });

    s->set_value(-3.0f);  // code: clamped, silent
    EXPECT_EQ(s->value(), 0.0f);
    EXPECT_TRUE(journal().empty());

    EXPECT_TRUE(move_slider(world(), "Volume", 0.3f));
    EXPECT_EQ(journal(), (std::vector<std::string>{"Tap"}));
    EXPECT_FLOAT_EQ(seen_in_action, 0.3f);  // the new value is in place when actions run

    EXPECT_FALSE(s->set_value_from_user(0.3f));  // no change, no event
    // 9 is clamped to 1, which differs from the current 0.3, so the actions run and the journal
    // grows to two entries.
    EXPECT_TRUE(s->set_value_from_user(9.0f));
    EXPECT_EQ(s->value(), 1.0f);
    EXPECT_EQ(journal().size(), 2u);

    // Greyed first, then interactable but hidden: each state alone must refuse the player's input
    // and leave value and journal as they were.
    s->interactable = false;
    EXPECT_FALSE(s->set_value_from_user(0.5f));
    s->interactable = true;
    s->object().set_active(false);
    EXPECT_FALSE(s->set_value_from_user(0.5f));
    EXPECT_EQ(s->value(), 1.0f);
    EXPECT_EQ(journal().size(), 2u);
}

}  // namespace
