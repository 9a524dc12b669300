/*
 * Turns the world's object tree into a flat SceneFrame once per build. build() clears the frame,
 * then Walk::visit descends from the roots, adding draw items, billboards and map dots, telling
 * the effect tracker what it met and collecting camera candidates. choose_camera runs next because
 * it needs those candidates and advances the build counter; stale wheel records, effects, light
 * and minimap follow. The shape helpers all append a DrawItem whose model matrix maps a unit mesh
 * into the world. State that outlives a frame is keyed by object index and generation, and its age
 * is counted in builds, not in seconds.
 */
#include "app/window/SceneView.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Layers.h"
#include "platform/core/ObjectData.h"
#include "platform/core/World.h"
#include "platform/kits/MapMarker.h"
#include "platform/kits/MiniMap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/ModelView.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Render.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/weapons/Projectile.h"
#include "player/ConversionEffects.h"
#include "player/ExploreBody.h"

namespace frontend {

using platform::SceneObject;

namespace {

struct TagColor {
    const char* tag;
    Vec4 color;
};

constexpr Vec4 kBlue{0.25f, 0.45f, 0.95f, 1.0f};
constexpr Vec4 kRed{0.90f, 0.22f, 0.20f, 1.0f};
constexpr Vec4 kOrange{0.95f, 0.60f, 0.20f, 1.0f};
constexpr Vec4 kYellow{0.98f, 0.85f, 0.20f, 1.0f};
constexpr Vec4 kGround{0.42f, 0.45f, 0.42f, 1.0f};
constexpr Vec4 kBuilding{0.74f, 0.70f, 0.62f, 1.0f};
constexpr Vec4 kNeutral{0.80f, 0.80f, 0.82f, 1.0f};

const TagColor kSides[] = {
    {"Player", kBlue},      {"FlyCar", kBlue},     {"BullPlayer", kBlue},
    {"RoboEnemy", kRed},    {"Enemy", kRed},       {"Vehicle", kRed},
    {"TrafficCar", kOrange}, {"Traffic", kOrange}, {"Pedestrian", kOrange},
    {"coin", kYellow},      {"health", kYellow},   {"gunpick", kYellow},
};

/// Rounded so nearly equal capsules share one mesh.
float quantize_height(float h) { return std::max(1.0f, std::round(h * 20.0f) / 20.0f); }

// Index in the high half, generation in the low half: index 3, generation 2 gives
// 0x0000000300000002. An object with the same index but another generation gets its own key and so
// does not inherit kept state.
uint64_t key_of(SceneObject o) { return (uint64_t(o.id().index) << 32) | o.id().generation; }

// Hashes the raw bytes of positions, then indices, so colliders with identical data get the same
// key and any edit changes the input. The cost grows with the mesh size on each call.
uint64_t hash_mesh(const std::vector<Vec3>& v, const std::vector<int>& idx) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(v.data(), v.size() * sizeof(Vec3));
    mix(idx.data(), idx.size() * sizeof(int));
    return h | 1;  // never 0, which means "no custom mesh"
}

/// Capsule along y of full height `height` and diameter `diameter`, centred at the origin.
glm::mat4 capsule_scale(float diameter, float height, float& mesh_height) {
    // The floor keeps the division below finite for a zero or negative diameter.
    diameter = std::max(diameter, 1e-4f);
    // Only the mesh choice is rounded, in steps of 0.05; the y scale makes up the difference.
    // Diameter 0.5 and height 1.81 give ratio 3.62, mesh height 3.6 and y scale 0.503, so the
    // result is still 1.81 tall. A height below the diameter uses ratio 1 and gets squashed.
    mesh_height = quantize_height(height / diameter);
    return glm::scale(glm::mat4(1.0f), Vec3(diameter, height / mesh_height, diameter));
}

bool is_ground(SceneObject o) {
    // Looked up on the first call and kept for the whole run. A negative result means no such
    // layer, and then only the tag decides.
    static const int ground = platform::Layers::by_name("Ground");
    return o.compare_tag("Ground") || (ground >= 0 && o.layer() == ground);
}

}  // namespace

bool has_side_tag(SceneObject object) {
    for (const TagColor& s : kSides)
        if (object.compare_tag(s.tag)) return true;
    return false;
}

