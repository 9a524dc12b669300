/*
 * Draws a frame's 3D scene through OpenGL: a depth map from the sun, the lit items, the sky,
 * glowing billboards and a red hit overlay, plus a minimap inset from the same item list. Meshes
 * and textures are uploaded on first use and cached, and the mesh cache also keeps CPU copies so
 * that opaque items can be merged into one stream per pass. The shadow pass must run before the
 * lit pass, which reads its matrix and depth texture. Passes hand GL state to one another, so each
 * puts back what the next relies on. init() has to succeed first, and end_frame() drops custom
 * meshes that have gone unused.
 */
#include "app/window/SceneRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "app/window/AssetName.h"
#include "platform/core/Log.h"
#include "platform/files/PngDecoder.h"
#include "platform/render/ShapeMesh.h"

namespace frontend {

namespace {

// Shaders keep to what GLSL 3.30 core and GLSL ES 3.00 share; glsl_header() adds the #version.
// Colour and glow come per vertex (merged batches carry each item's own) times the uniforms
// (one item drawn alone: white and black vertex constants).
const char* kVertex = R"(in vec3 a_pos;
in vec3 a_normal;
in vec2 a_uv;
in vec4 a_color;
in vec3 a_emissive;
uniform vec4 u_color;
uniform vec3 u_emissive;
uniform mat4 u_model;
uniform mat4 u_view_proj;
uniform mat3 u_normal_matrix;
uniform mat4 u_light_view_proj;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_light;
out vec4 v_color;
out vec3 v_emissive;
void main() {
    v_color = u_color * a_color;
    v_emissive = u_emissive + a_emissive;
    vec4 w = u_model * vec4(a_pos, 1.0);
    v_world = w.xyz;
    v_normal = u_normal_matrix * a_normal;
    v_uv = a_uv;
    v_light = u_light_view_proj * w;
    gl_Position = u_view_proj * w;
})";

// Light is ambient plus sun plus the item's own glow, then rim, grid and fog. Surfaces turned from
// the sun skip the shadow lookup, and points outside the shadow box count as lit, so the map's
// edge casts no dark border. Grid lines lie at multiples of 5 world units; dividing by fwidth
// turns the distance to a line into pixels, which keeps lines about equally thin near and far. Fog
// changes the colour but not the alpha.
const char* kLitFragment = R"(in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_light;
in vec4 v_color;
in vec3 v_emissive;
uniform sampler2D u_tex;
uniform sampler2DShadow u_shadow;
uniform float u_shadow_on;
uniform float u_shadow_texel;
uniform vec2 u_uv_offset;
uniform vec2 u_uv_scale;
uniform float u_world_uv;   // > 0: the texture is laid in world units (ground)
uniform vec3 u_light_dir;   // towards the light
uniform vec3 u_light_color;
uniform float u_ambient;
uniform vec3 u_sky_color;
uniform vec3 u_ground_color;
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform float u_fog_start;
uniform float u_fog_end;
uniform float u_grid;
out vec4 frag;

float lit_by_sun(vec3 n) {
    if (u_shadow_on < 0.5) return 1.0;
    vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // A filtered tap compares the 2 x 2 texels around the point and blends the results; four of
    // them half a texel apart weigh 3 x 3 texels as a tent, so close to the camera, where a
    // texel spans several pixels, the shadow's edge shades off instead of stepping from texel to
    // texel.
    float bias = 0.0006 + 0.0015 * (1.0 - abs(dot(n, u_light_dir)));
    float z = p.z - bias;
    float o = 0.5 * u_shadow_texel;
    return 0.25 * (texture(u_shadow, vec3(p.xy + vec2(-o, -o), z)) +
                   texture(u_shadow, vec3(p.xy + vec2(o, -o), z)) +
                   texture(u_shadow, vec3(p.xy + vec2(-o, o), z)) +
                   texture(u_shadow, vec3(p.xy + vec2(o, o), z)));
}

void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec2 uv = u_world_uv > 0.0 ? v_world.xz * u_world_uv : v_uv;
    vec4 t = texture(u_tex, uv * u_uv_scale + u_uv_offset);
    vec3 albedo = v_color.rgb * t.rgb;
    float facing = dot(n, u_light_dir);
    float sun = facing > 0.0 ? facing * lit_by_sun(n) : 0.0;
    // Sky light from above, a warm bounce from the ground below.
    vec3 ambient = u_ambient * mix(u_ground_color, u_sky_color, n.y * 0.5 + 0.5);
    vec3 c = albedo * (ambient + sun * u_light_color) + v_emissive;
    // A soft rim so silhouettes read against the fog.
    vec3 v = normalize(u_eye - v_world);
    float rim = 1.0 - max(dot(n, v), 0.0);
    c += albedo * 0.12 * (rim * rim * rim);
    if (u_grid > 0.0) {
        vec2 cell = v_world.xz / 5.0;
        vec2 g = abs(fract(cell - 0.5) - 0.5) / max(fwidth(cell), vec2(1e-4));
        float line = 1.0 - min(min(g.x, g.y), 1.0);
        c *= 1.0 - 0.22 * line;
    }
    float d = distance(u_eye, v_world);
    float fog = clamp((d - u_fog_start) / max(u_fog_end - u_fog_start, 1e-3), 0.0, 1.0);
    fog = fog * fog * (3.0 - 2.0 * fog);
    frag = vec4(mix(c, u_fog_color, fog), v_color.a * t.a);
})";

// The minimap: flat map colours, lighter with height, so streets and buildings read from above.
const char* kMapFragment = R"(in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_light;
in vec4 v_color;
in vec3 v_emissive;
uniform sampler2D u_tex;
uniform vec2 u_uv_offset;
uniform vec2 u_uv_scale;
uniform vec3 u_eye;
uniform float u_grid;
out vec4 frag;
void main() {
    vec3 n = normalize(v_normal);
    vec4 t = texture(u_tex, v_uv * u_uv_scale + u_uv_offset);
    vec3 c = v_color.rgb * mix(vec3(1.0), t.rgb, 0.35);
    float lift = clamp(v_world.y / 30.0, 0.0, 1.0);
    c = mix(c * 0.8, c * 1.15 + 0.08, lift) * (0.8 + 0.2 * abs(n.y)) + v_emissive * 0.5;
    if (u_grid > 0.0) {
        vec2 cell = v_world.xz / 20.0;
        vec2 g = abs(fract(cell - 0.5) - 0.5) / max(fwidth(cell), vec2(1e-4));
        c *= 1.0 - 0.25 * (1.0 - min(min(g.x, g.y), 1.0));
    }
    frag = vec4(c, v_color.a * t.a);
})";

