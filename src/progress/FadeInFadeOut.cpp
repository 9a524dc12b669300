/*
 * Runs two fade pairs through the same two helpers, which differ only in the op name handed to
 * them. That name is what invoke and cancel_invoke go by, so it must match the one registered in
 * describe.
 */
#include "progress/FadeInFadeOut.h"

#include "progress/levelManager.h"

using namespace platform;

namespace {
// The alpha runs towards 5 over 2 s, so the screen is fully white after 0.4 s.
constexpr float kWhiteAlpha = 5.0f;
constexpr float kFadeIn_s = 2.0f;
constexpr float kFadeOut_s = 0.5f;
}  // namespace

void FadeInFadeOut::describe(Type<FadeInFadeOut>& t) {
    t.static_field("Instance", &FadeInFadeOut::Instance)
        .field("whiteScreen", &FadeInFadeOut::whiteScreen)
        .op("FadeIn", &FadeInFadeOut::FadeIn)
        .op("FadeOut", &FadeInFadeOut::FadeOut)
        .op("FadeIn2", &FadeInFadeOut::FadeIn2)
        .op("FadeOut2", &FadeInFadeOut::FadeOut2);
}

void FadeInFadeOut::on_start() {
    Instance = this;
    if (whiteScreen) whiteScreen->set_alpha(0.0f);
}

void FadeInFadeOut::FadeIn(float time) { fade_in("FadeOut", time); }
void FadeInFadeOut::FadeOut() { fade_out("FadeOut"); }
void FadeInFadeOut::FadeIn2(float time) { fade_in("FadeOut2", time); }
void FadeInFadeOut::FadeOut2() { fade_out("FadeOut2"); }

void FadeInFadeOut::fade_in(const char* fade_out_op, float time) {
    if (whiteScreen) whiteScreen->cross_fade_alpha(kWhiteAlpha, kFadeIn_s, true);
    invoke(fade_out_op, time);
}

void FadeInFadeOut::fade_out(const char* fade_out_op) {
    if (whiteScreen) whiteScreen->cross_fade_alpha(0.0f, kFadeOut_s, true);
    // Drops calls still waiting when the fade-out is called early or FadeIn ran twice; otherwise
    // each would start play again. Only this pair's name is cancelled, so a pending FadeOut2
    // survives FadeOut.
    cancel_invoke(fade_out_op);
    if (levelManager::Instance) levelManager::Instance->PlayGame();
}

MS_REGISTER_TYPE(FadeInFadeOut);
