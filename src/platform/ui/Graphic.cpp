#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/UiService.h"

namespace platform {

MS_REGISTER_TYPE(Graphic);

void Graphic::describe(Type<Graphic>& t) {
    t.field("color", &Graphic::color).field("alpha", &Graphic::alpha_);
}

void Graphic::set_alpha(float alpha) {
    if (!std::isfinite(alpha)) {
        log_warning("Graphic on '", object().path(), "': alpha ", alpha, " ignored");
        return;
    }
    fade_.running = false;
    alpha_ = alpha;
}

void Graphic::cross_fade_alpha(float target_alpha, float duration_s, bool ignore_time_scale) {
    if (!std::isfinite(target_alpha) || std::isnan(duration_s)) {
        log_warning("Graphic on '", object().path(), "': cross-fade to ", target_alpha, " over ",
                    duration_s, " s ignored");
        return;
    }
    // Nothing animates a hidden widget, so it takes its end state now (as the engines our
    // designers know do); a zero duration means "now" as well.
    if (!is_active_and_enabled() || !(duration_s > 0.0f)) {
        fade_.running = false;
        alpha_ = target_alpha;
        return;
    }
    World& w = world();
    fade_.running = true;
    fade_.real_time = ignore_time_scale;
    fade_.from = alpha_;
    fade_.to = target_alpha;
    fade_.duration_s = duration_s;
    fade_.start_s = ignore_time_scale ? w.clock().real_time() : w.clock().time();
    if (!tracked_) {
        tracked_ = true;
        w.service<UiService>().track_fade(*this);
    }
}

float Graphic::visible_alpha() const {
    return std::clamp(alpha_ * color.w, 0.0f, 1.0f);
}

void Graphic::on_disable() {
    // A fade cut short by hiding the widget ends where it was heading, so showing it again
    // never shows a half-faded screen.
    if (fade_.running) {
        fade_.running = false;
        alpha_ = fade_.to;
    }
}

bool Graphic::advance_fade(double game_time_s, double real_time_s) {
    if (!fade_.running) return false;
    const double now = fade_.real_time ? real_time_s : game_time_s;
    const double t = (now - fade_.start_s) / fade_.duration_s;
    if (t >= 1.0) {
        alpha_ = fade_.to;
        fade_.running = false;
        return false;
    }
    alpha_ = fade_.from + (fade_.to - fade_.from) * static_cast<float>(std::max(t, 0.0));
    return true;
}

}  // namespace platform