// Must place a vertex as kVertex does, model first and then view-projection, or the depths would
// not match the points looked up in the lit pass.
const char* kDepthVertex = R"(in vec3 a_pos;
uniform mat4 u_model;
uniform mat4 u_view_proj;
void main() { gl_Position = u_view_proj * (u_model * vec4(a_pos, 1.0)); })";

// The shadow framebuffer has its draw buffer set to GL_NONE, so this colour goes nowhere and the
// depth is what remains.
const char* kDepthFragment = R"(out vec4 frag;
void main() { frag = vec4(1.0); })";

// The view ray is worked out at the corners and interpolated: it is linear across the screen
// once taken as a point on the far plane minus one on the near plane of the eye-centred view.
const char* kSkyVertex = R"(uniform mat4 u_inv_view_proj;
out vec3 v_ray;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 a = u_inv_view_proj * vec4(p, -1.0, 1.0);
    vec4 b = u_inv_view_proj * vec4(p, 1.0, 1.0);
    v_ray = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);  // the far plane: only where nothing was drawn
})";

// Below the horizon the colour reaches u_ground at d.y = -1/6, where -d.y * 6 is 1. The cut at s =
// 0.99 leaves no visible step: 0.99^900 is about 0.0001, so the disc's term has already faded out
// there.
const char* kSkyFragment = R"(in vec3 v_ray;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
out vec4 frag;
void main() {
    vec3 d = normalize(v_ray);
    vec3 c = d.y > 0.0 ? mix(u_horizon, u_zenith, pow(d.y, 0.6)) : mix(u_horizon, u_ground, clamp(-d.y * 6.0, 0.0, 1.0));
    float s = max(dot(d, u_sun_dir), 0.0);
    // s^16 by squaring; the disc (s^900) only near the sun, where it is not 0.
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
    float glow = s8 * s8 * 0.22;
    if (s > 0.99) glow += pow(s, 900.0) * 3.0;
    c += u_sun_color * glow;
    frag = vec4(c, 1.0);
})";

constexpr Vec3 kZenith{0.25f, 0.47f, 0.82f};
// 3 + 3 + 2 + 4 + 3 floats. The row written in append() and the sizes in upload() must keep this
// order and total.
constexpr size_t kStreamFloats = 15;  // position, normal, uv, colour, glow
constexpr Vec3 kGroundBounce{0.52f, 0.46f, 0.38f};

// Builds the CPU mesh for an item; mesh_for() calls it on a cache miss, so the warning below comes
// once per upload and not once per frame. A model item without a mesh gives an empty one, which
// draws nothing. A custom item must carry both its vertices and its indices, because they are
// dereferenced unchecked.
platform::MeshData mesh_data(const DrawItem& item) {
    switch (item.mesh.shape) {
        case MeshShape::Box: return platform::box_mesh();
        case MeshShape::Sphere: return platform::sphere_mesh();
        case MeshShape::Cylinder: return platform::cylinder_mesh();
        case MeshShape::Capsule: return platform::capsule_mesh(item.mesh.capsule_height);
        case MeshShape::Plane: return platform::plane_mesh();
        case MeshShape::Model: return item.model_mesh ? *item.model_mesh : platform::MeshData{};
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
    // FNV-1a over the bytes of the name, so the same name gives the same colours on every run. The
    // cast to uint8_t keeps a negative char from being sign-extended into the upper bits of the
    // hash.
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    // Three separate 6-bit slices of the hash give channels from 150 to 213; the second colour is
    // half of that, 75 to 106, so the stripes contrast for any name.
    const uint8_t a[3] = {static_cast<uint8_t>(150 + (h & 0x3f)), static_cast<uint8_t>(150 + ((h >> 6) & 0x3f)),
                          static_cast<uint8_t>(150 + ((h >> 12) & 0x3f))};
    const uint8_t b[3] = {static_cast<uint8_t>(a[0] / 2), static_cast<uint8_t>(a[1] / 2),
                          static_cast<uint8_t>(a[2] / 2)};
    std::vector<uint8_t> px(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Diagonal stripes 8 pixels wide: x + y of 0 to 7 takes the first colour, 8 to 15 the
            // second. The period of 16 divides the 32 pixel size, so the stripes meet at the edges
            // when the picture is tiled.
            const bool on = ((x + y) / 8) % 2 == 0;
            uint8_t* p = &px[(y * 32 + x) * 4];
            for (int k = 0; k < 3; ++k) p[k] = on ? a[k] : b[k];
            p[3] = 255;
        }
    return px;
}

// Returns nullopt for a file that is absent, unreadable or undecodable, and the caller falls back
// to something else. A missing file is normal and stays silent; other file system errors and
// decoding errors are logged.
std::optional<platform::DecodedImage> read_png_file(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (ec && ec != std::errc::no_such_file_or_directory)
            platform::log_warning("window: texture ", file.string(), ": ", ec.message(), "; a pattern is shown");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string err;
    auto img = platform::decode_png(bytes, err);
    if (!img) platform::log_warning("window: texture ", file.string(), ": ", err, "; a pattern is shown");
    return img;
}

/// The six planes of a view-projection (x, y, z, w: inside when dot >= 0).
struct Frustum {
    // Left, right, bottom, top, near, far, with normals pointing inwards.
    Vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns, so the transpose makes t[i] the matrix's row i. A point is inside
        // the left plane when clip x >= -w, that is when row 3 plus row 0 dotted with it is not
        // negative; the other five follow the same way.
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // Scaling the normal to unit length turns the dot product into a distance in world units,
        // which sees() compares with a radius. The lower limit avoids dividing by zero.
        for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
    }
    // Rejects a sphere when it lies wholly behind one plane: at distance -3 a radius of 2 is
    // rejected and a radius of 4 is kept. A sphere near a corner can pass although it is outside,
    // which costs a draw but loses nothing visible.
    bool sees(const Vec3& c, float r) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

/// True for what lies flat on the ground (the ground itself, roads, markings): its shadow
/// would fall under itself, yet it would cover the whole shadow map.
bool lies_on_ground(const glm::mat4& m, const Vec3& centre, const Vec3& half) {
    const float y = (m * Vec4(centre, 1.0f)).y;
    // The world half height of the turned and scaled box: each local half size times the y part of
    // its axis. A slab with extent 0.05 centred at y = 0.05 tops out at 0.1 and counts as flat; a
    // crate with extent 0.5 does not. The test has no lower limit, so thin items below y = 0 count
    // too.
    const float extent = std::abs(m[0][1]) * half.x + std::abs(m[1][1]) * half.y + std::abs(m[2][1]) * half.z;
    return extent < 0.1f && y + extent < 0.2f;
}

/// The mesh's bounding sphere placed by the item's matrix.
void world_sphere(const glm::mat4& m, const Vec3& centre, float radius, Vec3& c, float& r) {
    c = Vec3(m * Vec4(centre, 1.0f));
    // The largest axis scale is used so the sphere still covers a mesh stretched unevenly: scales
    // of 1, 2 and 1 double the radius.
    const float s = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    r = radius * s;
}

}  // namespace

