#pragma once
// Graphic: the drawable part shared by Text, Image and RawImage: a colour and an alpha (the
// widget's own opacity, which cross-fades in real time). The front end draws what these hold.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <typename T>
class Type;
class UiService;

class Graphic : public Behaviour {
public:
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};

    /// The alpha drawn now (1 until changed; not clamped), mid-fade its current value.
    float alpha() const { return alpha_; }
    /// Sets the alpha at once; a running cross-fade ends where it is.
    void set_alpha(float alpha);
    /// Moves the alpha from its current value to target_alpha over duration_s seconds of real
    /// time (game time when ignore_time_scale is false). A later fade replaces a running one.
    /// The target is kept as given, even above 1 (it then reads fully opaque early). On a
    /// hidden or disabled graphic, or with no duration, the target is taken at once.
    void cross_fade_alpha(float target_alpha, float duration_s, bool ignore_time_scale = true);
    /// True while a cross-fade runs.
    bool fading() const { return fade_.running; }
    /// What is drawn: alpha × colour alpha, limited to 0..1.
    float visible_alpha() const;

    void on_disable() override;

    static void describe(Type<Graphic>& t);

protected:
    Graphic() = default;  // only its widgets are placed on objects

private:
    friend class UiService;
    /// Moves a running fade on to the clock's time; false once it has ended.
    bool advance_fade(double game_time_s, double real_time_s);

    struct Fade {
        bool running = false;
        bool real_time = true;
        float from = 0.0f;
        float to = 0.0f;
        float duration_s = 0.0f;
        double start_s = 0.0;
    };
    float alpha_ = 1.0f;
    Fade fade_;
    bool tracked_ = false;  // in the UI service's list of fades
};

}  // namespace platform
