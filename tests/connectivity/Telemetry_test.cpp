/*
 * Checks a readout that writes axis and speed values into text fields and switches two pedal
 * images. The fixture builds the component with its four texts and two images already assigned, so
 * the tests call its methods directly and read the result without running a frame.
 */
#include "connectivity/Telemetry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/WorldFixture.h"

using namespace platform;

namespace {

class TelemetryTest : public testing_support::WorldFixture {
protected:
    TelemetryTest() {
        SceneObject o = world().create_object("Readout");
        t = o.add_component<Telemetry>();
        // Looping over the addresses of the four pointer fields lets one line give each its own
        // Text.
        for (auto* h : {&t->hAxis, &t->vAxis, &t->kph, &t->mph})
            *h = world().create_object("Text", o).add_component<Text>();
        t->gasPedal = world().create_object("Gas", o).add_component<Image>();
        t->brakePedal = world().create_object("Brake", o).add_component<Image>();
    }
    Telemetry* t = nullptr;
};

TEST_F(TelemetryTest, AxisTakesTheVerticalFirst) {
    // The first argument, 0.25, ends up in the vertical text and the second in the horizontal one;
    // swapping them at a call would still compile.
    t->Axis(0.25f, -1.0f);
    EXPECT_EQ(t->vAxis->text, "Ver_Axis = 0.25");
    EXPECT_EQ(t->hAxis->text, "Hor_Axis = -1");
    t->CarSpeed(88.5f, 55.0f);
    EXPECT_EQ(t->kph->text, "KPH = 88.5");
    EXPECT_EQ(t->mph->text, "MPH = 55");
}

TEST_F(TelemetryTest, FloatsAreWrittenInTheirShortestRoundTripText) {
    // Shortest means the fewest digits that read back as the same float. 123456.7f is stored as
    // 123456.703125, yet "123456.7" is enough; six significant digits would give 123457 and lose
    // the fraction.
    const std::pair<float, const char*> cases[] = {{0.0f, "0"},
                                                   {0.1f, "0.1"},
                                                   {-3.0f, "-3"},
                                                   {1e20f, "1e+20"},
                                                   {123456.7f, "123456.7"},
                                                   {std::numeric_limits<float>::infinity(), "inf"},
                                                   {std::nanf(""), "nan"}};
    for (auto [value, text] : cases) EXPECT_EQ(Telemetry::float_text(value), text) << text;
}

TEST_F(TelemetryTest, PedalsLightWhilePressed) {
    t->GasPedal(true);
    t->BrakePedal(false);
    EXPECT_TRUE(t->gasPedal->enabled());
    EXPECT_FALSE(t->brakePedal->enabled());
    // The second round reverses both pedals, so each image is seen both on and off.
    t->GasPedal(false);
    t->BrakePedal(true);
    EXPECT_FALSE(t->gasPedal->enabled());
    EXPECT_TRUE(t->brakePedal->enabled());
}

}  // namespace
