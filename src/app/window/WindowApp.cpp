/*
 * Runs a window session from open to last frame and passes an open failure's code back unchanged.
 */
#include "app/window/WindowApp.h"

#include "app/window/WindowSession.h"

namespace frontend {

int run_window(const WindowOptions& options) {
    WindowSession session(options);
    if (const int rc = session.open(); rc != kWindowOk) return rc;
    while (session.frame()) {
    }
    return kWindowOk;
}

}  // namespace frontend
