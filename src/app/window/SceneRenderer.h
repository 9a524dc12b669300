#pragma once
// Draws a SceneFrame with OpenGL 3.3 core or ES 3.0 (the same calls and shaders): a sky
// gradient with the sun, lit shapes and models under one directional sun with a shadow map
// (soft-edged by filtered taps) and distance fog, effects as glowing billboards and streaks, a
// red flash when the player is hit, and the minimap inset (the level from straight above in a
// flat map style, markers as dots). Meshes and textures are made on first use; meshes of
// objects gone for a while are dropped.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "app/window/Gl.h"
#include "app/window/GlUtil.h"
#include "app/window/SceneView.h"
#include "app/window/SpriteBatch.h"
#include "platform/ui/Gui.h"

namespace frontend {

/// The horizon's colour: the fog fades into it.
inline constexpr Vec4 kSkyColor{0.62f, 0.76f, 0.90f, 1.0f};

/// What the last draw() cost.
struct RenderStats {
    int draw_calls = 0;
    size_t triangles = 0;
    int shadow_draw_calls = 0;
    int culled = 0;
    double shadow_ms = 0.0;  // only with measure_passes set (it waits for the GPU)
};

class SceneRenderer {
public:
    /// textures_dir holds <name>.png for material textures; missing ones get a pattern.
    bool init(std::filesystem::path textures_dir, std::string& error);
    void shutdown();

    /// Clears and draws the 3D view over the whole w x h drawable.
    void draw(const SceneFrame& frame, int width, int height);
    /// Draws the minimap into `inset` (pixels from the top-left) with its dots, using `sprites`.
    void draw_minimap(const SceneFrame& frame, const platform::Rect& inset, int width, int height,
                      SpriteBatch& sprites);
    /// Ends a frame: forgets meshes unused for a while.
    void end_frame();

    size_t mesh_count() const { return meshes_.size(); }
    const RenderStats& stats() const { return stats_; }
    /// Times the shadow pass (waits for the GPU before and after it: benchmarks only).
    bool measure_passes = false;
    /// Shadows on (default) or off.
    bool shadows = true;
    /// Opaque items are merged into one draw per texture (default), or drawn one by one.
    bool merge = true;

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        int64_t used = 0;
        Vec3 centre{0.0f};
        float radius = 1.0f;
        Vec3 half{0.0f};  // the mesh's box about `centre`
        // Kept to merge the mesh into a pass's batches: 8 floats a vertex (position, normal, uv).
        std::vector<float> vertices;
        std::vector<uint32_t> indices;
    };
    /// One pass's merged geometry in world space, rebuilt every frame: on a software renderer
    /// each draw call costs far more than moving its few hundred vertices on the CPU.
    struct Stream {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<float> vertices;  // kStreamFloats a vertex
        std::vector<uint32_t> indices;
    };
    struct Batch {
        GLuint texture = 0;
        size_t first = 0, count = 0;  // indices
    };
    struct MeshKeyHash {
        size_t operator()(const MeshKey& k) const {
            return std::hash<uint64_t>()(k.custom) ^ (static_cast<size_t>(k.shape) << 1) ^
                   std::hash<float>()(k.capsule_height);
        }
    };
    struct Program {
        GLuint id = 0;
        GLint model, view_proj, normal_matrix, light_view_proj, color, emissive, tex, uv_offset,
            uv_scale, world_uv, light_dir, light_color, ambient, sky_color, ground_color, eye,
            fog_color, fog_start, fog_end, grid, shadow, shadow_on, shadow_texel;
    };
    const GpuMesh& mesh_for(const DrawItem& item);
    GLuint texture_for(const std::string& name);
    GLuint texture_for(const ModelImage& image);
    GLuint ground_texture();
    bool init_program(Program& p, const char* fragment, std::string& error);
    void draw_sky(const SceneFrame& frame, float aspect);
    void draw_shadow_map(const SceneFrame& frame, float aspect);
    /// Opaque items, then `before_blend` (the sky), then see-through ones.
    void draw_items(const SceneFrame& frame, const ViewCamera& camera, float aspect, const Program& p,
                    bool fog, bool shadowed, std::function<void()> before_blend = nullptr);
    void draw_billboards(const SceneFrame& frame, float aspect);
    /// Adds the item's mesh to `s` placed in the world, with its colour, glow and texture placement.
    void append(Stream& s, const DrawItem& item, const GpuMesh& m);
    void upload(Stream& s);
    void draw_hit_flash(const SceneFrame& frame, int width, int height);

    std::filesystem::path textures_dir_;
    Program lit_, map_;
    GLuint depth_program_ = 0;
    GLint depth_model_ = -1, depth_view_proj_ = -1;
    GLuint sky_program_ = 0, sky_vao_ = 0;
    GLint sky_inv_ = -1, sky_zenith_ = -1, sky_horizon_ = -1, sky_ground_ = -1, sky_sun_dir_ = -1,
          sky_sun_color_ = -1;
    GLuint shadow_fbo_ = 0, shadow_tex_ = 0;
    int shadow_size_ = 1024;
    glm::mat4 light_view_proj_{1.0f};
    bool shadow_ready_ = false;
    std::unordered_map<MeshKey, GpuMesh, MeshKeyHash> meshes_;
    Stream streams_[3];  // the view, the minimap, the shadow map
    int pass_ = 0;       // which stream draw_items fills
    std::map<std::string, GlTexture> textures_;
    std::unordered_map<const ModelImage*, GlTexture> model_textures_;
    GlTexture ground_;
    bool ground_tried_ = false;
    GLuint white_ = 0;
    SpriteBatch own_sprites_;
    int64_t frame_ = 0;
    RenderStats stats_;
};

}  // namespace frontend
