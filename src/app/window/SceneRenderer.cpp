#include "app/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "app/window/AssetName.h"
#include "platform/core/Log.h"
#include "platform/files/PngDecoder.h"
#include "platform/render/ShapeMesh.h"

namespace frontend {

namespace {

const char* kVertex = R"(#version 330 core
in vec3 a_pos;
in vec3 a_normal;
in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_view_proj;
uniform mat3 u_normal_matrix;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    vec4 w = u_model * vec4(a_pos, 1.0);
    v_world = w.xyz;
    v_normal = u_normal_matrix * a_normal;
    v_uv = a_uv;
    gl_Position = u_view_proj * w;
})";

const char* kFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 u_color;
uniform sampler2D u_tex;
uniform vec2 u_uv_offset;
uniform vec2 u_uv_scale;
uniform vec3 u_light_dir;   // towards the light
uniform vec3 u_light_color;
uniform float u_ambient;
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform float u_fog_start;
uniform float u_fog_end;
uniform float u_grid;
out vec4 frag;
void main() {
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, u_light_dir), 0.0);
    vec4 t = texture(u_tex, v_uv * u_uv_scale + u_uv_offset);
    vec3 c = u_color.rgb * t.rgb * (u_ambient + diffuse * u_light_color);
    if (u_grid > 0.0) {
        vec2 cell = v_world.xz / 5.0;
        vec2 g = abs(fract(cell - 0.5) - 0.5) / max(fwidth(cell), vec2(1e-4));
        float line = 1.0 - min(min(g.x, g.y), 1.0);
        c *= 1.0 - 0.22 * line;
    }
    float d = distance(u_eye, v_world);
    float fog = clamp((d - u_fog_start) / max(u_fog_end - u_fog_start, 1e-3), 0.0, 1.0);
    frag = vec4(mix(c, u_fog_color, fog), u_color.a * t.a);
})";

platform::MeshData mesh_data(const DrawItem& item) {
    switch (item.mesh.shape) {
        case MeshShape::Box: return platform::box_mesh();
        case MeshShape::Sphere: return platform::sphere_mesh();
        case MeshShape::Cylinder: return platform::cylinder_mesh();
        case MeshShape::Capsule: return platform::capsule_mesh(item.mesh.capsule_height);
        case MeshShape::Plane: return platform::plane_mesh();
        case MeshShape::Custom: {
            int dropped = 0;
            platform::MeshData m = platform::custom_mesh(*item.vertices, *item.indices, &dropped);
            if (dropped > 0)
                platform::log_warning("window: mesh of '", item.object.path(), "': ", dropped,
                                      " triangle(s) with indices out of range were left out");
            return m;
        }
    }
    return {};
}

/// A stand-in for a texture that has no file: stripes in two colours taken from its name, so a
/// switch of texture or a scrolling offset still shows.
std::vector<uint8_t> pattern_for(const std::string& name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    const uint8_t a[3] = {static_cast<uint8_t>(150 + (h & 0x3f)), static_cast<uint8_t>(150 + ((h >> 6) & 0x3f)),
                          static_cast<uint8_t>(150 + ((h >> 12) & 0x3f))};
    const uint8_t b[3] = {static_cast<uint8_t>(a[0] / 2), static_cast<uint8_t>(a[1] / 2),
                          static_cast<uint8_t>(a[2] / 2)};
    std::vector<uint8_t> px(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool on = ((x + y) / 8) % 2 == 0;
            uint8_t* p = &px[(y * 32 + x) * 4];
            for (int k = 0; k < 3; ++k) p[k] = on ? a[k] : b[k];
            p[3] = 255;
        }
    return px;
}

}  // namespace

bool SceneRenderer::init(std::filesystem::path textures_dir, std::string& error) {
    textures_dir_ = std::move(textures_dir);
    program_ = make_program(kVertex, kFragment, {"a_pos", "a_normal", "a_uv"}, error);
    if (!program_) return false;
#define MS_UNIFORM(name) u_.name = gl.GetUniformLocation(program_, "u_" #name)
    MS_UNIFORM(model);
    MS_UNIFORM(view_proj);
    MS_UNIFORM(normal_matrix);
    MS_UNIFORM(color);
    MS_UNIFORM(tex);
    MS_UNIFORM(uv_offset);
    MS_UNIFORM(uv_scale);
    MS_UNIFORM(light_dir);
    MS_UNIFORM(light_color);
    MS_UNIFORM(ambient);
    MS_UNIFORM(eye);
    MS_UNIFORM(fog_color);
    MS_UNIFORM(fog_start);
    MS_UNIFORM(fog_end);
    MS_UNIFORM(grid);
#undef MS_UNIFORM
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = make_texture(white, 1, 1, true).id;
    if (!own_sprites_.init(error)) return false;
    return true;
}

