#pragma once
// The world: owns the objects of the loaded scene (and those kept across loads), runs the frame
// loop and the lifecycle hooks in their documented order, and holds the services.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectData.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Service.h"

namespace platform {

namespace detail {
class WorldAccess;
}

class World {
public:
    /// A world with no objects; its generator starts from seed. It becomes World::current().
    explicit World(uint64_t seed = 1);
    /// Destroys every object (hooks run), then the services, newest first.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The most recently created world still alive (game code's "the engine").
    static World* current();

    /// Game and real time, the time scale and the fixed step.
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    /// The one seeded generator every random draw of the game goes through.
    Random& random() { return random_; }
    /// The delayed calls and sequences of the world's behaviours.
    Scheduler& scheduler() { return scheduler_; }

    // Objects.
    /// Creates an empty object, active, at the origin (under parent when given).
    SceneObject create_object(std::string name, SceneObject parent = {});
    /// Destroys the object and its subtree at the end of the frame.
    void destroy(SceneObject object);
    /// Destroys the object once delay_s of game time has passed (frozen at time scale 0).
    void destroy(SceneObject object, float delay_s);
    /// Destroys at once, hooks included: scene unload, teardown and tests; game code uses destroy.
    void destroy_immediate(SceneObject object);
    /// The object (a root, or the root of its hierarchy) survives scene loads.
    void keep_across_loads(SceneObject object);

    // Finding.
    /// First active object with that name, or the active object at that path ("Canvas/Panel").
    SceneObject find(std::string_view name_or_path) const;
    /// Object at a path from the roots, active or not.
    SceneObject find_path(std::string_view path) const;
    /// First active object with that tag, in hierarchy order; none if there is none.
    SceneObject find_with_tag(std::string_view tag) const;
    /// Every active object with that tag, in hierarchy order.
    std::vector<SceneObject> find_all_with_tag(std::string_view tag) const;
    /// First component of type T in hierarchy order (active objects unless include_inactive).
    /// Like every component pointer, valid until the end of the frame; keep a Handle beyond it.
    template <typename T>
    T* find_first(bool include_inactive = false) const;
    /// Every component of type T in hierarchy order; pointers as for find_first.
    template <typename T>
    std::vector<T*> find_all(bool include_inactive = false) const;
    /// The root objects, active or not, in the order they became roots.
    std::vector<SceneObject> roots() const;

    // Frames.
    /// Runs one frame of real_dt_s (unscaled) seconds.
    void step(float real_dt_s);
    /// Runs frames of dt_s until `seconds` of real time have passed; returns frames run.
    int run_for(float seconds, float dt_s);
    /// True while step() runs (inside any hook of a frame).
    bool in_frame() const { return in_frame_; }

    // Services.
    /// The service of type S, created on first use with S(World&).
    template <typename S>
    S& service();
    /// The service of type S if it exists already; null otherwise (never creates one).
    template <typename S>
    S* find_service() const;

    /// Number of objects in the world.
    size_t object_count() const { return object_count_; }

private:
    // Engine internal (scene staging and the hooks behind SceneObject and Component): reached
    // through detail::WorldAccess (WorldDetail.h), documented there.
    friend class detail::WorldAccess;
    ObjectData* new_object(std::string name);
    void adopt(SceneObject staged_root, SceneObject parent);
    void adopt_all(const std::vector<SceneObject>& staged_roots);
    void announce_scene_loaded();
    void discard_staged(SceneObject staged_root);
    void on_active_changed(ObjectData* d);
    void on_parent_changed(ObjectData* d, ObjectData* old_parent);
    void on_component_added(ObjectData* d, Component* c);
    void refresh_live(Behaviour& b);

    void visit(bool include_inactive, const std::function<bool(ObjectData*)>& fn) const;
    void register_subtree(ObjectData* d);
    void register_behaviours(ObjectData* d);
    void register_behaviour(Behaviour& b);
    void propagate_active(ObjectData* d);
    void run_starts();
    void run_destroys();
    void destroy_now(ObjectData* d);
    void disable_subtree(ObjectData* d);
    void destroy_hooks(ObjectData* d);
    void free_subtree(ObjectData* d);
    void compact_lists();
    void add_service(std::type_index type, std::unique_ptr<Service> s);
    void sort_phases();

    Clock clock_;
    Random random_;
    Scheduler scheduler_;
    std::vector<ObjectData*> roots_;
    std::vector<Behaviour*> update_;
    std::vector<Behaviour*> fixed_update_;
    std::vector<Behaviour*> late_update_;
    std::vector<Behaviour*> start_queue_;
    std::vector<SceneObject> destroy_queue_;
    struct TimedDestroy {
        SceneObject object;
        double due;
    };
    std::vector<TimedDestroy> timed_destroys_;
    bool lists_dirty_ = false;
    bool phases_dirty_ = false;
    bool walking_end_of_frame_ = false;
    bool tearing_down_ = false;
    bool in_frame_ = false;
    size_t object_count_ = 0;
    World* previous_ = nullptr;

    std::vector<std::unique_ptr<Service>> services_;
    std::vector<Service*> phase_order_;
    std::unordered_map<std::type_index, Service*> service_map_;
};

template <typename T>
T* World::find_first(bool include_inactive) const {
    T* found = nullptr;
    visit(include_inactive, [&](ObjectData* d) {
        for (Component* c : d->components)
            if (auto* t = dynamic_cast<T*>(c)) {
                found = t;
                return false;
            }
        return true;
    });
    return found;
}

template <typename T>
std::vector<T*> World::find_all(bool include_inactive) const {
    std::vector<T*> out;
    visit(include_inactive, [&](ObjectData* d) {
        for (Component* c : d->components)
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return true;
    });
    return out;
}

template <typename S>
S& World::service() {
    auto it = service_map_.find(std::type_index(typeid(S)));
    if (it != service_map_.end()) return static_cast<S&>(*it->second);
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    add_service(std::type_index(typeid(S)), std::move(s));
    return ref;
}

template <typename S>
S* World::find_service() const {
    auto it = service_map_.find(std::type_index(typeid(S)));
    return it == service_map_.end() ? nullptr : static_cast<S*>(it->second);
}

}  // namespace platform
