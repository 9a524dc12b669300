/*
 * Swaps two scene objects on a tagged trigger contact and leaves the fade to a delayed call, so
 * the new object is on show before the screen changes.
 */
#include "enemies/HitEnemyRobot.h"

#include "progress/FadeInFadeOut.h"

using namespace platform;

namespace {
constexpr float kBlackScreenDelay_s = 3.0f;
constexpr float kWhite_s = 1.5f;
}  // namespace

void HitEnemyRobot::describe(Type<HitEnemyRobot>& t) {
    t.field("Lizard", &HitEnemyRobot::Lizard)
        .field("ConversionLizard", &HitEnemyRobot::ConversionLizard)
        .op("CallBalckScreen", &HitEnemyRobot::CallBalckScreen);
}

void HitEnemyRobot::on_trigger_enter(const Contact& contact) {
    if (!contact.other.compare_tag("StopPoint")) return;
    Lizard.set_active(false);
    ConversionLizard.set_active(true);
    invoke("CallBalckScreen", kBlackScreenDelay_s);
}

void HitEnemyRobot::CallBalckScreen() {
    // Without a fader instance the call does nothing, and the swap stays as it is.
    if (FadeInFadeOut::Instance) FadeInFadeOut::Instance->FadeIn(kWhite_s);
}

MS_REGISTER_TYPE(HitEnemyRobot);
