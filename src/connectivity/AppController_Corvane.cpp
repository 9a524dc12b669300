/*
 * Lengths scale by the ratio of the current screen size to the design size, with width and height
 * handled separately, so shapes keep their proportions only on a 16:9 screen. The size is asked
 * for on every call and not cached here. The two group switches share nothing with the scaling.
 */
#include "connectivity/AppController_Corvane.h"

#include "platform/app/App.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"

using namespace platform;

namespace {

// Reads 0 without a current world, which getRWidth tests for before it divides.
float screen_width() {
    World* w = World::current();
    return w ? float(w->service<App>().screen_width()) : 0.0f;
}

float screen_height() {
    World* w = World::current();
    return w ? float(w->service<App>().screen_height()) : 0.0f;
}

}  // namespace

// On a 1920 pixel wide screen, 640 gives the share 0.5 and so 960 pixels.
float AppController_Corvane::getMWidth(float pWidth) {
    return pWidth * 100.0f / kDesignWidth / 100.0f * screen_width();
}

float AppController_Corvane::getMHeight(float pHeight) {
    return pHeight * 100.0f / kDesignHeight / 100.0f * screen_height();
}

float AppController_Corvane::getRWidth(float pWidth) {
    const float w = screen_width();
    return w > 0.0f ? pWidth * 100.0f / w / 100.0f * kDesignWidth : 0.0f;
}

float AppController_Corvane::getRHeight(float pHeight) {
    const float h = screen_height();
    return h > 0.0f ? pHeight * 100.0f / h / 100.0f * kDesignHeight : 0.0f;
}

// Empty handles are skipped, so the list may have gaps.
void AppController_Corvane::ButtonsOff(const std::vector<SceneObject>& objects, bool on) {
    for (SceneObject o : objects)
        if (o) o.set_active(on);
}

void AppController_Corvane::CollidersOff(const std::vector<SceneObject>& objects, bool on) {
    for (SceneObject o : objects)
        if (auto* collider = o ? o.get_component<Collider2D>() : nullptr) collider->set_enabled(on);
}