void SceneRenderer::shutdown() {
    for (auto& [k, m] : meshes_) {
        gl.DeleteBuffers(1, &m.vbo);
        gl.DeleteBuffers(1, &m.ibo);
        gl.DeleteVertexArrays(1, &m.vao);
    }
    meshes_.clear();
    for (auto& [n, t] : textures_) free_texture(t);
    textures_.clear();
    if (white_) gl.DeleteTextures(1, &white_);
    if (program_) gl.DeleteProgram(program_);
    own_sprites_.shutdown();
    white_ = program_ = 0;
}

const SceneRenderer::GpuMesh& SceneRenderer::mesh_for(const DrawItem& item) {
    auto it = meshes_.find(item.mesh);
    if (it == meshes_.end()) {
        const platform::MeshData m = mesh_data(item);
        GpuMesh g;
        std::vector<float> interleaved;
        interleaved.reserve(m.positions.size() * 8);
        for (size_t i = 0; i < m.positions.size(); ++i) {
            const Vec3 &p = m.positions[i], &n = m.normals[i];
            const Vec2& uv = m.uvs[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        }
        gl.GenVertexArrays(1, &g.vao);
        gl.GenBuffers(1, &g.vbo);
        gl.GenBuffers(1, &g.ibo);
        gl.BindVertexArray(g.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                      interleaved.data(), GL_STATIC_DRAW);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                      m.indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        gl.BindVertexArray(0);
        g.count = static_cast<GLsizei>(m.indices.size());
        it = meshes_.emplace(item.mesh, g).first;
    }
    it->second.used = frame_;
    return it->second;
}

GLuint SceneRenderer::texture_for(const std::string& name) {
    if (name.empty()) return white_;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.id;
    GlTexture t;
    const std::filesystem::path file = textures_dir_ / (name + ".png");
    std::error_code ec;
    if (is_plain_asset_name(name) && std::filesystem::is_regular_file(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string err;
        if (auto img = platform::decode_png(bytes, err))
            t = make_texture(img->rgba.data(), img->width, img->height, true);
        else
            platform::log_warning("window: texture ", file.string(), ": ", err, "; a pattern is shown");
    } else if (ec && ec != std::errc::no_such_file_or_directory) {
        platform::log_warning("window: texture ", file.string(), ": ", ec.message(), "; a pattern is shown");
    }
    if (!t.id) {
        const std::vector<uint8_t> px = pattern_for(name);
        t = make_texture(px.data(), 32, 32, true);
    }
    textures_.emplace(name, t);
    return t.id;
}

void SceneRenderer::draw_items(const SceneFrame& frame, const ViewCamera& camera, float aspect, bool fog) {
    const glm::mat4 view_proj = camera.projection(aspect) * camera.view();
    gl.UseProgram(program_);
    gl.UniformMatrix4fv(u_.view_proj, 1, GL_FALSE, &view_proj[0][0]);
    const Vec3 to_light = -glm::normalize(frame.light.direction);
    gl.Uniform3f(u_.light_dir, to_light.x, to_light.y, to_light.z);
    gl.Uniform3f(u_.light_color, frame.light.color.x, frame.light.color.y, frame.light.color.z);
    gl.Uniform1f(u_.ambient, frame.light.ambient);
    gl.Uniform3f(u_.eye, camera.position.x, camera.position.y, camera.position.z);
    gl.Uniform3f(u_.fog_color, kSkyColor.x, kSkyColor.y, kSkyColor.z);
    const float far = camera.params.far_clip;
    gl.Uniform1f(u_.fog_start, fog ? far * 0.25f : 1e9f);
    gl.Uniform1f(u_.fog_end, fog ? far : 2e9f);
    gl.Uniform1i(u_.tex, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    // Opaque first, then see-through ones back to front.
    std::vector<const DrawItem*> order;
    order.reserve(frame.items.size());
    for (const DrawItem& i : frame.items) order.push_back(&i);
    std::stable_partition(order.begin(), order.end(), [](const DrawItem* i) { return i->color.w >= 0.999f; });
    const auto first_blend = std::find_if(order.begin(), order.end(), [](const DrawItem* i) { return i->color.w < 0.999f; });
    std::sort(first_blend, order.end(), [&](const DrawItem* a, const DrawItem* b) {
        return glm::distance(Vec3(a->model[3]), camera.position) > glm::distance(Vec3(b->model[3]), camera.position);
    });
    bool blending = false;
    for (const DrawItem* item : order) {
        if (item->color.w <= 0.0f) continue;
        if (!blending && item->color.w < 0.999f) {
            blending = true;
            gl.Enable(GL_BLEND);
            gl.DepthMask(GL_FALSE);
        }
        const GpuMesh& m = mesh_for(*item);
        const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(item->model)));
        gl.UniformMatrix4fv(u_.model, 1, GL_FALSE, &item->model[0][0]);
        gl.UniformMatrix3fv(u_.normal_matrix, 1, GL_FALSE, &normal_matrix[0][0]);
        gl.Uniform4f(u_.color, item->color.x, item->color.y, item->color.z, item->color.w);
        gl.Uniform2f(u_.uv_offset, item->uv_offset.x, item->uv_offset.y);
        gl.Uniform2f(u_.uv_scale, item->uv_scale.x, item->uv_scale.y);
        gl.Uniform1f(u_.grid, item->grid ? 1.0f : 0.0f);
        gl.BindTexture(GL_TEXTURE_2D, texture_for(item->texture));
        gl.BindVertexArray(m.vao);
        gl.DrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    }
    gl.BindVertexArray(0);
    if (blending) {
        gl.DepthMask(GL_TRUE);
        gl.Disable(GL_BLEND);
    }
}

void SceneRenderer::draw_billboards(const SceneFrame& frame, float aspect) {
    if (frame.billboards.empty()) return;
    const ViewCamera& cam = frame.camera;
    const glm::mat4 view_proj = cam.projection(aspect) * cam.view();
    const Vec3 right = cam.rotation * Vec3(1, 0, 0), up = cam.rotation * Vec3(0, 1, 0);
    gl.Enable(GL_BLEND);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    own_sprites_.begin(view_proj);
    for (const Billboard& b : frame.billboards) {
        const Vec3 r = right * (b.size * 0.5f), u = up * (b.size * 0.5f);
        own_sprites_.quad(own_sprites_.disc(), b.position - r - u, b.position + r - u, b.position + r + u,
                          b.position - r + u, b.color);
    }
    own_sprites_.flush();
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.Enable(GL_CULL_FACE);
}

void SceneRenderer::draw(const SceneFrame& frame, int width, int height) {
    ++frame_;
    gl.Viewport(0, 0, width, height);
    gl.Disable(GL_SCISSOR_TEST);
    gl.ClearColor(kSkyColor.x, kSkyColor.y, kSkyColor.z, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LESS);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    // Our meshes wind outwards in the engine's axes; the view mirrors z, so fronts turn clockwise.
    gl.FrontFace(GL_CW);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    draw_items(frame, frame.camera, aspect, true);
    draw_billboards(frame, aspect);
    gl.Disable(GL_DEPTH_TEST);
}

void SceneRenderer::draw_minimap(const SceneFrame& frame, const platform::Rect& inset, int width,
                                 int height, SpriteBatch& sprites) {
    const MiniMapView& m = frame.minimap;
    if (!m.shown || inset.width < 4.0f || inset.height < 4.0f) return;
    const GLint x = static_cast<GLint>(inset.x), w = static_cast<GLint>(inset.width);
    const GLint h = static_cast<GLint>(inset.height);
    const GLint y = static_cast<GLint>(static_cast<float>(height) - inset.y - inset.height);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(x, y, w, h);
    gl.Viewport(x, y, w, h);
    gl.ClearColor(0.16f, 0.20f, 0.17f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_DEPTH_TEST);
    gl.Enable(GL_CULL_FACE);
    gl.FrontFace(GL_CW);
    draw_items(frame, m.camera, inset.width / inset.height, false);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, width, height);
    // Dots and a frame in screen pixels; north (+Z) is up, east (+X) right.
    gl.Enable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    sprites.begin(glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f));
    const float dot = std::max(6.0f, inset.width / 28.0f);
    for (const MapDot& d : m.dots) {
        const float u = 0.5f + (d.position.x - m.centre.x) / (2.0f * m.half_size);
        const float v = 0.5f - (d.position.z - m.centre.z) / (2.0f * m.half_size);
        if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f) continue;
        const float px = inset.x + u * inset.width, py = inset.y + v * inset.height;
        sprites.rect(sprites.disc(), px - dot * 0.65f, py - dot * 0.65f, dot * 1.3f, dot * 1.3f, Vec4(0, 0, 0, 0.8f));
        sprites.rect(sprites.disc(), px - dot * 0.5f, py - dot * 0.5f, dot, dot, d.color);
    }
    const Vec4 edge(1.0f, 1.0f, 1.0f, 0.8f);
    const float t = 2.0f;
    sprites.rect(sprites.white(), inset.x, inset.y, inset.width, t, edge);
    sprites.rect(sprites.white(), inset.x, inset.y + inset.height - t, inset.width, t, edge);
    sprites.rect(sprites.white(), inset.x, inset.y, t, inset.height, edge);
    sprites.rect(sprites.white(), inset.x + inset.width - t, inset.y, t, inset.height, edge);
    sprites.flush();
    gl.Disable(GL_BLEND);
}

void SceneRenderer::end_frame() {
    // Custom meshes come and go with their objects; unit shapes stay.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->first.shape == MeshShape::Custom && frame_ - it->second.used > 300) {
            gl.DeleteBuffers(1, &it->second.vbo);
            gl.DeleteBuffers(1, &it->second.ibo);
            gl.DeleteVertexArrays(1, &it->second.vao);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace frontend
