#pragma once
// What the 3D view shows this frame, worked out from the world without any graphics: the
// camera, the light, every shape to draw (renderers; in the debug view also colliders and
// stand-ins for tagged objects that have no shape), particles as billboards, and the minimap's
// top-down view with its markers. The GL renderer draws this list; tests read it.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "app/window/WindowApp.h"
#include "app/window/EffectTracker.h"
#include "app/window/ModelCache.h"
#include "platform/render/Camera.h"

namespace platform {
class World;
}

namespace frontend {

using platform::Quat;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

enum class MeshShape : uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Custom, Model };

/// Which mesh an item uses: a unit shape (a capsule by its height over its diameter), a
/// custom mesh by the hash of its data, or a model's part by its key.
struct MeshKey {
    MeshShape shape = MeshShape::Box;
    float capsule_height = 2.0f;
    uint64_t custom = 0;
    friend bool operator==(const MeshKey&, const MeshKey&) = default;
};

struct DrawItem {
    MeshKey mesh;
    // Custom meshes: the data, valid until the world runs again.
    const std::vector<Vec3>* vertices = nullptr;
    const std::vector<int>* indices = nullptr;
    // Model parts: the mesh and its picture, kept by the model cache.
    const platform::MeshData* model_mesh = nullptr;
    const ModelImage* image = nullptr;
    glm::mat4 model{1.0f};
    Vec4 color{1.0f};
    std::string texture;  // "" none
    Vec2 uv_offset{0.0f};
    Vec2 uv_scale{1.0f};
    Vec3 emissive{0.0f};
    bool grid = false;  // ground: a faint grid in world units, so motion shows
    bool casts_shadow = true;
    platform::SceneObject object;
};

struct Billboard {
    Vec3 position;
    float size;
    Vec4 color;
    bool additive = false;  // glows: adds light (fire, flashes, sparks) instead of covering
};

/// A glowing line in the world: a shot in flight, a missile's trail.
struct Streak {
    Vec3 from, to;
    float width;
    Vec4 color;
};

struct ViewCamera {
    Vec3 position{0.0f, 30.0f, -60.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    platform::CameraParams params;
    std::string source;  // object path, or "" for the default view

    glm::mat4 view() const { return platform::view_matrix(position, rotation); }
    glm::mat4 projection(float aspect) const { return platform::projection_matrix(params, aspect); }
};

struct LightView {
    Vec3 direction = glm::normalize(Vec3(-0.35f, -1.0f, 0.45f));  // the way the light travels
    Vec3 color{1.0f, 0.97f, 0.92f};
    float ambient = 0.38f;
};

struct MapDot {
    Vec3 position;
    Vec4 color;
};

struct MiniMapView {
    bool shown = false;
    Vec3 centre{0.0f};  // the map object's position (above its target)
    float half_size = 80.0f;
    std::vector<MapDot> dots;
    ViewCamera camera;  // orthographic, looking straight down
};

struct SceneFrame {
    ViewCamera camera;
    LightView light;
    std::vector<DrawItem> items;
    std::vector<Billboard> billboards;
    std::vector<Streak> streaks;
    MiniMapView minimap;
    /// 0..1: how strongly the HUD flashes red (the player was just hit).
    float hit_flash = 0.0f;
    bool debug_shapes = false;
};

/// Colour of a debug shape by its object's tag and layer: players blue, enemies red, traffic
/// orange, pickups yellow, ground grey, buildings (and other static geometry) sand.
Vec4 debug_color(platform::SceneObject object, bool is_static);
/// True for tags the debug view gives a stand-in when the object has no shape.
bool has_side_tag(platform::SceneObject object);

class SceneView {
public:
    DebugShapes debug_mode = DebugShapes::Auto;
    /// Where ModelView objects find their models; null draws every object as its shape.
    ModelCache* models = nullptr;

    /// Fills `out` from the world as it stands. Call once per drawn frame: the fallback camera
    /// choice remembers which camera objects appeared when.
    void build(platform::World& world, SceneFrame& out);

    /// The debug view is on: On, or Auto while the scene has no shown renderer.
    bool debug_on(platform::World& world) const;

private:
    void choose_camera(platform::World& world, const std::vector<platform::SceneObject>& candidates,
                       SceneFrame& out);

    // Fallback cameras: when each camera-named object was first seen active, so the newest one
    // (the form switch showed it) wins.
    std::unordered_map<uint64_t, uint64_t> seen_since_;
    uint64_t build_count_ = 0;

public:
    /// What the view keeps of an object between frames: its wheels' turn, where it was.
    struct Motion {
        Vec3 last_position{0.0f};
        double last_time = -1.0;
        float wheel_angle = 0.0f;
        uint64_t seen = 0;
    };

private:
    std::unordered_map<uint64_t, Motion> motion_;
    EffectTracker effects_;
};

}  // namespace frontend
