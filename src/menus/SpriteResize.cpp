/*
 * On start, scales the sprite by the ratio of the camera's view to the sprite's bounds, taking the
 * view's width from the screen's proportions.
 */
#include "menus/SpriteResize.h"

#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;

MS_REGISTER_TYPE(SpriteResize);

void SpriteResize::on_start() {
    auto* sprite = object().get_component<SpriteRenderer>();
    if (!sprite) return;
    object().set_local_scale(Vec3(1.0f));
    const Camera* camera = main_camera(world());
    const Vec3 size = sprite->sprite_bounds().size;
    // Negated comparisons also reject a NaN size, not just zero, before the divisions below.
    if (!camera || !(size.x > 0.0f) || !(size.y > 0.0f)) {
        log_warning("SpriteResize on ", object().path(),
                    camera ? ": the sprite has no size" : ": no main camera to fit");
        return;
    }
    const App& app = world().service<App>();
    const float o = camera->orthographic_size;
    // The orthographic size is half the view's height: 5 on a 1920 x 1080 screen gives a view of
    // 10 by about 17.78.
    const float view_height = 2.0f * o;
    const float view_width = view_height / static_cast<float>(app.screen_height()) *
                             static_cast<float>(app.screen_width());
    object().set_local_scale(Vec3(view_width / size.x + kExtraWidth, view_height / size.y, 1.0f));
}
