#pragma once
// Textured, coloured quads in batches: the 2D layer (pixel coordinates) and the particle
// billboards (world coordinates) both draw through it. A texture change flushes the batch.
#include <string>
#include <vector>

#include "app/window/Gl.h"
#include "platform/core/Math.h"

namespace frontend {

class SpriteBatch {
public:
    bool init(std::string& error);
    void shutdown();

    /// Starts a batch under a matrix (for pixels: ortho over the screen, y down).
    void begin(const glm::mat4& matrix);
    /// A quad with corners a (uv 0,0), b (1,0), c (1,1), d (0,1), tinted by colour.
    void quad(GLuint texture, const platform::Vec3& a, const platform::Vec3& b,
              const platform::Vec3& c, const platform::Vec3& d, const platform::Vec4& color,
              platform::Vec4 uv = {0.0f, 0.0f, 1.0f, 1.0f});
    /// An axis-aligned rectangle in the batch's 2D coordinates.
    void rect(GLuint texture, float x, float y, float w, float h, const platform::Vec4& color,
              platform::Vec4 uv = {0.0f, 0.0f, 1.0f, 1.0f});
    void flush();

    /// A 1 x 1 white texture (plain colour) and a soft disc (round controls, particles).
    GLuint white() const { return white_; }
    GLuint disc() const { return disc_; }

private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0, disc_ = 0;
    GLint u_matrix_ = -1, u_tex_ = -1;
    GLuint texture_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace frontend