bool SceneRenderer::init_program(Program& p, const char* fragment, std::string& error) {
    // The order of the names corresponds to attribute indices 0 to 4, which mesh_for(), upload()
    // and the constant attributes in draw_items() use as plain numbers.
    p.id = make_program(kVertex, fragment, {"a_pos", "a_normal", "a_uv", "a_color", "a_emissive"}, error);
    if (!p.id) return false;
// Ties each field to the uniform of the same name with a u_ prefix, so a field and its shader
// uniform must be renamed together. The map shader lacks several of these; their location is then
// -1, and GL ignores writes to it, which lets draw_items() set the same list for both programs.
#define MS_UNIFORM(name) p.name = gl.GetUniformLocation(p.id, "u_" #name)
    MS_UNIFORM(model);
    MS_UNIFORM(view_proj);
    MS_UNIFORM(normal_matrix);
    MS_UNIFORM(light_view_proj);
    MS_UNIFORM(color);
    MS_UNIFORM(emissive);
    MS_UNIFORM(tex);
    MS_UNIFORM(uv_offset);
    MS_UNIFORM(uv_scale);
    MS_UNIFORM(world_uv);
    MS_UNIFORM(light_dir);
    MS_UNIFORM(light_color);
    MS_UNIFORM(ambient);
    MS_UNIFORM(sky_color);
    MS_UNIFORM(ground_color);
    MS_UNIFORM(eye);
    MS_UNIFORM(fog_color);
    MS_UNIFORM(fog_start);
    MS_UNIFORM(fog_end);
    MS_UNIFORM(grid);
    MS_UNIFORM(shadow);
    MS_UNIFORM(shadow_on);
    MS_UNIFORM(shadow_texel);
#undef MS_UNIFORM
    return true;
}

// Needs a current GL context. A shader or sprite batch that cannot be built fails the whole call
// with the reason in `error`, while an incomplete shadow framebuffer just turns shadows off.
bool SceneRenderer::init(std::filesystem::path textures_dir, std::string& error) {
    textures_dir_ = std::move(textures_dir);
    if (!init_program(lit_, kLitFragment, error) || !init_program(map_, kMapFragment, error)) return false;
    depth_program_ = make_program(kDepthVertex, kDepthFragment, {"a_pos"}, error);
    if (!depth_program_) return false;
    depth_model_ = gl.GetUniformLocation(depth_program_, "u_model");
    depth_view_proj_ = gl.GetUniformLocation(depth_program_, "u_view_proj");
    sky_program_ = make_program(kSkyVertex, kSkyFragment, {}, error);
    if (!sky_program_) return false;
    sky_inv_ = gl.GetUniformLocation(sky_program_, "u_inv_view_proj");
    sky_zenith_ = gl.GetUniformLocation(sky_program_, "u_zenith");
    sky_horizon_ = gl.GetUniformLocation(sky_program_, "u_horizon");
    sky_ground_ = gl.GetUniformLocation(sky_program_, "u_ground");
    sky_sun_dir_ = gl.GetUniformLocation(sky_program_, "u_sun_dir");
    sky_sun_color_ = gl.GetUniformLocation(sky_program_, "u_sun_color");
    // Holds no attributes: the sky's corners come from gl_VertexID, but a core profile still wants
    // a vertex array bound for a draw.
    gl.GenVertexArrays(1, &sky_vao_);

    // The sun's depth map: depth only, compared in the shader's lookups.
    gl.GenTextures(1, &shadow_tex_);
    gl.BindTexture(GL_TEXTURE_2D, shadow_tex_);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow_size_, shadow_size_, 0, GL_DEPTH_COMPONENT,
                  GL_UNSIGNED_INT, nullptr);
    // Linear filtering together with the compare mode is what makes one lookup blend four
    // comparisons; the soft edge in lit_by_sun() builds on it.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Needed by sampler2DShadow: a lookup returns how far the reference depth passes the test, 1
    // for lit, and not the stored depth.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.GenFramebuffers(1, &shadow_fbo_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex_, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; desktop GL
    // may otherwise report the framebuffer as incomplete.
    const GLenum none = GL_NONE;
    gl.DrawBuffers(1, &none);
    gl.ReadBuffer(GL_NONE);
    shadow_ready_ = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    if (!shadow_ready_) platform::log_warning("window: no depth framebuffer for shadows; drawn without them");

    // Items without a texture sample this one white pixel, so the shader multiplies by 1 and needs
    // no untextured variant.
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = make_texture(white, 1, 1, true).id;
    if (!own_sprites_.init(error)) return false;
    return true;
}

// Deletes the GL objects, so the context must still be current. Ids are set back to 0 and the
// caches emptied, so nothing here keeps a name that GL may hand out again.
void SceneRenderer::shutdown() {
    for (auto& [k, m] : meshes_) {
        gl.DeleteBuffers(1, &m.vbo);
        gl.DeleteBuffers(1, &m.ibo);
        gl.DeleteVertexArrays(1, &m.vao);
    }
    meshes_.clear();
    for (Stream& s : streams_) {
        if (s.vao) {
            gl.DeleteBuffers(1, &s.vbo);
            gl.DeleteBuffers(1, &s.ibo);
            gl.DeleteVertexArrays(1, &s.vao);
        }
        // A zero vao makes upload() build the buffers anew.
        s = Stream{};
    }
    for (auto& [n, t] : textures_) free_texture(t);
    textures_.clear();
    for (auto& [n, t] : model_textures_) free_texture(t);
    model_textures_.clear();
    free_texture(ground_);
    if (white_) gl.DeleteTextures(1, &white_);
    for (Program* p : {&lit_, &map_})
        if (p->id) gl.DeleteProgram(p->id), p->id = 0;
    if (depth_program_) gl.DeleteProgram(depth_program_);
    if (sky_program_) gl.DeleteProgram(sky_program_);
    if (sky_vao_) gl.DeleteVertexArrays(1, &sky_vao_);
    if (shadow_fbo_) gl.DeleteFramebuffers(1, &shadow_fbo_);
    if (shadow_tex_) gl.DeleteTextures(1, &shadow_tex_);
    own_sprites_.shutdown();
    white_ = depth_program_ = sky_program_ = sky_vao_ = shadow_fbo_ = shadow_tex_ = 0;
}

