/*
 * Keeps a single macro list of GL entry points and expands it twice: here into one typed pointer
 * member per function, and in load() into the lookup that fills that member. Since both come from
 * the same rows, a pointer cannot be declared and then forgotten when loading. The order of use is
 * to make a context current, call load() and check its result, and then call through gl. Until
 * then the members are null, and calling through one is undefined behaviour.
 */
#pragma once
// The OpenGL functions the window front end uses — only those OpenGL ES 3.0 (WebGL 2) also has,
// so the same calls run on desktop GL 3.3 core and on ES — loaded through
// SDL_GL_GetProcAddress (no loader library). Call through the one `gl` table: gl.Clear(...).
#include <SDL_opengl.h>

namespace frontend {

// Each row gives the return type, the name without its "gl" prefix and the parameter list. The
// list stays in parentheses so that its commas do not split it into further macro arguments. For
// example, the Clear row becomes the member void(APIENTRY* Clear)(GLbitfield mask), and load()
// asks SDL for "glClear". The name is turned into that string, so a misspelt one still compiles
// but makes load() fail. A new row also becomes a requirement: a context that lacks the function
// is refused as a whole, even if the call would be rare.
#define MS_GL_FUNCTIONS(X)                                                                      \
    X(const GLubyte*, GetString, (GLenum name))                                                \
    X(GLenum, GetError, ())                                                                    \
    X(void, GetIntegerv, (GLenum pname, GLint * data))                                         \
    X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))                                \
    X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                 \
    X(void, Enable, (GLenum cap))                                                              \
    X(void, Disable, (GLenum cap))                                                             \
    X(void, Clear, (GLbitfield mask))                                                          \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                          \
    X(void, BlendFunc, (GLenum s, GLenum d))                                                   \
    X(void, DepthMask, (GLboolean flag))                                                       \
    X(void, DepthFunc, (GLenum func))                                                          \
    X(void, CullFace, (GLenum mode))                                                           \
    X(void, FrontFace, (GLenum mode))                                                          \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* p)) \
    X(void, ReadBuffer, (GLenum mode))                                                         \
    X(void, PixelStorei, (GLenum pname, GLint param))                                          \
    X(void, Finish, ())                                                                        \
    X(void, GenTextures, (GLsizei n, GLuint * t))                                              \
    X(void, DeleteTextures, (GLsizei n, const GLuint* t))                                      \
    X(void, BindTexture, (GLenum target, GLuint t))                                            \
    X(void, ActiveTexture, (GLenum unit))                                                      \
    X(void, TexImage2D, (GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h,     \
                         GLint border, GLenum format, GLenum type, const void* data))          \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint param))                         \
    X(void, GenBuffers, (GLsizei n, GLuint * b))                                               \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* b))                                       \
    X(void, BindBuffer, (GLenum target, GLuint b))                                             \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))      \
    X(void, GenVertexArrays, (GLsizei n, GLuint * a))                                          \
    X(void, DeleteVertexArrays, (GLsizei n, const GLuint* a))                                  \
    X(void, BindVertexArray, (GLuint a))                                                       \
    X(void, EnableVertexAttribArray, (GLuint index))                                           \
    X(void, VertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean norm,       \
                                  GLsizei stride, const void* offset))                         \
    X(GLuint, CreateShader, (GLenum type))                                                     \
    X(void, ShaderSource, (GLuint s, GLsizei n, const GLchar* const* src, const GLint* len))   \
    X(void, CompileShader, (GLuint s))                                                         \
    X(void, GetShaderiv, (GLuint s, GLenum pname, GLint * out))                                \
    X(void, GetShaderInfoLog, (GLuint s, GLsizei max, GLsizei * len, GLchar * log))            \
    X(void, DeleteShader, (GLuint s))                                                          \
    X(GLuint, CreateProgram, ())                                                               \
    X(void, AttachShader, (GLuint p, GLuint s))                                                \
    X(void, BindAttribLocation, (GLuint p, GLuint index, const GLchar* name))                  \
    X(void, LinkProgram, (GLuint p))                                                           \
    X(void, GetProgramiv, (GLuint p, GLenum pname, GLint * out))                               \
    X(void, GetProgramInfoLog, (GLuint p, GLsizei max, GLsizei * len, GLchar * log))           \
    X(void, DeleteProgram, (GLuint p))                                                         \
    X(void, UseProgram, (GLuint p))                                                            \
    X(GLint, GetUniformLocation, (GLuint p, const GLchar* name))                               \
    X(void, Uniform1i, (GLint loc, GLint v))                                                   \
    X(void, Uniform1f, (GLint loc, GLfloat v))                                                 \
    X(void, Uniform2f, (GLint loc, GLfloat a, GLfloat b))                                      \
    X(void, Uniform3f, (GLint loc, GLfloat a, GLfloat b, GLfloat c))                           \
    X(void, Uniform4f, (GLint loc, GLfloat a, GLfloat b, GLfloat c, GLfloat d))                \
    X(void, UniformMatrix3fv, (GLint loc, GLsizei n, GLboolean transpose, const GLfloat* m))   \
    X(void, UniformMatrix4fv, (GLint loc, GLsizei n, GLboolean transpose, const GLfloat* m))   \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* offset))       \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count))                             \
    X(void, DrawElementsInstanced, (GLenum mode, GLsizei count, GLenum type, const void* offset,  \
                                    GLsizei instances))                                        \
    X(void, VertexAttribDivisor, (GLuint index, GLuint divisor))                               \
    X(void, VertexAttrib3f, (GLuint index, GLfloat x, GLfloat y, GLfloat z))                   \
    X(void, VertexAttrib4f, (GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w))        \
    X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data))  \
    X(void, GenFramebuffers, (GLsizei n, GLuint * f))                                          \
    X(void, DeleteFramebuffers, (GLsizei n, const GLuint* f))                                  \
    X(void, BindFramebuffer, (GLenum target, GLuint f))                                        \
    X(void, FramebufferTexture2D, (GLenum target, GLenum attachment, GLenum textarget,          \
                                   GLuint texture, GLint level))                               \
    X(GLenum, CheckFramebufferStatus, (GLenum target))                                         \
    X(void, DrawBuffers, (GLsizei n, const GLenum* bufs))                                      \
    X(void, PolygonOffset, (GLfloat factor, GLfloat units))                                    \
    X(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a))

