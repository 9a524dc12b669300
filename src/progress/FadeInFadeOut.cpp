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
        .op("FadeOut", &FadeInFadeOut::FadeOut);
}

void FadeInFadeOut::on_start() {
    Instance = this;
    if (whiteScreen) whiteScreen->set_alpha(0.0f);
}

void FadeInFadeOut::FadeIn(float time) {
    if (whiteScreen) whiteScreen->cross_fade_alpha(kWhiteAlpha, kFadeIn_s, true);
    invoke("FadeOut", time);
}

void FadeInFadeOut::FadeOut() {
    if (whiteScreen) whiteScreen->cross_fade_alpha(0.0f, kFadeOut_s, true);
    cancel_invoke("FadeOut");
    if (levelManager::Instance) levelManager::Instance->PlayGame();
}

MS_REGISTER_TYPE(FadeInFadeOut);
