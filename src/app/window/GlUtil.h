#pragma once
// Small GL helpers of the window front end: shader programs and RGBA textures.
#include <string>
#include <vector>

#include "app/window/Gl.h"

namespace frontend {

/// The first lines of every shader for the current context: "#version 300 es" with default
/// precisions on OpenGL ES, "#version 330 core" on desktop GL; chosen from the current context's
/// GL_VERSION. Shader sources are written in the subset both share and carry no #version line.
const char* glsl_header();
/// True when the current context is OpenGL ES.
bool gl_is_es();

/// Compiles and links a program (glsl_header() goes first in both shaders); attribute i is
/// bound to attribs[i]. 0 with the log in error.
GLuint make_program(const char* vertex_src, const char* fragment_src,
                    const std::vector<const char*>& attribs, std::string& error);

struct GlTexture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
};

/// An RGBA8 texture from rows top to bottom; `stride_px` is the row length in pixels (0: width).
GlTexture make_texture(const void* rgba, int width, int height, bool repeat, int stride_px = 0);
void free_texture(GlTexture& t);

}  // namespace frontend