// The order is the priority: a side tag beats ground, and ground beats building. A floor without a
// rigidbody is static as well, yet stays ground coloured because that test comes first.
Vec4 debug_color(SceneObject object, bool is_static) {
    for (const TagColor& s : kSides)
        if (object.compare_tag(s.tag)) return s.color;
    if (is_ground(object)) return kGround;
    if (object.compare_tag("Building") || is_static) return kBuilding;
    return kNeutral;
}

bool SceneView::debug_on(platform::World& world) const {
    if (debug_mode == DebugShapes::On) return true;
    if (debug_mode == DebugShapes::Off) return false;
    // Only Auto gets here. A world without a render service counts as having nothing to show, so
    // the debug shapes come on.
    auto* render = world.find_service<platform::Render>();
    return !render || render->renderers().empty();
}

namespace {

void add_renderer(const platform::Renderer& r, const glm::mat4& world_matrix, SceneFrame& out) {
    DrawItem item;
    item.object = r.object();
    // Centre and size are in the object's own space: the unit mesh is scaled, moved to the centre,
    // and only then taken through the world matrix.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), r.center);
    const Vec3 s = r.size;
    switch (r.shape) {
        case platform::RenderShape::Box: item.mesh.shape = MeshShape::Box; local = glm::scale(local, s); break;
        case platform::RenderShape::Sphere: item.mesh.shape = MeshShape::Sphere; local = glm::scale(local, s); break;
        case platform::RenderShape::Cylinder: item.mesh.shape = MeshShape::Cylinder; local = glm::scale(local, s); break;
        case platform::RenderShape::Plane:
            item.mesh.shape = MeshShape::Plane;
            // The plane is flat in y, so its y scale stays 1; taking s.y could flatten the matrix
            // to zero volume.
            local = glm::scale(local, Vec3(s.x, 1.0f, s.z));
            break;
        case platform::RenderShape::Capsule: {
            item.mesh.shape = MeshShape::Capsule;
            glm::mat4 sc = capsule_scale(s.x, s.y, item.mesh.capsule_height);
            // capsule_scale gives x and z the same diameter, so z is corrected to its own size
            // here. With size (0.5, 2, 0.8) the z scale goes from 0.5 to 0.5 * 0.8 / 0.5 = 0.8.
            // The test avoids dividing by a zero width.
            sc[2][2] *= s.x > 0.0f ? s.z / s.x : 1.0f;
            local = local * sc;
            break;
        }
        case platform::RenderShape::Mesh:
            // Fewer than three indices cannot form a triangle; returning here leaves the frame
            // without an item for this renderer.
            if (r.vertices.empty() || r.indices.size() < 3) return;
            item.mesh.shape = MeshShape::Custom;
            // Identity and revision make the key, so no vertex data is hashed and a changed
            // revision gives a new key. The top bit is set here and cleared for collider meshes,
            // which keeps the two kinds of key from ever colliding.
            item.mesh.custom = (uint64_t(r.id().index) << 32 ^ uint64_t(r.id().generation) << 8 ^
                                r.mesh_revision()) | (1ull << 63);
            item.vertices = &r.vertices;
            item.indices = &r.indices;
            break;
    }
    item.model = world_matrix * local;
    const platform::MaterialProperties& m = r.material();
    item.color = m.drawn_color();
    if (const platform::TextureSlot* t = m.main_texture()) {
        item.texture = t->texture;
        item.uv_offset = t->offset;
        item.uv_scale = t->scale;
    }
    out.items.push_back(std::move(item));
}

/// A sprite: the unit plane turned up into the object's x-y plane, facing its -z; flips mirror
/// the picture through the UVs, so the face still looks the same way.
void add_sprite(const platform::SpriteRenderer& s, const glm::mat4& world_matrix, SceneFrame& out) {
    const platform::SpriteBounds b = s.sprite_bounds();
    if (b.size.x <= 0.0f || b.size.y <= 0.0f) return;
    DrawItem item;
    item.object = s.object();
    item.mesh.shape = MeshShape::Plane;
    // Minus a quarter turn about x sends the plane's +y normal to -z and its +z edge to +y. That
    // is why the sprite's height goes into the z scale below.
    const glm::mat4 upright = glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), Vec3(1, 0, 0));
    item.model = world_matrix * upright * glm::scale(glm::mat4(1.0f), Vec3(b.size.x, 1.0f, b.size.y));
    item.color = s.color;
    item.texture = s.sprite;
    // Scale -1 with offset 1 turns u into 1 - u, so 0.25 reads 0.75 and the picture stays within
    // 0..1. A negative model scale would reverse the winding instead.
    item.uv_scale = Vec2(s.flip_x ? -1.0f : 1.0f, s.flip_y ? -1.0f : 1.0f);
    item.uv_offset = Vec2(s.flip_x ? 1.0f : 0.0f, s.flip_y ? 1.0f : 0.0f);
    out.items.push_back(std::move(item));
}

