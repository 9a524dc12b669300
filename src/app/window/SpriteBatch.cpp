/*
 * Gathers coloured, textured triangles on the CPU and sends them to OpenGL with one draw call per
 * run of equal textures. After a successful init, begin selects the program and matrix, quad and
 * rect append vertices, and flush uploads and draws them. The caller ends a batch with flush,
 * because begin discards whatever is still pending and the last run is not drawn on its own.
 */
#include "app/window/SpriteBatch.h"

#include <cmath>
#include <cstdint>

#include "app/window/GlUtil.h"

namespace frontend {

namespace {

const char* kVertex = R"(in vec3 a_pos;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_matrix * vec4(a_pos, 1.0);
})";

const char* kFragment = R"(in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 frag;
void main() { frag = texture(u_tex, v_uv) * v_color; })";

}  // namespace

bool SpriteBatch::init(std::string& error) {
    program_ = make_program(kVertex, kFragment, {"a_pos", "a_uv", "a_color"}, error);
    if (!program_) return false;
    u_matrix_ = gl.GetUniformLocation(program_, "u_matrix");
    u_tex_ = gl.GetUniformLocation(program_, "u_tex");
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &vbo_);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl.EnableVertexAttribArray(1);
    // A Vertex is nine floats: position at 0, uv after 3, colour after 5. A change to that struct
    // has to be repeated in these counts and offsets.
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    gl.BindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = make_texture(white, 1, 1, false).id;
    constexpr int N = 64;
    std::vector<uint8_t> disc(N * N * 4, 255);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Samples at texel centres mapped to -1..1, so x = 0 gives 0.5 / 64 * 2 - 1 = -0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / N * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / N * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Anti-aliased edge over about one texel.
            const float a = std::fmin(1.0f, std::fmax(0.0f, (1.0f - d) * N * 0.5f));
            // Only alpha is written; red, green and blue stay 255, so the vertex colour alone
            // decides the tint.
            disc[(y * N + x) * 4 + 3] = static_cast<uint8_t>(a * 255.0f);
        }
    disc_ = make_texture(disc.data(), N, N, false).id;
    return true;
}

void SpriteBatch::shutdown() {
    if (program_) gl.DeleteProgram(program_);
    if (vbo_) gl.DeleteBuffers(1, &vbo_);
    if (vao_) gl.DeleteVertexArrays(1, &vao_);
    if (white_) gl.DeleteTextures(1, &white_);
    if (disc_) gl.DeleteTextures(1, &disc_);
    // Zeroed names turn a second shutdown into a no-op.
    program_ = vao_ = vbo_ = white_ = disc_ = 0;
}

void SpriteBatch::begin(const glm::mat4& matrix) {
    vertices_.clear();
    texture_ = 0;
    gl.UseProgram(program_);
    gl.UniformMatrix4fv(u_matrix_, 1, GL_FALSE, &matrix[0][0]);
    gl.Uniform1i(u_tex_, 0);
}

void SpriteBatch::quad(GLuint texture, const platform::Vec3& a, const platform::Vec3& b,
                       const platform::Vec3& c, const platform::Vec3& d, const platform::Vec4& col,
                       platform::Vec4 uv) {
    // The first textured quad after begin also lands here, and flush then returns at once on the
    // empty list.
    if (texture != texture_) {
        flush();
        texture_ = texture;
    }
    auto v = [&](const platform::Vec3& p, float u, float w) {
        vertices_.push_back({p.x, p.y, p.z, u, w, col.x, col.y, col.z, col.w});
    };
    // Two triangles, a-b-c and a-c-d, share the diagonal a-c.
    v(a, uv.x, uv.y), v(b, uv.z, uv.y), v(c, uv.z, uv.w);
    v(a, uv.x, uv.y), v(c, uv.z, uv.w), v(d, uv.x, uv.w);
}

void SpriteBatch::rect(GLuint texture, float x, float y, float w, float h, const platform::Vec4& color,
                       platform::Vec4 uv) {
    quad(texture, {x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}, color, uv);
}

void SpriteBatch::flush() {
    if (vertices_.empty()) return;
    gl.ActiveTexture(GL_TEXTURE0);
    // Texture 0 stands for plain colour and is drawn with the white texel.
    gl.BindTexture(GL_TEXTURE_2D, texture_ ? texture_ : white_);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The store is respecified on each flush, so a batch of any length fits without a size limit
    // kept here.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                  vertices_.data(), GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    gl.BindVertexArray(0);
    vertices_.clear();
}

}  // namespace frontend
