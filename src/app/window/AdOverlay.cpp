/*
 * Covers the frame with the advert a network has on screen and claims presses while it is up.
 * add() and press() both start from find(), so they pick the network by the same rule, and both
 * place the button through close_button(), so the drawn button and the hit area match for the same
 * frame size and scale. Nothing is stored between calls.
 */
#include "app/window/AdOverlay.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/adsdk/AdSdkA.h"
#include "platform/adsdk/AdSdkB.h"
#include "platform/adsdk/AdSdkC.h"
#include "platform/core/World.h"

namespace frontend {

using namespace platform;

namespace {

const char* kind_label(AdKind kind) {
    return kind == AdKind::Rewarded ? "Rewarded video" : "Advert";
}

// Null both when the world has no such service and when it shows nothing; the base pointer lets
// find() loop over three unrelated types.
template <typename S>
AdSdk* showing(World& world) {
    S* sdk = world.find_service<S>();
    return sdk && sdk->on_screen() ? sdk : nullptr;
}

}  // namespace

std::optional<AdOverlay::Shown> AdOverlay::find(World& world) {
    // List order is the priority: if two networks show an advert, the earlier one is drawn and
    // closed first.
    for (AdSdk* sdk : {showing<AdSdkA>(world), showing<AdSdkB>(world), showing<AdSdkC>(world)})
        if (sdk) return Shown{sdk, *sdk->on_screen()};
    return std::nullopt;
}

Rect AdOverlay::close_button(const UiFrame& ui) {
    // A zero or negative scale counts as 1, so the button never collapses. At width 1920 and scale
    // 1 it spans x 1730 to 1900.
    const float s = ui.scale > 0.0f ? ui.scale : 1.0f;
    const float w = 170.0f * s, h = 52.0f * s, margin = 20.0f * s;
    return {static_cast<float>(ui.width) - w - margin, margin, w, h};
}

bool AdOverlay::add(World& world, UiFrame& ui) {
    const std::optional<Shown> shown = find(world);
    if (!shown) return false;
    const float s = ui.scale > 0.0f ? ui.scale : 1.0f;
    const float w = static_cast<float>(ui.width), h = static_cast<float>(ui.height);

    UiElement back;
    back.kind = UiKind::Backdrop;  // the whole screen: nothing behind takes a pointer
    back.color = Vec4(0.02f, 0.02f, 0.04f, 0.97f);
    back.rect = {0.0f, 0.0f, w, h};
    ui.elements.push_back(back);

    auto line = [&](std::string text, float y, int px) {
        UiElement e;
        e.kind = UiKind::Text;
        e.text = std::move(text);
        e.font_px = px;
        e.align = TextAnchor::UpperCenter;
        e.rect = {0.0f, y, w, static_cast<float>(px) * 1.3f};
        ui.elements.push_back(std::move(e));
    };
    line(std::string(kind_label(shown->ad.kind)) + " - " + shown->sdk->label(), h * 0.38f,
         static_cast<int>(std::lround(40 * s)));
    // Rounded up, so 4.2 s left reads "5 s" and zero appears only when no time remains.
    char left[64];
    std::snprintf(left, sizeof left, "Ends in %.0f s",
                  std::ceil(shown->sdk->on_screen_left_s()));
    line(left, h * 0.38f + 64.0f * s, static_cast<int>(std::lround(26 * s)));

    UiElement close;
    close.kind = UiKind::Button;
    close.rect = close_button(ui);
    close.color = Vec4(0.85f, 0.85f, 0.88f, 1.0f);
    close.text_color = Vec4(0.05f, 0.05f, 0.08f, 1.0f);
    close.text = shown->ad.kind == AdKind::Rewarded ? "Close (no reward)" : "Close";
    close.font_px = static_cast<int>(std::lround(20 * s));
    close.align = TextAnchor::MiddleCenter;
    close.interactive = true;
    ui.elements.push_back(std::move(close));
    return true;
}

bool AdOverlay::press(World& world, const UiFrame& ui, float x, float y) {
    const std::optional<Shown> shown = find(world);
    if (!shown) return false;
    if (close_button(ui).contains(x, y)) shown->sdk->close_on_screen();
    return true;
}

}  // namespace frontend