// Places the shape from the collider's world shape alone, without the object's matrix. A collider
// with no attached rigidbody is taken as static for its colour.
void add_collider(const platform::Collider& c, SceneFrame& out) {
    const SceneObject o = c.object();
    if (c.is_trigger && !has_side_tag(o)) return;  // invisible volumes stay invisible
    const platform::WorldShape ws = c.world_shape();
    DrawItem item;
    item.object = o;
    item.color = debug_color(o, c.attached_rigidbody() == nullptr);
    item.grid = is_ground(o);
    const glm::mat4 placed = glm::translate(glm::mat4(1.0f), ws.centre) * glm::mat4_cast(ws.rotation);
    switch (ws.kind) {
        case platform::ShapeKind::Box:
            item.mesh.shape = MeshShape::Box;
            item.model = glm::scale(placed, ws.half_extents * 2.0f);
            break;
        case platform::ShapeKind::Sphere:
            item.mesh.shape = MeshShape::Sphere;
            item.model = glm::scale(placed, Vec3(ws.radius * 2.0f));
            break;
        case platform::ShapeKind::Capsule: {
            item.mesh.shape = MeshShape::Capsule;
            // The unit capsule runs along y; turn it onto the shape's axis.
            glm::mat4 turn(1.0f);
            // Axis 0 turns +y onto +x and axis 2 turns +y onto +z; axis 1 already matches and
            // needs no turn.
            if (ws.axis == 0) turn = glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), Vec3(0, 0, 1));
            if (ws.axis == 2) turn = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), Vec3(1, 0, 0));
            const float d = ws.radius * 2.0f;
            // The full height is the straight part plus both caps: radius 0.3 and half segment 0.6
            // give diameter 0.6, height 1.8 and a mesh height of 3.
            item.model = placed * turn * capsule_scale(d, d + ws.half_segment * 2.0f, item.mesh.capsule_height);
            break;
        }
        case platform::ShapeKind::Mesh:
            if (!ws.vertices || !ws.indices || ws.indices->size() < 3) return;
            item.mesh.shape = MeshShape::Custom;
            // Clearing the top bit keeps clear of renderer mesh keys. The key still cannot be 0,
            // as hash_mesh sets the lowest bit.
            item.mesh.custom = hash_mesh(*ws.vertices, *ws.indices) & ~(1ull << 63);
            item.vertices = ws.vertices;
            item.indices = ws.indices;
            item.model = glm::scale(placed, ws.scale);
            break;
    }
    out.items.push_back(std::move(item));
}

// Uses position and rotation but not the object's scale, so the capsule stays 2 high and 1 wide.
// visit calls it only for side-tagged objects, so the false passed to debug_color never decides
// the colour.
void add_stand_in(SceneObject o, SceneFrame& out) {
    DrawItem item;
    item.object = o;
    item.mesh.shape = MeshShape::Capsule;
    item.mesh.capsule_height = 2.0f;
    item.color = debug_color(o, false);
    // A person-sized capsule standing on the object's origin.
    item.model = glm::translate(glm::mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation()) *
                 glm::translate(glm::mat4(1.0f), Vec3(0.0f, 1.0f, 0.0f));
    out.items.push_back(std::move(item));
}

/// The nearest animator on the object or above it, or null.
const platform::Animator* animator_of(SceneObject o) {
    // The depth limit ends the climb after 64 objects, even if the parent chain were to loop.
    for (int depth = 0; o && depth < 64; ++depth, o = o.parent())
        if (const auto* a = o.get_component<platform::Animator>()) return a;
    return nullptr;
}

// State of one pass over the tree. build() fills it by position, so the order of the fields must
// match the initialiser there. The references point into the SceneView and the frame, which must
// outlive it.
struct Walk {
    SceneFrame& out;
    bool debug;
    ModelCache* models;
    EffectTracker& effects;
    std::unordered_map<uint64_t, SceneView::Motion>& motion;
    double time_s;
    // Number of the build in progress, one above build_count_, which choose_camera raises only
    // after the walk.
    uint64_t build;
    std::vector<SceneObject> camera_objects;
    const platform::MiniMap* minimap = nullptr;
    std::vector<glm::mat4> poses;

