/*
 * Fills the global table by expanding the function list into one lookup per entry, in list order.
 * It stops at the first name SDL cannot resolve, and later entries stay as they were.
 */
#include "app/window/Gl.h"

#include <SDL.h>

namespace frontend {

GlFunctions gl;

bool GlFunctions::load(const char** missing) {
#define MS_GL_LOAD(ret, name, args)                                                  \
    name = reinterpret_cast<ret(APIENTRY*) args>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                                     \
        if (missing) *missing = "gl" #name;                                          \
        return false;                                                                \
    }
    MS_GL_FUNCTIONS(MS_GL_LOAD)
#undef MS_GL_LOAD
    return true;
}

}  // namespace frontend
