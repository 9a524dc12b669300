/*
 * Writes values into the text and image widgets as a caller hands them over, keeping no copy. Each
 * widget handle is tested separately, so a readout with only some of them set still works.
 */
#include "connectivity/Telemetry.h"

#include <charconv>

using namespace platform;

void Telemetry::describe(Type<Telemetry>& t) {
    t.field("hAxis", &Telemetry::hAxis)
        .field("vAxis", &Telemetry::vAxis)
        .field("gasPedal", &Telemetry::gasPedal)
        .field("brakePedal", &Telemetry::brakePedal)
        .field("kph", &Telemetry::kph)
        .field("mph", &Telemetry::mph)
        .op("GasPedal", &Telemetry::GasPedal)
        .op("BrakePedal", &Telemetry::BrakePedal);
}

std::string Telemetry::float_text(float value) {
    // The longest shortest-form float, such as "-1.1754944e-38", is well under 32 characters, so
    // the conversion cannot run out of room.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end has to come from result.ptr.
    return std::string(buffer, result.ptr);
}

void Telemetry::Axis(float v, float h) {
    if (hAxis) hAxis->text = "Hor_Axis = " + float_text(h);
    if (vAxis) vAxis->text = "Ver_Axis = " + float_text(v);
}

void Telemetry::CarSpeed(float k, float m) {
    if (kph) kph->text = "KPH = " + float_text(k);
    if (mph) mph->text = "MPH = " + float_text(m);
}

void Telemetry::GasPedal(bool gas) {
    if (gasPedal) gasPedal->set_enabled(gas);
}

void Telemetry::BrakePedal(bool brake) {
    if (brakePedal) brakePedal->set_enabled(brake);
}

MS_REGISTER_TYPE(Telemetry);
