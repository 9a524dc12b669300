/*
 * Implements the object handle: a call looks the id up in a process-wide table, and once the
 * object is gone getters return neutral values and setters do nothing. Pose setters store only the
 * local pose; the world ones first convert through the parent. A change marks the whole subtree
 * dirty, and the next read of a world pose recomputes it, parents first. Code that writes the
 * local pose fields directly must therefore call mark_pose_dirty() afterwards. Changes of activity
 * and of parent are passed on to the World once the object's own fields are updated.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectData.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Value.h"
#include "platform/core/World.h"
#include "platform/core/WorldDetail.h"

namespace platform {

namespace {
// Returned by reference when the object is gone, so these have to outlive the call.
const std::string kEmpty;
const std::vector<Component*> kNoComponents;

// A point is scaled, then rotated, then moved. With scale 2, a yaw of 90 and position (10, 0, 0),
// the local point (0, 0, 1) goes to (0, 0, 2), (2, 0, 0) and finally (12, 0, 0).
glm::mat4 local_matrix(const ObjectData& d) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), d.local_position);
    m *= glm::mat4_cast(d.local_rotation);
    m = glm::scale(m, d.local_scale);
    return m;
}
}  // namespace

SlotTable<ObjectData>& object_slots() {
    // Never destroyed: a world that outlives main (one held in a static) still looks its
    // objects up here while it tears down after the other statics are gone.
    static auto* table = new SlotTable<ObjectData>();
    return *table;
}

// Does not stop at children that are already dirty: their pose_version must still move on, or code
// comparing versions would miss this change.
void ObjectData::mark_pose_dirty() {
    world_dirty = true;
    ++pose_version;
    for (ObjectData* c : children) c->mark_pose_dirty();
}

// A clean object has clean ancestors, because mark_pose_dirty() reaches the whole subtree; that is
// why checking its own flag is enough. The rotation is cached apart from the matrix, whose axes
// also carry the scale.
const glm::mat4& ObjectData::matrix() const {
    if (world_dirty) {
        if (parent) {
            world_matrix = parent->matrix() * local_matrix(*this);
            world_rotation = glm::normalize(parent->rotation() * local_rotation);
        } else {
            world_matrix = local_matrix(*this);
            world_rotation = local_rotation;
        }
        world_dirty = false;
    }
    return world_matrix;
}

const Quat& ObjectData::rotation() const {
    // Called for its side effect: it refreshes both cached values.
    matrix();
    return world_rotation;
}

ObjectData* SceneObject::data() const { return object_slots().get(id_); }

World* SceneObject::world() const {
    ObjectData* d = data();
    return d ? d->world : nullptr;
}

const std::string& SceneObject::name() const {
    ObjectData* d = data();
    return d ? d->name : kEmpty;
}
void SceneObject::set_name(std::string name) {
    if (ObjectData* d = data()) d->name = std::move(name);
}
const std::string& SceneObject::tag() const {
    ObjectData* d = data();
    return d ? d->tag : kEmpty;
}
void SceneObject::set_tag(std::string tag) {
    if (ObjectData* d = data()) d->tag = std::move(tag);
}
bool SceneObject::compare_tag(std::string_view tag) const {
    ObjectData* d = data();
    return d && d->tag == tag;
}
int SceneObject::layer() const {
    ObjectData* d = data();
    return d ? d->layer : 0;
}
void SceneObject::set_layer(int layer) {
    ObjectData* d = data();
    if (!d) return;
    // Layer masks have 32 bits, one for each layer, so a number outside 0..31 could not be
    // represented in them.
    if (layer < 0 || layer > 31) {
        log_error("SceneObject '", path(), "': layer ", layer, " is outside 0..31; kept ", d->layer);
        return;
    }
    d->layer = layer;
}

bool SceneObject::active_self() const {
    ObjectData* d = data();
    return d && d->active_self;
}
bool SceneObject::active_in_hierarchy() const {
    ObjectData* d = data();
    return d && d->active_in_hierarchy;
}
void SceneObject::set_active(bool active) {
    ObjectData* d = data();
    if (!d || d->active_self == active) return;
    d->active_self = active;
    // The World hears only of real changes, after the flag is set. An object still being staged
    // just keeps the flag.
    if (d->world && d->in_world) detail::WorldAccess::on_active_changed(*d->world, d);
}

Vec3 SceneObject::local_position() const {
    ObjectData* d = data();
    return d ? d->local_position : Vec3(0.0f);
}
void SceneObject::set_local_position(const Vec3& p) {
    if (ObjectData* d = data()) {
        d->local_position = p;
        d->mark_pose_dirty();
    }
}
Quat SceneObject::local_rotation() const {
    ObjectData* d = data();
    return d ? d->local_rotation : quat_identity();
}
void SceneObject::set_local_rotation(const Quat& q) {
    if (ObjectData* d = data()) {
        // Normalising here keeps the rounding of repeated rotate() calls from building up into a
        // quaternion that is no longer a rotation.
        d->local_rotation = glm::normalize(q);
        d->mark_pose_dirty();
    }
}
Vec3 SceneObject::local_scale() const {
    ObjectData* d = data();
    return d ? d->local_scale : Vec3(1.0f);
}
void SceneObject::set_local_scale(const Vec3& s) {
    if (ObjectData* d = data()) {
        d->local_scale = s;
        d->mark_pose_dirty();
    }
}
Vec3 SceneObject::local_euler_angles() const { return euler_deg_from_quat(local_rotation()); }
void SceneObject::set_local_euler_angles(const Vec3& deg) {
    set_local_rotation(quat_from_euler_deg(deg));
}

Vec3 SceneObject::position() const {
    ObjectData* d = data();
    return d ? Vec3(d->matrix()[3]) : Vec3(0.0f);
}
void SceneObject::set_position(const Vec3& p) {
    ObjectData* d = data();
    if (!d) return;
    // Under an unrotated, unscaled parent at (10, 0, 0), the world position (12, 0, 0) is stored
    // as (2, 0, 0).
    d->local_position = d->parent ? Vec3(glm::inverse(d->parent->matrix()) * Vec4(p, 1.0f)) : p;
    d->mark_pose_dirty();
}
Quat SceneObject::rotation() const {
    ObjectData* d = data();
    return d ? d->rotation() : quat_identity();
}
void SceneObject::set_rotation(const Quat& q) {
    ObjectData* d = data();
    if (!d) return;
    const Quat n = glm::normalize(q);
    // World is parent * local, so the parent's inverse has to go on the left.
    d->local_rotation = d->parent ? glm::normalize(glm::inverse(d->parent->rotation()) * n) : n;
    d->mark_pose_dirty();
}
Vec3 SceneObject::euler_angles() const { return euler_deg_from_quat(rotation()); }
void SceneObject::set_euler_angles(const Vec3& deg) { set_rotation(quat_from_euler_deg(deg)); }
// Multiplies axis by axis and ignores rotation: a local (3, 1, 1) under a parent of (2, 1, 1)
// gives (6, 1, 1) even when the child is turned. For uneven scales under rotation this is an
// approximation.
Vec3 SceneObject::lossy_scale() const {
    Vec3 s(1.0f);
    for (ObjectData* d = data(); d; d = d->parent) s *= d->local_scale;
    return s;
}
void SceneObject::set_position_and_rotation(const Vec3& p, const Quat& q) {
    set_position(p);
    set_rotation(q);
}

Vec3 SceneObject::forward() const { return rotation() * kVec3Forward; }
Vec3 SceneObject::right() const { return rotation() * kVec3Right; }
Vec3 SceneObject::up() const { return rotation() * kVec3Up; }
void SceneObject::translate(const Vec3& delta_world) { set_position(position() + delta_world); }
// The offset is turned but not scaled: at a world yaw of 90, (0, 0, 1) moves the object by (1, 0,
// 0) whatever its scale.
void SceneObject::translate_local(const Vec3& delta_local) {
    set_position(position() + rotation() * delta_local);
}
void SceneObject::rotate(const Vec3& euler_deg) {
    // Multiplying on the right turns the object around its own axes; on the left it would turn
    // around the parent's.
    set_local_rotation(local_rotation() * quat_from_euler_deg(euler_deg));
}
void SceneObject::look_at(const Vec3& target, const Vec3& up) {
    const Vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    set_rotation(quat_look_rotation(dir, up));
}
Vec3 SceneObject::transform_point(const Vec3& local) const {
    ObjectData* d = data();
    return d ? Vec3(d->matrix() * Vec4(local, 1.0f)) : local;
}
Vec3 SceneObject::inverse_transform_point(const Vec3& world) const {
    ObjectData* d = data();
    return d ? Vec3(glm::inverse(d->matrix()) * Vec4(world, 1.0f)) : world;
}
Vec3 SceneObject::transform_direction(const Vec3& local) const { return rotation() * local; }
Vec3 SceneObject::inverse_transform_direction(const Vec3& world) const {
    return glm::inverse(rotation()) * world;
}
// A live object starts at 1, so 0 means the object is gone.
uint64_t SceneObject::pose_version() const {
    ObjectData* d = data();
    return d ? d->pose_version : 0;
}

SceneObject SceneObject::parent() const {
    ObjectData* d = data();
    return d && d->parent ? SceneObject(d->parent->id) : SceneObject();
}

void SceneObject::set_parent(SceneObject new_parent, bool keep_world) {
    ObjectData* d = data();
    if (!d) return;
    // Null for an empty handle and for a destroyed parent alike; both make the object a root.
    ObjectData* p = new_parent.data();
    if (p == d->parent) return;
    // Starts at the new parent itself, so making an object its own parent is refused too. A cycle
    // would keep path(), lossy_scale() and mark_pose_dirty() from ever ending.
    for (ObjectData* a = p; a; a = a->parent)
        if (a == d) {
            log_error("SceneObject '", path(), "': cannot become a child of its own descendant '",
                      new_parent.path(), "'");
            return;
        }
    if (p && p->world != d->world) {
        log_error("SceneObject '", path(), "': parent '", new_parent.path(),
                  "' belongs to another world");
        return;
    }
    // Read before the links change, since these values come through the old parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossy_scale();
    ObjectData* old = d->parent;
    if (old) {
        auto& ch = old->children;
        ch.erase(std::remove(ch.begin(), ch.end(), d), ch.end());
    }
    d->parent = p;
    if (p) p->children.push_back(d);
    if (keep_world) {
        d->local_position = p ? Vec3(glm::inverse(p->matrix()) * Vec4(wp, 1.0f)) : wp;
        d->local_rotation = p ? glm::normalize(glm::inverse(p->rotation()) * wr) : wr;
        if (p) {
            // A world scale of 6 under a parent scale of 2 becomes a local 3. Where the parent's
            // scale is 0, the world value is kept instead of dividing by it.
            const Vec3 ps = SceneObject(p->id).lossy_scale();
            d->local_scale = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                  ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            d->local_scale = ws;
        }
    }
    d->mark_pose_dirty();
    // Comes last, when links and pose already agree; `old` is null if the object was a root.
    if (d->world) detail::WorldAccess::on_parent_changed(*d->world, d, old);
}

int SceneObject::child_count() const {
    ObjectData* d = data();
    return d ? static_cast<int>(d->children.size()) : 0;
}
SceneObject SceneObject::child(int index) const {
    ObjectData* d = data();
    if (!d || index < 0 || index >= static_cast<int>(d->children.size())) return {};
    return SceneObject(d->children[index]->id);
}
// Takes one name per round: "Arm/Hand" finds the child Arm, then Hand below it. The first child
// with a matching name is final, so if two are called Arm and only the second has a Hand, the
// result is null. An empty path gives the object itself.
SceneObject SceneObject::find_child(std::string_view path) const {
    ObjectData* d = data();
    while (d && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        ObjectData* next = nullptr;
        for (ObjectData* c : d->children)
            if (c->name == part) {
                next = c;
                break;
            }
        d = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return d ? SceneObject(d->id) : SceneObject();
}
int SceneObject::sibling_index() const {
    ObjectData* d = data();
    if (!d || !d->parent) return 0;
    auto& ch = d->parent->children;
    return static_cast<int>(std::find(ch.begin(), ch.end(), d) - ch.begin());
}
void SceneObject::set_sibling_index(int index) {
    ObjectData* d = data();
    if (!d || !d->parent) return;
    auto& ch = d->parent->children;
    ch.erase(std::remove(ch.begin(), ch.end(), d), ch.end());
    // Clamped after the removal, so the index is the final position: in A, B, C, moving A to 2
    // leaves B, C and gives B, C, A. An index of 9 does the same.
    index = std::clamp(index, 0, static_cast<int>(ch.size()));
    ch.insert(ch.begin() + index, d);
}
SceneObject SceneObject::root() const {
    ObjectData* d = data();
    if (!d) return {};
    while (d->parent) d = d->parent;
    return SceneObject(d->id);
}
// An object counts as a child of itself. A destroyed ancestor gives false, as the loop ends before
// it would compare null with null.
bool SceneObject::is_child_of(SceneObject ancestor) const {
    ObjectData* a = ancestor.data();
    for (ObjectData* d = data(); d; d = d->parent)
        if (d == a) return true;
    return false;
}
std::string SceneObject::path() const {
    ObjectData* d = data();
    if (!d) return "<destroyed>";
    std::string out = d->name;
    for (ObjectData* p = d->parent; p; p = p->parent) out = p->name + "/" + out;
    return out;
}

const std::vector<Component*>& SceneObject::components() const {
    ObjectData* d = data();
    return d ? d->components : kNoComponents;
}

Component* SceneObject::get_component(const TypeInfo& type) const {
    const ObjectData* d = data();
    if (!d) return nullptr;
    for (Component* c : d->components)
        if (c->type() && c->type()->is_a(type)) return c;
    return nullptr;
}

Component* SceneObject::add_component_of(std::string_view type_name) {
    ObjectData* d = data();
    if (!d) return nullptr;
    const TypeInfo* t = TypeRegistry::find(type_name);
    if (!t || !t->create) {
        log_error("SceneObject '", path(), "': no component type '", type_name, "' to add");
        return nullptr;
    }
    Component* c = t->create();
    // Ownership passes to the object here, and on an active object in a world the component is
    // already enabled when this returns.
    attach_component(*this, c);
    return c;
}

void SceneObject::collect_in_children(bool include_inactive, bool (*match)(Component*),
                                      std::vector<Component*>& out, bool first_only) const {
    ObjectData* root = data();
    if (!root) return;
    std::vector<ObjectData*> stack{root};
    while (!stack.empty()) {
        ObjectData* d = stack.back();
        stack.pop_back();
        // A staged object is not active in any hierarchy yet, so it is judged by its own flag
        // alone, on the next line. Either test skips the children as well, since they are pushed
        // only further down.
        if (!include_inactive && !d->active_in_hierarchy && d->in_world) continue;
        if (!include_inactive && !d->active_self) continue;
        for (Component* c : d->components)
            if (match(c)) {
                out.push_back(c);
                if (first_only) return;
            }
        // Pushed in reverse so that the first child is popped first: its whole subtree is visited
        // before the second child, which fixes the order of `out` and what first_only returns.
        for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) stack.push_back(*it);
    }
}

void SceneObject::send_message(std::string_view op) const { send_message(op, Value()); }

void SceneObject::send_message(std::string_view op, const Value& arg) const {
    ObjectData* d = data();
    // Like the engines our designers know: inactive objects get no messages.
    if (!d || !d->active_in_hierarchy) return;
    // Ids, not pointers: a receiver may add components, or destroy some, while we walk.
    std::vector<SlotId> ids;
    // The list is fixed before the first call, so components added by a receiver do not get this
    // message, and one destroyed meanwhile is skipped when its id no longer resolves.
    ids.reserve(d->components.size());
    for (Component* c : d->components) ids.push_back(c->id());
    const SlotId self = id_;
    for (SlotId cid : ids) {
        if (!object_slots().get(self)) return;  // destroyed immediately by a receiver
        Component* c = component_slots().get(cid);
        if (!c) continue;
        const TypeInfo* t = c->type();
        if (!t) continue;
        const OpInfo* o = t->find_op(op);
        if (!o) continue;
        // A false result means the operation refused this kind of argument; it is logged and the
        // remaining components still get the message.
        if (!o->call(*c, arg))
            log_error("message '", op, "' to '", path(), "': ", t->name, ".", op,
                      " does not take a ", arg.kind_name(), " argument");
    }
}

}  // namespace platform
