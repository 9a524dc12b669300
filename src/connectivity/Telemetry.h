#pragma once
// An optional on-screen readout of a driven vehicle: the two steering axes, the speed in km/h and
// mph, and the gas and brake pedal lights. It shows only what its driver hands it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class Telemetry : public platform::Behaviour {
public:
    platform::Handle<platform::Text> hAxis;
    platform::Handle<platform::Text> vAxis;
    platform::Handle<platform::Image> gasPedal;
    platform::Handle<platform::Image> brakePedal;
    platform::Handle<platform::Text> kph;
    platform::Handle<platform::Text> mph;

    /// The vertical axis comes first: v goes to vAxis, h to hAxis.
    void Axis(float v, float h);
    void CarSpeed(float k, float m);
    /// The pedal's image is enabled while it is pressed.
    void GasPedal(bool gas);
    void BrakePedal(bool brake);

    /// A float in its shortest text that reads back as the same float ("0.5", "-3", "1e+20").
    static std::string float_text(float value);

    static void describe(platform::Type<Telemetry>& t);
};