    /// Wheel turn of the object from how far it went along its forward since the last frame.
    float wheel_angle(SceneObject o, float radius) {
        SceneView::Motion& m = motion[key_of(o)];
        const Vec3 p = o.position();
        // Distance counts only if the object was also seen in the previous build; after a gap the
        // angle is kept and measuring starts afresh. The time test is needed for a new record: its
        // seen is 0, which would pass as the previous build during build 1.
        if (m.last_time >= 0.0 && m.seen + 1 == build) {
            // The projection ignores sideways drift and is negative in reverse. Moving 0.7 ahead
            // on a radius of 0.35 adds 2 radians.
            const float ahead = glm::dot(p - m.last_position, o.rotation() * Vec3(0, 0, 1));
            // A jump (a respawn, a teleport) is not rolled through.
            if (std::abs(ahead) < 20.0f) m.wheel_angle = std::fmod(m.wheel_angle + ahead / std::max(radius, 0.05f), 6.2831853f);
        }
        // Stored even when a jump was skipped, so the next frame measures from the new place.
        m.last_position = p;
        m.last_time = time_s;
        m.seen = build;
        return m.wheel_angle;
    }

    /// Draws the object as its model; false (the shape is drawn) when the model cannot be had.
    bool add_model(const platform::ModelView& view, const glm::mat4& world_matrix) {
        if (!models || view.model.empty()) return false;
        const Model* model = models->get(view.model);
        if (!model) return false;
        const SceneObject o = view.object();
        const platform::Animator* anim = animator_of(o);
        // The view's own clip wins, then the animator's state on layer 0. With neither, the name
        // is empty and pose() gets a null clip.
        const std::string& clip_name = !view.clip.empty() ? view.clip : anim ? anim->current_state(0) : view.clip;
        const ModelClip* clip = clip_name.empty() ? nullptr : model->clip(clip_name);
        // Time comes from the animator only, so a clip named by the view with no animator at or
        // above the object is held at time 0.
        const float t = clip && anim ? clip->clip.time_at(anim->normalized_time(0)) : 0.0f;
        float radius = 0.35f;
        bool wheels = false;
        // One angle serves all the wheels, and the last wheel node sets the radius. Models without
        // wheels never touch the motion map.
        for (const ModelNode& n : model->nodes)
            if (n.wheel) wheels = true, radius = n.wheel_radius;
        model->pose(clip, t, wheels ? wheel_angle(o, radius) : 0.0f, poses);
        // Read right to left: scale, then offset, then world, so the offset is not scaled. With
        // scale 2 and offset y 1, a node point at y 0.5 lands at y 2 in object space.
        const glm::mat4 placed = world_matrix * glm::translate(glm::mat4(1.0f), view.offset) *
                                 glm::scale(glm::mat4(1.0f), view.scale);
        for (const ModelPart& part : model->parts) {
            const glm::mat4& node = poses[static_cast<size_t>(part.node)];
            // Parts a clip scales to nothing are hidden: they cost no draw.
            if (std::abs(glm::determinant(glm::mat3(node))) < 1e-9f) continue;
            DrawItem item;
            item.object = o;
            item.mesh.shape = MeshShape::Model;
            item.mesh.custom = part.key;
            item.model_mesh = &part.mesh;
            item.model = placed * node;
            // A negative index means no material; the part then keeps the DrawItem defaults, white
            // and without a picture.
            if (part.material >= 0) {
                const ModelMaterial& m = model->materials[static_cast<size_t>(part.material)];
                item.color = m.base_color;
                item.emissive = m.emissive;
                if (m.image >= 0) item.image = &model->images[static_cast<size_t>(m.image)];
            }
            out.items.push_back(std::move(item));
        }
        // True even if each part was hidden, so a model scaled away does not bring the object's
        // plain shape back.
        return true;
    }

