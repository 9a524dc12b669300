#pragma once
// UnitFloat: a number that always lies in 0..1 (fill amounts). Writing a value outside clamps
// it: the game's bars add a step every frame and rely on stopping exactly at full, so an
// out-of-range write is normal use, not an error.
#include "platform/core/FieldCodec.h"

namespace platform {

class UnitFloat {
public:
    /// A float kept in 0..1: every construction, assignment and += / -= clamps (see clamp()).
    UnitFloat(float v = 0.0f) : v_(clamp(v)) {}
    operator float() const { return v_; }
    UnitFloat& operator=(float v) {
        v_ = clamp(v);
        return *this;
    }
    UnitFloat& operator+=(float d) { return *this = v_ + d; }
    UnitFloat& operator-=(float d) { return *this = v_ - d; }

    /// v limited to 0..1; NaN reads as 0.
    static float clamp(float v) {
        if (!(v > 0.0f)) return 0.0f;
        return v < 1.0f ? v : 1.0f;
    }

private:
    float v_;
};

template <>
struct FieldCodec<UnitFloat> {
    /// Reads a number and clamps it to 0..1; "" or what is wrong (out untouched then).
    static std::string load(const Json& j, UnitFloat& out, LoadContext& ctx) {
        float f = 0.0f;
        std::string err = FieldCodec<float>::load(j, f, ctx);
        if (err.empty()) out = f;
        return err;
    }
    /// The value as a float; set takes a number and clamps it (false for anything else).
    static Value get(const UnitFloat& v) { return Value(static_cast<float>(v)); }
    static bool set(UnitFloat& v, const Value& in) {
        float f = 0.0f;
        if (!FieldCodec<float>::set(f, in)) return false;
        v = f;
        return true;
    }
};

}  // namespace platform
