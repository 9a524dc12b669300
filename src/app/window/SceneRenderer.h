#pragma once
// Draws a SceneFrame with OpenGL 3.3: lit shapes under one directional light with distance
// fog, particles as billboards, and the minimap inset (the same shapes from straight above,
// markers as dots). Meshes and textures are made on first use and dropped when unused.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

#include "app/window/Gl.h"
#include "app/window/GlUtil.h"
#include "app/window/SceneView.h"
#include "app/window/SpriteBatch.h"
#include "platform/ui/Gui.h"

namespace frontend {

inline constexpr Vec4 kSkyColor{0.55f, 0.72f, 0.90f, 1.0f};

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

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        int64_t used = 0;
    };
    struct MeshKeyHash {
        size_t operator()(const MeshKey& k) const {
            return std::hash<uint64_t>()(k.custom) ^ (static_cast<size_t>(k.shape) << 1) ^
                   std::hash<float>()(k.capsule_height);
        }
    };
    const GpuMesh& mesh_for(const DrawItem& item);
    GLuint texture_for(const std::string& name);
    void draw_items(const SceneFrame& frame, const ViewCamera& camera, float aspect, bool fog);
    void draw_billboards(const SceneFrame& frame, float aspect);

    std::filesystem::path textures_dir_;
    GLuint program_ = 0;
    struct {
        GLint model, view_proj, normal_matrix, color, tex, uv_offset, uv_scale, light_dir,
            light_color, ambient, eye, fog_color, fog_start, fog_end, grid;
    } u_{};
    std::unordered_map<MeshKey, GpuMesh, MeshKeyHash> meshes_;
    std::map<std::string, GlTexture> textures_;
    GLuint white_ = 0;
    SpriteBatch own_sprites_;
    int64_t frame_ = 0;
};

}  // namespace frontend