    // Handles an object before its children; an inactive one ends the descent for its whole
    // subtree. Components are gone through twice because a collider may come before the renderer
    // that makes its debug shape needless.
    void visit(platform::ObjectData* d) {
        if (!d->active_in_hierarchy) return;
        const SceneObject o(d->id);
        bool has_renderer = false, has_collider = false;
        const platform::ModelView* model_view = nullptr;
        for (platform::Component* c : d->components) {
            // Presence is what counts, not being enabled: an object whose renderer is switched off
            // does not fall back to collider shapes.
            has_renderer |= dynamic_cast<platform::Renderer*>(c) != nullptr;
            has_collider |= dynamic_cast<platform::Collider*>(c) != nullptr;
            if (!model_view) model_view = dynamic_cast<platform::ModelView*>(c);
        }
        // The model stands in for the object's shape, whether a renderer or the debug view's.
        const bool modelled = model_view && add_model(*model_view, d->matrix());
        has_renderer |= modelled;
        for (platform::Component* c : d->components) {
            if (auto* r = dynamic_cast<platform::Renderer*>(c)) {
                if (r->is_active_and_enabled() && !modelled) add_renderer(*r, d->matrix(), out);
            } else if (auto* sp = dynamic_cast<platform::SpriteRenderer*>(c)) {
                if (sp->is_active_and_enabled()) add_sprite(*sp, d->matrix(), out);
            } else if (auto* col = dynamic_cast<platform::Collider*>(c)) {
                // A renderer draws the object itself; its colliders then need no debug shape.
                if (debug && !has_renderer && col->is_active_and_enabled()) add_collider(*col, out);
            } else if (auto* m = dynamic_cast<platform::MapMarker*>(c)) {
                if (m->shown && m->is_active_and_enabled()) out.minimap.dots.push_back({o.position(), m->colour});
            } else if (auto* mm = dynamic_cast<platform::MiniMap*>(c)) {
                // The first active map met in the walk is kept, and later ones are ignored.
                if (mm->is_active_and_enabled() && !minimap) minimap = mm;
            } else if (auto* shot = dynamic_cast<platform::Projectile*>(c)) {
                if (shot->is_active_and_enabled()) effects.saw_projectile(*shot);
            } else if (auto* blast = dynamic_cast<ExploreBody*>(c)) {
                if (blast->is_active_and_enabled()) effects.saw_blast(o, blast->radius);
            } else if (auto* conv = dynamic_cast<ConversionEffects*>(c)) {
                if (conv->is_active_and_enabled()) effects.saw_conversion(o);
            } else if (auto* ps = dynamic_cast<platform::ParticleSystem*>(c)) {
                for (const platform::Particle& p : ps->particles())
                    out.billboards.push_back({p.position, p.size, platform::ParticleSystem::drawn_color(p)});
            }
        }
        if (debug && !has_renderer && !has_collider && has_side_tag(o)) add_stand_in(o, out);
        if (o.compare_tag("coin") || o.compare_tag("health") || o.compare_tag("gunpick"))
            effects.saw_pickup(o, o.compare_tag("health") ? Vec4(1.0f, 0.3f, 0.35f, 1.0f)
                                  : o.compare_tag("coin") ? Vec4(1.0f, 0.8f, 0.2f, 1.0f)
                                                          : Vec4(0.4f, 0.8f, 1.0f, 1.0f));
        const std::string& n = d->name;
        // Matches the end of the name: "MainCamera" qualifies, "Camera2" does not. The length test
        // comes first because the subtraction is unsigned and would wrap for short names. Objects
        // with a MiniMap are left out so the map's eye cannot become the main view.
        if (n.size() >= 6 && n.compare(n.size() - 6, 6, "Camera") == 0 &&
            !o.get_component<platform::MiniMap>())
            camera_objects.push_back(o);
        for (platform::ObjectData* child : d->children) visit(child);
    }
};

}  // namespace