// The table is plain pointers, so a call such as gl.BindTexture(...) costs one indirect call and
// no lookup. After a failed load() it may be half filled, with the entries before the missing one
// set and the missing one null, so it must not be used then. On some platforms the addresses
// depend on the context that was current during loading, so moving to a different kind of context
// calls for another load().
struct GlFunctions {
// APIENTRY is the calling convention of the GL library and belongs to the pointer type; on 32-bit
// Windows a pointer without it would disagree with the driver about who cleans up the stack.
// load() spells the same type in its cast, and that cast is unchecked, so the two spellings have
// to change together. Likewise the parameter types in a row must match the real GL signature,
// because nothing compares them when the address is stored.
#define MS_GL_MEMBER(ret, name, args) ret(APIENTRY* name) args = nullptr;
    // The members appear in list order, but nothing here relies on that order, so rows may be
    // grouped freely. The helper macro is undefined right after this use to keep it out of the
    // files that include this header, while MS_GL_FUNCTIONS has to stay defined for Gl.cpp to
    // expand it again.
    MS_GL_FUNCTIONS(MS_GL_MEMBER)
#undef MS_GL_MEMBER

    /// Loads every function from the current context; false (naming the first missing one in
    /// `missing`) when the driver lacks one.
    bool load(const char** missing);
};

/// The process's table; valid after a successful load() on a current context.
extern GlFunctions gl;

}  // namespace frontend