// Returns the GPU mesh for the item's key, building and uploading it on first use. It also
// supplies the bounds for culling, so it runs for items that end up off screen as well, and that
// counts as use for end_frame().
const SceneRenderer::GpuMesh& SceneRenderer::mesh_for(const DrawItem& item) {
    auto it = meshes_.find(item.mesh);
    if (it == meshes_.end()) {
        const platform::MeshData m = mesh_data(item);
        GpuMesh g;
        std::vector<float> interleaved;
        interleaved.reserve(m.positions.size() * 8);
        Vec3 lo(0.0f), hi(0.0f);
        // Starting from the first vertex keeps the box from stretching to the origin; an empty
        // mesh keeps a zero box.
        if (!m.positions.empty()) lo = hi = m.positions.front();
        for (size_t i = 0; i < m.positions.size(); ++i) {
            const Vec3 &p = m.positions[i], &n = m.normals[i];
            const Vec2& uv = m.uvs[i];
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        }
        g.centre = (lo + hi) * 0.5f;
        g.half = (hi - lo) * 0.5f;
        // Half the box's diagonal, so the sphere around the centre holds the whole box: a cube of
        // side 1 gives 0.866 plus the small margin. The margin keeps flat or empty meshes from
        // having a radius of 0.
        g.radius = glm::length(hi - lo) * 0.5f + 1e-3f;
        gl.GenVertexArrays(1, &g.vao);
        gl.GenBuffers(1, &g.vbo);
        gl.GenBuffers(1, &g.ibo);
        gl.BindVertexArray(g.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                      interleaved.data(), GL_STATIC_DRAW);
        // The index buffer's binding is stored in the vertex array, so it has to be bound while
        // g.vao is, and draws later need just the vertex array.
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                      m.indices.data(), GL_STATIC_DRAW);
        // Position, normal and uv. Attributes 3 and 4 stay disabled here, so a mesh drawn alone
        // reads the constant colour and glow set in draw_items().
        const GLsizei stride = 8 * sizeof(float);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        gl.BindVertexArray(0);
        g.count = static_cast<GLsizei>(m.indices.size());
        // These copies stay in memory because append() transforms them on the CPU whenever items
        // are merged.
        g.vertices = std::move(interleaved);
        g.indices = m.indices;
        it = meshes_.emplace(item.mesh, std::move(g)).first;
    }
    // Stamped on hits and on fresh uploads alike; end_frame() measures a mesh's age from this.
    it->second.used = frame_;
    return it->second;
}

// Resolves a texture name to a GL id: the white pixel for an empty name, then the cache, then
// <name>.png, then a striped pattern.
GLuint SceneRenderer::texture_for(const std::string& name) {
    if (name.empty()) return white_;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.id;
    GlTexture t;
    // A name that fails this check does not reach the file system and gets the pattern.
    if (is_plain_asset_name(name))
        if (auto img = read_png_file(textures_dir_ / (name + ".png")))
            t = make_texture(img->rgba.data(), img->width, img->height, true);
    if (!t.id) {
        const std::vector<uint8_t> px = pattern_for(name);
        t = make_texture(px.data(), 32, 32, true);
    }
    // Patterns are cached as well, so a missing or damaged file is read and logged once, not in
    // every frame. A file added later is not noticed while the entry exists.
    textures_.emplace(name, t);
    return t.id;
}

// Keyed by the picture's address, so the ModelImage must stay alive and in place for as long as
// its entry does; another image at the same address would get the old texture.
GLuint SceneRenderer::texture_for(const ModelImage& image) {
    if (auto it = model_textures_.find(&image); it != model_textures_.end()) return it->second.id;
    GlTexture t = make_texture(image.rgba.data(), image.width, image.height, true);
    model_textures_.emplace(&image, t);
    return t.id;
}

GLuint SceneRenderer::ground_texture() {
    // Set before the attempt, so a missing ground.png is not looked for again in each pass. The id
    // then stays 0, which draw_items() takes as the sign to draw the grid.
    if (!ground_tried_) {
        ground_tried_ = true;
        if (auto img = read_png_file(textures_dir_ / "ground.png"))
            ground_ = make_texture(img->rgba.data(), img->width, img->height, true);
    }
    return ground_.id;
}

// Copies a mesh into the stream with the item's matrix, uv transform, colour and glow already
// applied, so items with different values can share one draw call. The caller draws the result
// with identity uniforms.
void SceneRenderer::append(Stream& s, const DrawItem& item, const GpuMesh& m) {
    const glm::mat4& model = item.model;
    // The inverse transpose keeps normals perpendicular to surfaces that are scaled unevenly.
    // Their length may change; the fragment shaders normalise. The 3 x 3 part must be invertible.
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(model)));
    // Taken before the resize, as the number of vertices already in the stream. With 360 floats
    // present, base is 24, and the mesh's index 3 becomes 27.
    const uint32_t base = static_cast<uint32_t>(s.vertices.size() / kStreamFloats);
    const size_t n = m.vertices.size() / 8;
    s.vertices.resize(s.vertices.size() + n * kStreamFloats);
    // Fetched after the resize, which may have moved the storage.
    float* out = s.vertices.data() + static_cast<size_t>(base) * kStreamFloats;
    for (size_t i = 0; i < n; ++i, out += kStreamFloats) {
        const float* v = &m.vertices[i * 8];
        const Vec3 p = Vec3(model * Vec4(v[0], v[1], v[2], 1.0f));
        const Vec3 nn = normal_matrix * Vec3(v[3], v[4], v[5]);
        const Vec2 uv = Vec2(v[6], v[7]) * item.uv_scale + item.uv_offset;
        const float row[kStreamFloats] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y,
                                          item.color.x, item.color.y, item.color.z, item.color.w,
                                          item.emissive.x, item.emissive.y, item.emissive.z};
        std::copy(std::begin(row), std::end(row), out);
    }
    s.indices.reserve(s.indices.size() + m.indices.size());
    for (uint32_t i : m.indices) s.indices.push_back(base + i);
}

// Sends the stream's vertices and indices to the GPU, creating the buffers on first use. It leaves
// the stream's vertex array bound, and the callers draw straight after it without binding again.
void SceneRenderer::upload(Stream& s) {
    if (!s.vao) {
        gl.GenVertexArrays(1, &s.vao);
        gl.GenBuffers(1, &s.vbo);
        gl.GenBuffers(1, &s.ibo);
        gl.BindVertexArray(s.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, s.vbo);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
        const GLsizei stride = kStreamFloats * sizeof(float);
        const GLint sizes[5] = {3, 3, 2, 4, 3};
        // The running offsets come to 0, 3, 6, 8 and 12 floats, for attributes 0 to 4.
        size_t offset = 0;
        for (GLuint a = 0; a < 5; ++a) {
            gl.EnableVertexAttribArray(a);
            gl.VertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
            offset += static_cast<size_t>(sizes[a]);
        }
    }
    gl.BindVertexArray(s.vao);
    // The array buffer is not part of the vertex array's state, so it has to be bound again for
    // BufferData. The index buffer comes back with the vertex array.
    gl.BindBuffer(GL_ARRAY_BUFFER, s.vbo);
    // Respecifying the whole store lets the driver hand out fresh memory instead of waiting for
    // draws that still read the old contents.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.vertices.size() * sizeof(float)), s.vertices.data(),
                  GL_STREAM_DRAW);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.indices.size() * sizeof(uint32_t)),
                  s.indices.data(), GL_STREAM_DRAW);
}