void SceneView::choose_camera(platform::World& world, const std::vector<SceneObject>& candidates,
                              SceneFrame& out) {
    // Must advance on each build, whichever camera wins, because wheel records use the same
    // counter.
    ++build_count_;
    // Cameras of the scene first: the deepest, then the newest.
    if (auto* render = world.find_service<platform::Render>()) {
        platform::Camera* best = nullptr;
        for (platform::Camera* c : render->cameras()) {
            // The minimap's own camera is skipped here too, whatever its depth.
            if (!c->is_active_and_enabled() || c->get_component<platform::MiniMap>()) continue;
            if (!best || c->depth > best->depth ||
                (c->depth == best->depth && c->enable_order() > best->enable_order()))
                best = c;
        }
        if (best) {
            out.camera.position = best->object().position();
            out.camera.rotation = best->object().rotation();
            out.camera.params = best->params();
            out.camera.source = best->object().path();
            // Forgets the fallback history: should the real cameras go away, all candidates start
            // level again and the last one in walk order wins.
            seen_since_.clear();
            return;
        }
    }
    // No camera component: the camera-named object shown most recently stands in for one.
    std::unordered_map<uint64_t, uint64_t> still;
    SceneObject pick;
    uint64_t pick_since = 0;
    for (SceneObject o : candidates) {
        const uint64_t k = key_of(o);
        auto it = seen_since_.find(k);
        // Keeps the build of first sight, or takes the current one for a newcomer. If A dates from
        // build 3 and B from 10, B is picked; if A vanishes and returns at 20, it counts as new
        // and wins.
        const uint64_t since = it != seen_since_.end() ? it->second : build_count_;
        still[k] = since;
        // The >= lets the later candidate in walk order win a tie.
        if (!pick || since >= pick_since) {
            pick = o;
            pick_since = since;
        }
    }
    // Replacing the map drops the candidates absent this time, which is what makes a returning one
    // count as new.
    seen_since_ = std::move(still);
    if (pick) {
        out.camera.position = pick.position();
        out.camera.rotation = pick.rotation();
        out.camera.params.far_clip = 3000.0f;
        out.camera.source = pick.path();
        return;
    }
    out.camera = ViewCamera{};
    // Looking along the negated position aims the default view at the world origin.
    out.camera.rotation = platform::quat_look_rotation(-out.camera.position);
}

void SceneView::build(platform::World& world, SceneFrame& out) {
    out.items.clear();
    out.billboards.clear();
    out.minimap = MiniMapView{};
    out.debug_shapes = debug_on(world);
    out.streaks.clear();
    // Passes build_count_ + 1 because the counter is raised only in choose_camera below. Without
    // the + 1, the previous-build test in wheel_angle would fail and wheels would stand still.
    Walk walk{out, out.debug_shapes, models, effects_, motion_, world.clock().time(), build_count_ + 1, {}, nullptr, {}};
    for (SceneObject r : world.roots())
        if (platform::ObjectData* d = r.data()) walk.visit(d);
    choose_camera(world, walk.camera_objects, out);
    // Objects gone for a while forget their wheels.
    if (build_count_ % 600 == 0)
        for (auto it = motion_.begin(); it != motion_.end();)
            it = build_count_ - it->second.seen > 600 ? motion_.erase(it) : std::next(it);
    // Has to follow the walk, whose saw_ calls tell the tracker what exists this frame.
    effects_.update(world, out);

    // Reset first, so a scene without an active light gets the defaults and not last frame's
    // light.
    out.light = LightView{};
    if (auto* render = world.find_service<platform::Render>())
        if (platform::Light* l = render->active_light()) {
            out.light.direction = l->direction();
            // Negative intensity gives black; there is no upper limit, so a strong light may
            // exceed 1.
            out.light.color = Vec3(l->color) * std::max(0.0f, l->intensity);
            out.light.ambient = std::clamp(l->ambient, 0.0f, 1.0f);
        }

    // The walk has already put the marker dots into out.minimap, so this part adds to it and must
    // not reset it.
    if (walk.minimap) {
        MiniMapView& m = out.minimap;
        m.shown = true;
        m.centre = walk.minimap->object().position();
        m.half_size = walk.minimap->view_half_size > 0.0f ? walk.minimap->view_half_size : 80.0f;
        // Added after the markers, so the white target dot is last in the list.
        if (walk.minimap->target)
            m.dots.push_back({walk.minimap->target.position(), Vec4(1.0f)});
        // Straight down from well above everything; north (+Z) at the top of the inset.
        m.camera.position = {m.centre.x, std::max(m.centre.y, 0.0f) + 500.0f, m.centre.z};
        // The explicit up vector is needed because the view runs straight along the y axis, where
        // world up gives no direction for the top of the picture.
        m.camera.rotation = platform::quat_look_rotation(Vec3(0, -1, 0), Vec3(0, 0, 1));
        m.camera.params.orthographic = true;
        m.camera.params.orthographic_size = m.half_size;
        m.camera.params.near_clip = 1.0f;
        m.camera.params.far_clip = 5000.0f;
        m.camera.source = walk.minimap->object().path();
    }
}

}  // namespace frontend
