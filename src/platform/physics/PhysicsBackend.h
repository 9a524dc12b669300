#pragma once
// Engine internal: the Bullet side of the physics service. Only the physics .cpp files include
// this header; game code sees Physics.h and the components.
//
// Every active collider has an entry. Entries live in units, one Bullet object each:
//   Static      a collider without a body: follows its object when code moves it;
//   Body        a Rigidbody with the solid colliders on its object and on children without a
//               body of their own (one shape, or a compound of several);
//   Satellite   a trigger collider of a body: moves with it but pushes nothing, so a body can
//               carry a trigger volume without that volume bumping into walls;
//   Controller  a character controller's capsule.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectData.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerIndex.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform::physics_detail {

inline btVector3 bt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion bt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat gl(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// Broadphase proxies carry our own data (Bullet's group/mask test is never used: the pair
// filter and every query callback here decide for themselves):
//   group: the kind of unit, plus kTriggerBit for trigger volumes;
//   mask:  the layer bits of the unit's colliders, so rays drop other layers while they walk
//          the tree, without touching anything else. (Overlap queries use the layer indexes.)
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kMovingGroup = btBroadphaseProxy::CharacterFilter;  // satellites, controllers
constexpr int kTriggerBit = 1 << 30;

/// Whether a proxy may answer a query for `mask`, with or without triggers.
inline bool proxy_passes(const btBroadphaseProxy* p, uint32_t mask, bool triggers) {
    return (static_cast<uint32_t>(p->m_collisionFilterMask) & mask) &&
           (triggers || !(p->m_collisionFilterGroup & kTriggerBit));
}

inline std::string path_of(const ObjectData* d) {
    return SceneObject(d->id).path();
}

/// True when two shapes have the same kind and sizes (then no rebuild is needed).
bool same_sizes(const WorldShape& a, const WorldShape& b);

enum class UnitKind : uint8_t { Static, Body, Satellite, Controller };

struct Unit;

/// The unit behind a broadphase proxy, or null for an object that is not ours.
inline const Unit* unit_of(const btBroadphaseProxy* p) {
    auto* co = static_cast<const btCollisionObject*>(p->m_clientObject);
    return co ? static_cast<const Unit*>(co->getUserPointer()) : nullptr;
}

struct ColliderEntry {
    Collider* collider = nullptr;
    ObjectData* data = nullptr;  // the collider's object; valid while the entry exists
    uint32_t order = 0;          // creation order of the collider
    uint32_t reg = 0;            // new for every stay in the world: names contact pairs
    Unit* unit = nullptr;
    int child = -1;  // index in the body's compound, -1 when it is the unit's whole shape
    bool trigger = false;
    bool pending = false;                     // waiting to be placed in a unit
    size_t index = 0;                         // in PhysicsBackend::entries_
    ShapeFields fields;                       // what the shape was built from
    WorldShape built;                         // the sizes it was built with
    std::shared_ptr<btCollisionShape> shape;  // primitives of the same size share one
    // Triangle data behind a mesh shape.
    std::vector<btScalar> mesh_vertices;
    std::vector<int> mesh_indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_array;
    btTransform frame = btTransform::getIdentity();  // relative to its body object (bodies only)
    uint64_t pose_version = 0;                       // of its object, for colliders on children
    std::vector<ColliderEntry*> ignored;             // colliders it passes through
    IndexSlot slot;                                  // its item in its layer's index
    // Whether any behaviour besides physics components may hear its contacts.
    bool listeners = false;
    size_t listeners_seen = static_cast<size_t>(-1);  // component counts when last checked
};

struct BodyFields {
    float mass = 1.0f;
    float drag = 0.0f;
    float angular_drag = 0.0f;
    int constraints = 0;
    bool use_gravity = true;
    bool kinematic = false;
    bool continuous = false;
    /// Bitwise for the numbers, so a NaN compares equal to itself and is logged once.
    bool same(const BodyFields& o) const;
};

class PhysicsBackend;

inline QueryShape query_shape(const ColliderEntry& e) {
    return {e.built.kind,   e.built.axis,         e.built.half_extents,
            e.built.radius, e.built.half_segment, e.shape.get()};
}

/// Hands Bullet's poses of active dynamic bodies to the write-back list.
class BodyMotion final : public btMotionState {
public:
    BodyMotion(PhysicsBackend& backend, Unit& unit) : backend_(backend), unit_(unit) {}
    void getWorldTransform(btTransform& out) const override { out = xf; }
    void setWorldTransform(const btTransform& t) override;
    btTransform xf = btTransform::getIdentity();

private:
    PhysicsBackend& backend_;
    Unit& unit_;
};

struct Unit {
    // What the per-step passes read, together at the front.
    UnitKind kind = UnitKind::Static;
    bool hot = false;  // checked before every query, not only at steps
    bool in_world = false;
    bool has_trigger = false;
    bool shape_dirty = false;
    bool fields_set = false;
    bool index_dirty = false;  // its items wait to be brought up to date (index_dirty_)
    BodyFields fields;         // as applied (bad values replaced)
    int64_t hot_until = 0;
    int hot_layer = 0;  // which of hot_ holds it
    size_t hot_index = 0;
    size_t index_dirty_at = 0;
    size_t mover_index = 0;      // bodies and controllers: in movers_
    size_t index = 0;            // in PhysicsBackend::units_ and watch_
    ObjectData* data = nullptr;  // the object the unit follows (the body's object for bodies)
    std::unique_ptr<btCollisionObject> object;

    std::vector<ColliderEntry*> colliders;  // bodies: the solid colliders attached
    std::vector<ColliderEntry*> children;   // those with a shape, in compound child order
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<BodyMotion> motion;
    btTransform offset = btTransform::getIdentity();  // Bullet pose = object pose × offset
    btTransform offset_inverse = btTransform::getIdentity();
    Rigidbody* rb = nullptr;
    CharacterController* cc = nullptr;
    Unit* body = nullptr;           // satellites: the body they belong to
    std::vector<Unit*> satellites;  // bodies: their trigger colliders
    BodyFields raw_fields;          // as the component held them when last applied
    float damping_dt = 0.0f;
    btVector3 pre_velocity{0.0f, 0.0f, 0.0f};  // bodies: at the start of the last step
    uint32_t layer_bits = 0;                   // of its colliders, as the proxy holds them

    btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
    bool dynamic() const { return kind == UnitKind::Body && !fields.kinematic; }
    /// The body this unit belongs to (itself for a body, null for static and controllers).
    const Unit* owner_body() const {
        return kind == UnitKind::Body ? this : kind == UnitKind::Satellite ? body : nullptr;
    }
};

/// One touching pair of colliders, side 0 being the one that joined the world first.
struct PairRecord {
    uint64_t key = 0;
    Handle<Collider> collider[2];
    SceneObject object[2];
    Vec3 point{0.0f};
    Vec3 normal{0.0f};        // from side 1 towards side 0
    Vec3 velocity_1_0{0.0f};  // side 1's velocity minus side 0's, as the step began
    bool trigger = false;
    bool told[2] = {false, false};  // that side heard the enter
};

class PhysicsBackend {
public:
    explicit PhysicsBackend(World& world);
    ~PhysicsBackend();
    PhysicsBackend(const PhysicsBackend&) = delete;
    PhysicsBackend& operator=(const PhysicsBackend&) = delete;

    // Components joining and leaving the world.
    void add_collider(Collider& c);
    void remove_collider(Collider& c);
    void add_body(Rigidbody& rb);
    void remove_body(Rigidbody& rb);
    static Rigidbody* body_of(const ColliderEntry& e);

    // Frame phases.
    void begin_frame() { full_sync_due_ = true; }
    void step(float dt_s);
    enum class SyncLevel {
        Hot,         // what moved recently, bodies and characters (every query)
        Poses,       // every object's pose, layer and components (first query after a step)
        Step,        // Poses, body fields, and a slice of the collider fields (every step)
        Everything,  // every field of everything (sync_transforms)
    };
    /// Brings Bullet up to date with the objects. At the Hot level only what may be on the
    /// mask's layers is looked at.
    void sync(SyncLevel level, uint32_t mask = ~0u);

    // Queries (PhysicsQueries.cpp).
    void overlap_sphere(const Vec3& centre, float radius, uint32_t mask, size_t max_results,
                        QueryTriggers triggers, std::vector<Collider*>& out);
    void overlap_box(const Vec3& centre, const Vec3& half_extents, uint32_t mask,
                     size_t max_results, QueryTriggers triggers, std::vector<Collider*>& out);
    bool raycast(const Vec3& origin, const Vec3& direction, float max_distance, uint32_t mask,
                 QueryTriggers triggers, RaycastHit& hit);
    void ignore(Collider& a, Collider& b, bool ignore);
    bool ignoring(const Collider& a, const Collider& b) const;

    // Bodies.
    /// The body unit brought up to date with its fields, or null when not in the world.
    Unit* ready(Rigidbody& rb);
    /// The unit's body, woken, for code to push; null for a kinematic body, or when `numbers`
    /// is false (logged: "<what> that is not a number; ignored").
    btRigidBody* pushable(Unit& u, bool numbers, const char* what);
    void add_force(Unit& u, const Vec3& force, ForceMode mode);
    void add_torque(Unit& u, const Vec3& torque, ForceMode mode);
    void add_force_at(Unit& u, const Vec3& force, const Vec3& point, ForceMode mode);
    void set_velocity(Unit& u, const Vec3& v);

    // Character controllers (PhysicsController.cpp).
    CollisionFlags move_controller(CharacterController& cc, const Vec3& motion);

    Vec3 gravity() const { return gl(world_->getGravity()); }
    void set_gravity(const Vec3& g);
    bool queries_hit_triggers = true;
    size_t body_count() const { return body_count_; }
    size_t collider_count() const { return entries_.size(); }
    int64_t step_count() const { return step_count_; }

    /// True when a collider of one unit ignores one of the other.
    bool units_ignored(const Unit& a, const Unit& b) const;
    /// Whether the entry is on the mask's layers and allowed by the trigger choice.
    static bool passes(const ColliderEntry& e, uint32_t mask, bool triggers) {
        return ((mask >> (e.data->layer & 31)) & 1u) && (triggers || !e.trigger);
    }
    ColliderEntry* entry_at(const btCollisionObject* co, int child_index) const;
    /// The overlap index of a layer, up to date (tests and diagnostics).
    const LayerIndex& layer_index(int layer);

    // Used by BodyMotion during a step.
    std::vector<Unit*> moved_;

private:
    friend struct PairFilter;
    // Units and entries.
    void flush_pending();
    void attach(ColliderEntry& e);
    void detach(ColliderEntry& e, bool rebuild_body);
    Unit* find_body_unit(const ColliderEntry& e) const;
    Unit& new_unit(UnitKind kind, ObjectData* data);
    void destroy_unit(Unit& u);
    void make_single_unit(ColliderEntry& e, UnitKind kind, Unit* body);
    void create_body(Rigidbody& rb);
    void adopt_children(Unit& body);
    void rebuild_body(Unit& u);
    /// The body's shape is rebuilt at the end of the current flush.
    void mark_dirty(Unit& body);
    bool build_shape(ColliderEntry& e, const WorldShape& ws, bool convex_only);
    void add_to_world(Unit& u);
    void remove_from_world(Unit& u);
    void set_trigger_flags(Unit& u);
    /// Brings the proxy's layer bits and the unit's listener flag up to date.
    void refresh_tags(Unit& u);
    void forget_ignores(ColliderEntry& e);

    // Keeping Bullet in step with the objects.
    /// Reads the unit's fields and pose and applies what changed.
    void update(Unit& u, std::vector<ColliderEntry*>& reattach);
    bool changed(const Unit& u) const;
    void mark_seen(Unit& u);
    void place(Unit& u);
    void place_single(Unit& u);
    void forget_contacts_after_jump(Unit& u, const btVector3& was);
    void apply_body_fields(Unit& u);
    void apply_damping(Unit& u);
    void mark_hot(Unit& u);
    void add_hot(Unit& u);
    void remove_hot(Unit& u);
    void write_back();
    btTransform object_pose(const ObjectData* d) const;

    // The layer indexes (PhysicsQueries.cpp).
    /// The unit's items are brought up to date before the next overlap query.
    void touch(Unit& u);
    /// Files the unit's colliders in their layers' indexes as Bullet holds them now.
    void index_unit(Unit& u);
    void unindex(ColliderEntry& e);
    /// Brings every touched unit's items up to date.
    void refresh_index();

    // Contacts (PhysicsContacts.cpp).
    void collect_contacts();
    void deliver_contacts();
    bool has_listeners(ColliderEntry& e) const;

    // Queries helpers.
    bool hits_triggers(QueryTriggers t) const;
    static bool box_touches(const QueryShape& s, const btTransform& xf, const Vec3& centre,
                            const Vec3& half_extents);
    /// Sorts what find_overlaps kept by creation order into out.
    static void finish_overlap(std::vector<std::pair<uint32_t, Collider*>>& found,
                               std::vector<Collider*>& out);
    /// Fills found_ with the first max_results (by creation order) colliders on the mask's
    /// layers whose box touches [lo, hi] and that pass the exact test.
    template <typename Test>
    void find_overlaps(const Vec3& lo, const Vec3& hi, bool sphere, const Vec3& centre,
                       float radius, uint32_t mask, size_t max_results, bool triggers, Test&& test);

    // Controllers.
    void recover_from_penetration(Unit& u, btVector3& pos);
    bool sweep(Unit& u, const btConvexShape& shape, const btVector3& from, const btVector3& to,
               btScalar& fraction, btVector3& normal);

    World& owner_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    btEmptyShape empty_shape_;

    std::vector<std::unique_ptr<Unit>> units_;
    /// Beside units_ (same index): what each unit's object looked like when last synced.
    struct Watch {
        const ObjectData* data;
        uint64_t seen;  // pose version
        int layer;
        size_t components;  // count; components are only ever added
    };
    std::vector<Watch> watch_;
    std::vector<Unit*> changed_;
    /// Primitive shapes by kind and size, shared by every collider of that size.
    struct ShapeKey {
        uint32_t words[5];
        bool operator==(const ShapeKey&) const = default;
    };
    struct ShapeKeyHash {
        size_t operator()(const ShapeKey& k) const;
    };
    std::unordered_map<ShapeKey, std::weak_ptr<btCollisionShape>, ShapeKeyHash> shape_cache_;
    size_t shapes_made_ = 0;
    std::shared_ptr<btCollisionShape> shared_shape(const WorldShape& ws);
    std::vector<ColliderEntry*> reattach_;
    size_t field_cursor_ = 0;
    std::vector<std::unique_ptr<ColliderEntry>> entries_;
    // Static colliders and triggers moved recently, by layer (the last: no shape), so a query
    // looks only at those that may be on its layers.
    std::array<std::vector<Unit*>, 33> hot_;
    std::vector<Unit*> hot_changed_;
    std::vector<Unit*> movers_;        // bodies and controllers: checked before every query
    std::vector<Unit*> awake_;         // bodies awake as this step began
    std::vector<Unit*> dirty_bodies_;  // shapes to rebuild when the flush ends
    std::vector<Collider*> pending_colliders_;
    std::vector<Rigidbody*> pending_bodies_;
    size_t body_count_ = 0;
    uint32_t next_reg_ = 1;
    int64_t step_count_ = 0;
    bool full_sync_due_ = true;
    float dt_s_ = 0.02f;
    bool flushing_ = false;
    size_t units_at_last_rebuild_ = 0;

    std::vector<PairRecord> pairs_;      // touching after the last step, sorted by key
    std::vector<PairRecord> new_pairs_;  // being gathered
    struct Event {
        uint8_t kind;    // 0 enter, 1 stay, 2 exit
        uint32_t index;  // into pairs_ (enter, stay) or ended_ (exit)
    };
    std::vector<Event> events_;
    std::vector<PairRecord> ended_;
    bool delivering_ = false;
    std::vector<std::pair<uint32_t, Collider*>> found_;  // reused by the overlap queries
    std::array<LayerIndex, 32> index_;
    std::vector<std::pair<uint32_t, const IndexItem*>> candidates_;  // reused by the overlaps
    std::vector<Unit*> index_dirty_;                                 // touched units
};

inline PhysicsBackend& backend_of(Physics& physics) { return *physics.backend_; }

}  // namespace platform::physics_detail