// Fills the pixels that no opaque item covered. It runs as the before_blend callback of
// draw_items(), changes the program, vertex array and depth state, and puts the depth and culling
// state back at the end.
void SceneRenderer::draw_sky(const SceneFrame& frame, float aspect) {
    const ViewCamera& cam = frame.camera;
    // The sky is drawn about the eye: the view without its position.
    glm::mat4 view = cam.view();
    view[3] = Vec4(0, 0, 0, 1);
    const glm::mat4 inv = glm::inverse(cam.projection(aspect) * view);
    // After the opaque items, at the far plane: the sky is shaded only where it shows.
    gl.Enable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared value of 1.0, so GL_LESS would reject it everywhere.
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.UseProgram(sky_program_);
    gl.UniformMatrix4fv(sky_inv_, 1, GL_FALSE, &inv[0][0]);
    gl.Uniform3f(sky_zenith_, kZenith.x, kZenith.y, kZenith.z);
    // The horizon has the same colour as the fog and the clear colour, so distant items fade into
    // the sky without an edge.
    gl.Uniform3f(sky_horizon_, kSkyColor.x, kSkyColor.y, kSkyColor.z);
    gl.Uniform3f(sky_ground_, kSkyColor.x * 0.8f, kSkyColor.y * 0.8f, kSkyColor.z * 0.78f);
    // The light's direction is the way the light travels, hence the sign. It must not be a zero
    // vector, which cannot be normalised.
    const Vec3 to_sun = -glm::normalize(frame.light.direction);
    gl.Uniform3f(sky_sun_dir_, to_sun.x, to_sun.y, to_sun.z);
    const Vec3 sc = glm::min(frame.light.color, Vec3(1.5f));
    gl.Uniform3f(sky_sun_color_, sc.x, sc.y, sc.z * 0.9f);
    gl.BindVertexArray(sky_vao_);
    // One triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole screen, with no
    // diagonal seam as two triangles would have.
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.BindVertexArray(0);
    ++stats_.draw_calls;
    gl.DepthMask(GL_TRUE);
    gl.DepthFunc(GL_LESS);
    gl.Enable(GL_CULL_FACE);
}

// Renders the depth of the shadow casters as seen from the sun and leaves the matrix in
// light_view_proj_ for the lit pass. It changes the viewport, so the caller sets its own
// afterwards.
void SceneRenderer::draw_shadow_map(const SceneFrame& frame, float aspect) {
    (void)aspect;
    // The sun's box covers the ground around where the camera looks, snapped to whole texels so
    // shadows do not crawl as the camera moves.
    const ViewCamera& cam = frame.camera;
    const Vec3 forward = cam.rotation * Vec3(0, 0, 1);
    const float half = 55.0f;
    // The 110 unit wide box is centred 35 units ahead of the camera, so most of it covers ground
    // in view. The height is clamped so that looking up or down steeply does not carry the box off
    // the scene.
    Vec3 focus = cam.position + forward * 35.0f;
    focus.y = std::clamp(focus.y, -5.0f, 30.0f);
    const Vec3 dir = glm::normalize(frame.light.direction);
    // lookAt needs an up vector that is not parallel to the direction, so a sun almost overhead
    // uses z instead of y.
    const Vec3 up = std::abs(dir.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Built around the origin and not the camera, so the light's axes stay fixed while the camera
    // moves and the snapping below has a steady grid.
    glm::mat4 light_view = glm::lookAt(Vec3(0.0f), dir, up);
    Vec4 f = light_view * Vec4(focus, 1.0f);
    // World units per shadow texel. With a 2048 map, for example, 110 / 2048 is about 0.054, and
    // the box then moves in steps of that size.
    const float texel = 2.0f * half / static_cast<float>(shadow_size_);
    f.x = std::floor(f.x / texel) * texel;
    f.y = std::floor(f.y / texel) * texel;
    // The view looks along negative z, so the focus lies at depth -f.z; the box reaches 250 units
    // to either side of it, which takes in tall casters between the sun and the ground.
    const glm::mat4 proj = glm::ortho(f.x - half, f.x + half, f.y - half, f.y + half, -f.z - 250.0f, -f.z + 250.0f);
    light_view_proj_ = proj * light_view;

    const auto t0 = std::chrono::steady_clock::now();
    if (measure_passes) gl.Finish();
    gl.BindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    gl.Viewport(0, 0, shadow_size_, shadow_size_);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);  // thin parts and open meshes cast from both faces
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the sun so that lit surfaces do not shadow
    // themselves; the bias in lit_by_sun() adds to this.
    gl.PolygonOffset(2.0f, 4.0f);
    gl.UseProgram(depth_program_);
    gl.UniformMatrix4fv(depth_view_proj_, 1, GL_FALSE, &light_view_proj_[0][0]);
    // Culls against the sun's box and not the camera's view, because an item off screen can still
    // throw its shadow into the picture.
    const Frustum box(light_view_proj_);
    // Stream 2 belongs to the shadow pass; 0 and 1 serve the main view and the minimap.
    Stream& merged = streams_[2];
    merged.vertices.clear();
    merged.indices.clear();
    for (const DrawItem& item : frame.items) {
        // The depth map has no notion of partial cover, so see-through items would cast solid
        // shadows. The 0.999 limit is the one that splits opaque from blended items in
        // draw_items().
        if (!item.casts_shadow || item.grid || item.color.w < 0.999f || item.mesh.shape == MeshShape::Plane) continue;
        const GpuMesh& m = mesh_for(item);
        Vec3 c;
        float r;
        world_sphere(item.model, m.centre, m.radius, c, r);
        if (!box.sees(c, r) || lies_on_ground(item.model, m.centre, m.half)) continue;
        if (merge) {
            append(merged, item, m);
            continue;
        }
        gl.UniformMatrix4fv(depth_model_, 1, GL_FALSE, &item.model[0][0]);
        gl.BindVertexArray(m.vao);
        gl.DrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
        ++stats_.shadow_draw_calls;
    }
    if (!merged.indices.empty()) {
        upload(merged);
        // append() has already moved the vertices to world space.
        const glm::mat4 identity(1.0f);
        gl.UniformMatrix4fv(depth_model_, 1, GL_FALSE, &identity[0][0]);
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(merged.indices.size()), GL_UNSIGNED_INT, nullptr);
        ++stats_.shadow_draw_calls;
    }
    gl.BindVertexArray(0);
    // Culling goes back on and the default framebuffer is bound again, as the passes that follow
    // expect.
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.Enable(GL_CULL_FACE);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (measure_passes) {
        gl.Finish();
        stats_.shadow_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
}

