// Built instead of the window front end when SDL2 or SDL2_ttf is missing: the program then
// always runs headless.
#include "app/window/WindowApp.h"

#include "platform/core/Log.h"

namespace frontend {

int run_window(const WindowOptions&) {
    platform::log_warning("window: this build has no window front end (SDL2 and SDL2_ttf were not found)");
    return kWindowNoDisplay;
}

}  // namespace frontend
