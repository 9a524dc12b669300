/*
 * Runs three things side by side: a turn each frame, a repeating call that drops crates, and a
 * sequence that counts down in the log. on_start sets off the last two, and DropCrate ends its own
 * repetition through dropped_.
 */
#include "app/DemoSpinner.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace app {

using namespace platform;

void DemoSpinner::describe(Type<DemoSpinner>& t) {
    t.field("degrees_per_second", &DemoSpinner::degrees_per_second)
        .field("spawn", &DemoSpinner::spawn)
        .field("crates", &DemoSpinner::crates)
        .op("DropCrate", &DemoSpinner::DropCrate);
}

void DemoSpinner::on_create() { log_info("demo: ", object().path(), " created"); }

void DemoSpinner::on_start() {
    log_info("demo: ", object().path(), " starts at t=", world().clock().time(), " s");
    if (!spawn.empty() && crates > 0) invoke_repeating("DropCrate", 0.5f, 0.5f);
    start_sequence("countdown", countdown());
}

void DemoSpinner::on_update() {
    // Scaling by the frame time keeps the speed the same at any frame rate: 45 degrees per second
    // over 0.1 s turns 4.5 degrees.
    object().rotate({0.0f, degrees_per_second * world().clock().delta_time(), 0.0f});
}

void DemoSpinner::on_destroy() { log_info("demo: ", object().path(), " destroyed"); }

void DemoSpinner::DropCrate() {
    const Vec3 at = object().position() + object().forward() * 2.0f;
    SceneObject crate = platform::spawn(spawn, at, object().rotation());
    // A failed spawn is not counted, so the timer tries again half a second later.
    if (!crate) return;
    world().destroy(crate, 1.0f);
    log_info("demo: crate ", ++dropped_, " dropped at (", at.x, ", ", at.y, ", ", at.z,
             "), gone in 1 s");
    if (dropped_ >= crates) cancel_invoke("DropCrate");
}

// Logs 3, 2 and 1 with a second's wait after each, so the heading line comes about 3 s after the
// start.
Sequence DemoSpinner::countdown() {
    for (int i = 3; i > 0; --i) {
        log_info("demo: ", i, "...");
        co_await wait(1.0f);
    }
    log_info("demo: heading ", object().euler_angles().y, " degrees after ",
             world().clock().time(), " s");
}

MS_REGISTER_TYPE(DemoSpinner);

}  // namespace app