// Draws the frame's items from one camera with the given program, for both the main view and the
// minimap. Items are culled, split into opaque and see-through, sorted, and drawn merged or singly
// depending on `merge`. `before_blend`, if given, runs exactly once: just before the first
// see-through item, or at the end when there is none.
void SceneRenderer::draw_items(const SceneFrame& frame, const ViewCamera& camera, float aspect, const Program& p,
                               bool fog, bool shadowed, std::function<void()> before_blend) {
    const glm::mat4 view_proj = camera.projection(aspect) * camera.view();
    gl.UseProgram(p.id);
    gl.UniformMatrix4fv(p.view_proj, 1, GL_FALSE, &view_proj[0][0]);
    gl.UniformMatrix4fv(p.light_view_proj, 1, GL_FALSE, &light_view_proj_[0][0]);
    const Vec3 to_light = -glm::normalize(frame.light.direction);
    gl.Uniform3f(p.light_dir, to_light.x, to_light.y, to_light.z);
    gl.Uniform3f(p.light_color, frame.light.color.x, frame.light.color.y, frame.light.color.z);
    gl.Uniform1f(p.ambient, frame.light.ambient * 1.25f);
    gl.Uniform3f(p.sky_color, 0.85f, 0.92f, 1.05f);
    gl.Uniform3f(p.ground_color, kGroundBounce.x, kGroundBounce.y, kGroundBounce.z);
    gl.Uniform3f(p.eye, camera.position.x, camera.position.y, camera.position.z);
    gl.Uniform3f(p.fog_color, kSkyColor.x, kSkyColor.y, kSkyColor.z);
    const float far = camera.params.far_clip;
    // A far plane of 1000 gives fog from 90 to 520, and one of 200 gives 50 to 200. Without fog
    // the start lies so far out that the factor is clamped to 0.
    gl.Uniform1f(p.fog_start, fog ? std::min(far * 0.25f, 90.0f) : 1e9f);
    gl.Uniform1f(p.fog_end, fog ? std::min(far, 520.0f) : 2e9f);
    // The two samplers differ in type and GL does not allow them to share a unit, so both are set
    // even when shadows are off.
    gl.Uniform1i(p.tex, 0);
    gl.Uniform1i(p.shadow, 1);
    gl.Uniform1f(p.shadow_on, shadowed ? 1.0f : 0.0f);
    gl.Uniform1f(p.shadow_texel, 1.0f / static_cast<float>(shadow_size_));
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, shadowed ? shadow_tex_ : 0);
    // Unit 0 has to be active again, because the texture binds below do not choose a unit.
    gl.ActiveTexture(GL_TEXTURE0);
    const Frustum view(view_proj);
    // The minimap leaves out what would be under a pixel there (parts of robots, coins): the
    // markers show those.
    const float smallest = camera.params.orthographic ? camera.params.orthographic_size * 0.006f : 0.0f;
    // Opaque first (grouped by mesh, so a buffer stays bound), then see-through ones back to front.
    thread_local std::vector<const DrawItem*> order;
    order.clear();
    for (const DrawItem& i : frame.items) {
        // Fully transparent items are skipped before their mesh is built and are not counted as
        // culled.
        if (i.color.w <= 0.0f) continue;
        const GpuMesh& m = mesh_for(i);
        Vec3 c;
        float r;
        world_sphere(i.model, m.centre, m.radius, c, r);
        if (r < smallest || !view.sees(c, r)) {
            ++stats_.culled;
            continue;
        }
        // Pointers into frame.items, good for this call alone; the list is cleared at the start of
        // the next.
        order.push_back(&i);
    }
    const auto first_blend = std::stable_partition(order.begin(), order.end(), [](const DrawItem* i) { return i->color.w >= 0.999f; });
    // Opaque near to far, the ground last: what is hidden fails the depth test before it is
    // shaded, which is most of the cost on a software renderer.
    std::sort(order.begin(), first_blend, [&](const DrawItem* a, const DrawItem* b) {
        // Puts grid items after the rest: when the two differ, a comes first exactly when b is the
        // grid.
        if (a->grid != b->grid) return b->grid;
        return glm::distance(Vec3(a->model[3]), camera.position) < glm::distance(Vec3(b->model[3]), camera.position);
    });
    // Blending depends on order, so farther items go first. Distances are taken from each item's
    // origin, not from its nearest point.
    std::sort(first_blend, order.end(), [&](const DrawItem* a, const DrawItem* b) {
        return glm::distance(Vec3(a->model[3]), camera.position) > glm::distance(Vec3(b->model[3]), camera.position);
    });
    bool blending = false;
    // Remember what is bound so that repeated binds are skipped; 0 stands for unknown and forces
    // the next bind.
    GLuint bound_vao = 0, bound_tex = 0;
    const GLuint ground = ground_texture();
    // Items drawn alone take their colour and glow from the uniforms over constant vertex ones.
    gl.VertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    // White for the factor and black for the addend, so the uniforms pass through unchanged. GL
    // uses these constants where a vertex array leaves attributes 3 and 4 disabled.
    gl.VertexAttrib3f(4, 0.0f, 0.0f, 0.0f);
    // A picture embedded in a model takes precedence over a texture name.
    auto texture_of = [&](const DrawItem& i) { return i.image ? texture_for(*i.image) : texture_for(i.texture); };
    // Sets all the per-item uniforms, so it can follow a merged draw or another item without
    // inheriting values from it.
    auto draw_one = [&](const DrawItem* item) {
        const GpuMesh& m = mesh_for(*item);
        const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(item->model)));
        gl.UniformMatrix4fv(p.model, 1, GL_FALSE, &item->model[0][0]);
        gl.UniformMatrix3fv(p.normal_matrix, 1, GL_FALSE, &normal_matrix[0][0]);
        gl.Uniform4f(p.color, item->color.x, item->color.y, item->color.z, item->color.w);
        gl.Uniform3f(p.emissive, item->emissive.x, item->emissive.y, item->emissive.z);
        gl.Uniform2f(p.uv_offset, item->uv_offset.x, item->uv_offset.y);
        gl.Uniform2f(p.uv_scale, item->uv_scale.x, item->uv_scale.y);
        // The ground takes the ground texture in world units when there is one, else its grid.
        const bool textured_ground = item->grid && item->texture.empty() && ground;
        gl.Uniform1f(p.grid, item->grid && !textured_ground ? 1.0f : 0.0f);
        // In world units the ground texture repeats every 6 units at a uv scale of 1, however
        // large the ground item is.
        gl.Uniform1f(p.world_uv, textured_ground ? 1.0f / 6.0f : 0.0f);
        const GLuint tex = textured_ground ? ground : texture_of(*item);
        if (tex != bound_tex) gl.BindTexture(GL_TEXTURE_2D, bound_tex = tex);
        if (m.vao != bound_vao) gl.BindVertexArray(bound_vao = m.vao);
        gl.DrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
        ++stats_.draw_calls;
        stats_.triangles += static_cast<size_t>(m.count / 3);
    };
    auto next = order.begin();
    if (merge) {
        // Opaque items but the ground, one draw per texture, near to far within each.
        Stream& merged = streams_[pass_];
        merged.vertices.clear();
        merged.indices.clear();
        thread_local std::vector<Batch> batches;
        thread_local std::vector<std::pair<GLuint, const DrawItem*>> by_texture;
        batches.clear();
        by_texture.clear();
        for (auto it = order.begin(); it != first_blend; ++it)
            if (!(*it)->grid) by_texture.emplace_back(texture_of(**it), *it);
        // Groups equal textures together; a stable sort is needed to keep the near to far order
        // within each group.
        std::stable_sort(by_texture.begin(), by_texture.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [tex, item] : by_texture) {
            // Opens a batch where the texture changes and notes its first index. The count stays 0
            // until the batches are drawn, when the next batch's start is known.
            if (batches.empty() || batches.back().texture != tex) batches.push_back({tex, merged.indices.size(), 0});
            const GpuMesh& m = mesh_for(*item);
            append(merged, *item, m);
            stats_.triangles += static_cast<size_t>(m.count / 3);
        }
        if (!batches.empty()) {
            upload(merged);
            bound_vao = merged.vao;
            const glm::mat4 identity(1.0f);
            const glm::mat3 identity3(1.0f);
            // The stream already holds world positions and normals, colours, glow and final uvs,
            // so every per-item uniform is set to a neutral value; a real one would be applied
            // twice.
            gl.UniformMatrix4fv(p.model, 1, GL_FALSE, &identity[0][0]);
            gl.UniformMatrix3fv(p.normal_matrix, 1, GL_FALSE, &identity3[0][0]);
            gl.Uniform4f(p.color, 1.0f, 1.0f, 1.0f, 1.0f);
            gl.Uniform3f(p.emissive, 0.0f, 0.0f, 0.0f);
            gl.Uniform2f(p.uv_offset, 0.0f, 0.0f);
            gl.Uniform2f(p.uv_scale, 1.0f, 1.0f);
            gl.Uniform1f(p.grid, 0.0f);
            gl.Uniform1f(p.world_uv, 0.0f);
            for (size_t k = 0; k < batches.size(); ++k) {
                Batch& b = batches[k];
                // A batch ends where the next begins, and the last one at the end of the indices:
                // starts of 0, 36 and 96 with 120 indices give counts of 36, 60 and 24.
                b.count = (k + 1 < batches.size() ? batches[k + 1].first : merged.indices.size()) - b.first;
                if (b.texture != bound_tex) gl.BindTexture(GL_TEXTURE_2D, bound_tex = b.texture);
                // The offset is in bytes: a batch starting at index 36 begins at 144.
                gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(b.first * sizeof(uint32_t)));
                ++stats_.draw_calls;
            }
        }
        // The grid items were left out of the batches because the shader draws their lines or
        // world-space texture from uniforms. They come last so that pixels behind other items fail
        // the depth test.
        for (auto it = order.begin(); it != first_blend; ++it)
            if ((*it)->grid) draw_one(*it);
        // The opaque items are done. Without merging, the loop below starts at the beginning and
        // draws them one by one.
        next = first_blend;
    }
    for (auto it = next; it != order.end(); ++it) {
        const DrawItem* item = *it;
        if (!blending && item->color.w < 0.999f) {
            if (before_blend) {
                before_blend();
                // The callback may have switched program, vertex array and texture, so the program
                // is set again and the remembered bindings are dropped. Uniform values belong to
                // the program and survive.
                gl.UseProgram(p.id);
                bound_vao = bound_tex = 0;
            }
            // Cleared so that the call at the end of the method does not run it a second time.
            before_blend = nullptr;
            blending = true;
            gl.Enable(GL_BLEND);
            // See-through items are still tested against opaque depth but do not write their own,
            // so one does not cut holes in another.
            gl.DepthMask(GL_FALSE);
        }
        draw_one(item);
    }
    gl.BindVertexArray(0);
    if (blending) {
        gl.DepthMask(GL_TRUE);
        gl.Disable(GL_BLEND);
    }
    // With no see-through item the callback has not run yet, and the sky is still due.
    if (before_blend) before_blend();
}

