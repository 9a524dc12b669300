#pragma once
// The white screen between the intro cut-scene and play: FadeIn turns the screen white, and
// `time` seconds later FadeOut clears it again and starts the level.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Image.h"

class FadeInFadeOut : public platform::Behaviour {
public:
    static inline platform::Handle<FadeInFadeOut> Instance;

    platform::Handle<platform::Image> whiteScreen;  // a full-screen image

    void on_start() override;
    /// Fades the screen to white (real time) and schedules FadeOut after `time` game seconds.
    void FadeIn(float time);
    /// Clears the white screen over 0.5 s (real time), cancels pending FadeOut calls and
    /// starts play.
    void FadeOut();
    /// The same pair under its own names: FadeIn2 schedules FadeOut2, which cancels FadeOut2.
    void FadeIn2(float time);
    void FadeOut2();

    static void describe(platform::Type<FadeInFadeOut>& t);

private:
    void fade_in(const char* fade_out_op, float time);
    void fade_out(const char* fade_out_op);
};
