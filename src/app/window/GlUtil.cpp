/*
 * Builds shader programs and RGBA textures through the gl table, so load() must have succeeded and
 * a context must be current. Program building compiles two shaders behind a header picked for the
 * context, then links them; on failure it deletes what it made and returns 0.
 */
#include "app/window/GlUtil.h"

#include <string_view>

namespace frontend {

namespace {

GLuint compile(GLenum type, const char* src, std::string& error) {
    GLuint s = gl.CreateShader(type);
    const char* parts[2] = {glsl_header(), src};
    // The header goes first because #version must precede the other code; null lengths mean both
    // strings are zero-terminated.
    gl.ShaderSource(s, 2, parts, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetShaderInfoLog(s, sizeof(log), nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

bool gl_is_es() {
    // Asked of the current context each time: a process may open a desktop and an ES context.
    const auto* v = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    return v && std::string_view(v).find("OpenGL ES") != std::string_view::npos;
}

const char* glsl_header() {
    // ES gives sampler2DShadow no default precision, so a shader using one would not compile
    // without this line.
    return gl_is_es() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                        "precision highp sampler2DShadow;\n"
                      : "#version 330 core\n";
}

GLuint make_program(const char* vertex_src, const char* fragment_src,
                    const std::vector<const char*>& attribs, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_src, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_src, error);
    if (!fs) {
        gl.DeleteShader(vs);
        return 0;
    }
    GLuint p = gl.CreateProgram();
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    // Attribute locations take effect at link time, so they are bound before it.
    for (size_t i = 0; i < attribs.size(); ++i) gl.BindAttribLocation(p, static_cast<GLuint>(i), attribs[i]);
    gl.LinkProgram(p);
    // The linked program no longer needs the shader objects; GL frees them once the program lets
    // go of them.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetProgramInfoLog(p, sizeof(log), nullptr, log);
        error = std::string("shader link: ") + log;
        gl.DeleteProgram(p);
        return 0;
    }
    return p;
}

GlTexture make_texture(const void* rgba, int width, int height, bool repeat, int stride_px) {
    GlTexture t;
    t.width = width;
    t.height = height;
    gl.GenTextures(1, &t.id);
    gl.BindTexture(GL_TEXTURE_2D, t.id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With a stride of 256 and a width of 64, each row reads 64 pixels and skips 192. It is reset
    // below so later uploads do not inherit it.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, stride_px);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The default minifying filter expects mipmaps, and only level 0 exists here.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

void free_texture(GlTexture& t) {
    if (t.id) gl.DeleteTextures(1, &t.id);
    // Clearing the id makes a second call harmless.
    t = GlTexture{};
}

}  // namespace frontend