// Draws particles and shots as camera-facing quads over the finished scene. The depth test is
// still on from draw(), so solid items hide them, while their own depth is not written.
void SceneRenderer::draw_billboards(const SceneFrame& frame, float aspect) {
    if (frame.billboards.empty() && frame.streaks.empty()) return;
    const ViewCamera& cam = frame.camera;
    const glm::mat4 view_proj = cam.projection(aspect) * cam.view();
    // The camera's own axes in world space; quads spanned by them face the screen whatever the
    // view direction.
    const Vec3 right = cam.rotation * Vec3(1, 0, 0), up = cam.rotation * Vec3(0, 1, 0);
    gl.Enable(GL_BLEND);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    // Smoke and soft particles cover what is behind them; fire, flashes and shots add light.
    for (const bool additive : {false, true}) {
        // Additive quads do not depend on order among themselves, but must come after the covering
        // ones, or smoke would dim their glow.
        gl.BlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        own_sprites_.begin(view_proj);
        for (const Billboard& b : frame.billboards) {
            if (b.additive != additive) continue;
            const Vec3 r = right * (b.size * 0.5f), u = up * (b.size * 0.5f);
            own_sprites_.quad(own_sprites_.disc(), b.position - r - u, b.position + r - u, b.position + r + u,
                              b.position - r + u, b.color);
        }
        if (additive)
            for (const Streak& s : frame.streaks) {
                // A glowing band facing the camera, wider than the shot so its ends fade.
                const Vec3 along = s.to - s.from;
                const Vec3 mid = (s.from + s.to) * 0.5f;
                // Perpendicular to both the shot and the line to the eye, which turns the band's
                // flat side towards the camera.
                Vec3 side = glm::cross(along, cam.position - mid);
                // A shot of no length, or one pointing straight at the eye, has no sideways
                // direction to normalise.
                if (glm::length(side) < 1e-6f) continue;
                side = glm::normalize(side) * (s.width * 0.5f);
                const Vec3 ext = glm::length(along) > 1e-6f ? glm::normalize(along) * s.width : Vec3(0.0f);
                const Vec3 a = s.from - ext, b = s.to + ext;
                own_sprites_.quad(own_sprites_.disc(), a - side, a + side, b + side, b - side, s.color);
                // A second, nearly white band at 40 percent of the width gives the shot a bright
                // core inside its coloured glow.
                own_sprites_.quad(own_sprites_.disc(), a - side * 0.4f, a + side * 0.4f, b + side * 0.4f,
                                  b - side * 0.4f, Vec4(1.0f, 1.0f, 0.95f, s.color.w));
            }
        own_sprites_.flush();
        ++stats_.draw_calls;
    }
    // Back to normal blending, which the minimap's see-through items use without setting it
    // themselves.
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.Enable(GL_CULL_FACE);
}

void SceneRenderer::draw_hit_flash(const SceneFrame& frame, int width, int height) {
    if (frame.hit_flash <= 0.0f) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height), f = std::min(frame.hit_flash, 1.0f);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Pixel coordinates with the origin at the top left and y downwards.
    own_sprites_.begin(glm::ortho(0.0f, w, h, 0.0f, -1.0f, 1.0f));
    own_sprites_.rect(own_sprites_.white(), 0, 0, w, h, Vec4(0.9f, 0.05f, 0.05f, 0.16f * f));
    // Edges redder than the middle, in steps towards the centre.
    for (int i = 0; i < 16; ++i) {
        // Bands overlap to make the gradient: on a picture 1000 pixels high they are 11, 22 and so
        // on up to 176 pixels deep. The outermost 11 pixels lie under all 16, and at full strength
        // 1 - 0.955^16 covers about 52 percent there.
        const float t = h * 0.011f * static_cast<float>(i + 1);
        const Vec4 c(0.85f, 0.0f, 0.0f, 0.045f * f);
        own_sprites_.rect(own_sprites_.white(), 0, 0, w, t, c);
        own_sprites_.rect(own_sprites_.white(), 0, h - t, w, t, c);
        // The side bands start below the top one and stop above the bottom one, so a layer does
        // not count twice in the corners.
        own_sprites_.rect(own_sprites_.white(), 0, t, t, h - 2 * t, c);
        own_sprites_.rect(own_sprites_.white(), w - t, t, t, h - 2 * t, c);
    }
    own_sprites_.flush();
    gl.Disable(GL_BLEND);
}

// Renders the main view into the default framebuffer: shadow map, items with the sky between
// opaque and see-through ones, billboards, then the hit overlay. It resets the statistics, so a
// minimap drawn for the same frame must come later to be counted with it.
void SceneRenderer::draw(const SceneFrame& frame, int width, int height) {
    ++frame_;
    stats_ = RenderStats{};
    // Clearing obeys the scissor rectangle, so one left on would leave part of the picture
    // uncleared.
    gl.Disable(GL_SCISSOR_TEST);
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const bool shadowed = shadows && shadow_ready_;
    // Runs before the viewport and the clear below because it sets both its own target and its own
    // viewport.
    if (shadowed) draw_shadow_map(frame, aspect);
    gl.Viewport(0, 0, width, height);
    gl.ClearColor(kSkyColor.x, kSkyColor.y, kSkyColor.z, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.CullFace(GL_BACK);
    // Our meshes wind outwards in the engine's axes; the view mirrors z, so fronts turn clockwise.
    gl.FrontFace(GL_CW);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LESS);
    gl.Enable(GL_CULL_FACE);
    std::function<void()> sky;
    // An orthographic view gets no sky and keeps the clear colour. The references captured here
    // are used within draw_items(), while they are still valid.
    if (!frame.camera.params.orthographic) sky = [&] { draw_sky(frame, aspect); };
    draw_items(frame, frame.camera, aspect, lit_, true, shadowed, sky);
    draw_billboards(frame, aspect);
    // Left off on return, so what is drawn next lies on top of the scene.
    gl.Disable(GL_DEPTH_TEST);
    draw_hit_flash(frame, width, height);
}

// Draws the items again from the map camera into a rectangle of the screen, then dots and a border
// through the caller's sprite batch. The dots need m.half_size to be non-zero, because their
// positions are divided by it.
void SceneRenderer::draw_minimap(const SceneFrame& frame, const platform::Rect& inset, int width,
                                 int height, SpriteBatch& sprites) {
    const MiniMapView& m = frame.minimap;
    // Tiny insets are skipped, which also keeps the aspect ratio below from dividing by zero.
    if (!m.shown || inset.width < 4.0f || inset.height < 4.0f) return;
    const GLint x = static_cast<GLint>(inset.x), w = static_cast<GLint>(inset.width);
    const GLint h = static_cast<GLint>(inset.height);
    // GL counts y from the bottom edge: with a height of 1080, an inset 200 high at y = 20 starts
    // at 860.
    const GLint y = static_cast<GLint>(static_cast<float>(height) - inset.y - inset.height);
    gl.Enable(GL_SCISSOR_TEST);
    // The viewport does not limit a clear; without the scissor the inset's clear would wipe the
    // whole main view.
    gl.Scissor(x, y, w, h);
    gl.Viewport(x, y, w, h);
    gl.ClearColor(0.16f, 0.20f, 0.17f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_DEPTH_TEST);
    gl.Enable(GL_CULL_FACE);
    gl.FrontFace(GL_CW);
    // Selects the minimap's own merge stream, and has to go back to 0 before the next main view.
    pass_ = 1;
    draw_items(frame, m.camera, inset.width / inset.height, map_, false, false);
    pass_ = 0;
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, width, height);
    // Dots and a frame in screen pixels; north (+Z) is up, east (+X) right.
    gl.Enable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    sprites.begin(glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f));
    const float dot = std::max(6.0f, inset.width / 28.0f);
    for (const MapDot& d : m.dots) {
        // Maps the world square around the centre to 0..1: with a half size of 100, a dot 50 units
        // east of the centre has u = 0.75. v is flipped because +Z is up on the map while screen y
        // grows downwards.
        const float u = 0.5f + (d.position.x - m.centre.x) / (2.0f * m.half_size);
        const float v = 0.5f - (d.position.z - m.centre.z) / (2.0f * m.half_size);
        if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f) continue;
        const float px = inset.x + u * inset.width, py = inset.y + v * inset.height;
        // A dark disc 30 percent larger underneath gives each dot an outline on bright ground.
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

// Frees the GPU buffers of custom meshes that mesh_for() has not returned for more than 300
// frames. Since culled items pass through mesh_for() too, a mesh that is merely off screen is
// kept. The age counts calls of draw(), which advances frame_.
void SceneRenderer::end_frame() {
    // Custom meshes come and go with their objects; unit shapes and model parts stay.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->first.shape == MeshShape::Custom && frame_ - it->second.used > 300) {
            gl.DeleteBuffers(1, &it->second.vbo);
            gl.DeleteBuffers(1, &it->second.ibo);
            gl.DeleteVertexArrays(1, &it->second.vao);
            // erase() returns the next entry, so the loop must not advance again here.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace frontend
