#pragma once
// Component: anything attached to a scene object. Behaviour: a component with an enabled flag
// and the lifecycle hooks the world calls (see docs/engine-core.md for the exact order).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Contact.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/core/SlotTable.h"

namespace platform {

struct TypeInfo;
class World;
class Clock;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    /// The object carrying this component (null once the object is destroyed).
    SceneObject object() const { return object_; }
    /// The world the object lives in. Only valid while the object exists.
    World& world() const { return *world_; }
    /// The id behind Handle<T>; empty until the component is attached.
    SlotId id() const { return id_; }
    /// The registered type, or null for a type that was never described.
    const TypeInfo* type() const { return type_; }
    /// The registered type name, or "?" for an undescribed type.
    const char* type_name() const;

    /// The first T on this component's object, or null (as SceneObject::get_component).
    template <typename T>
    T* get_component() const {
        return object_.get_component<T>();
    }

private:
    friend void attach_component(SceneObject, Component*);
    friend class World;
    SceneObject object_;
    World* world_ = nullptr;  // cached: behaviours ask for it every frame
    SlotId id_{};
    const TypeInfo* type_ = nullptr;
};

/// The process-wide table of live components, behind every Handle.
SlotTable<Component>& component_slots();

/// Which hooks a behaviour type overrides; the world only walks the lists that need it.
enum HookBits : uint8_t {
    kHookUpdate = 1 << 0,
    kHookFixedUpdate = 1 << 1,
    kHookLateUpdate = 1 << 2,
};

class Behaviour : public Component {
public:
    /// The own enabled flag (true by default), whatever the object's activity.
    bool enabled() const { return enabled_; }
    /// Enabling runs on_enable now (if the object is active), disabling runs on_disable now.
    void set_enabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool is_active_and_enabled() const { return live_; }

    // Lifecycle hooks (order and rules: docs/architecture.md, "The core model").
    /// Once, when the object is first effectively active (at load, spawn or a later activation).
    virtual void on_create() {}
    /// Each time it becomes enabled and effectively active; after on_create the first time.
    virtual void on_enable() {}
    /// Each time it stops being enabled and effectively active (destroy included).
    virtual void on_disable() {}
    /// Once, before its first on_fixed_update or on_update.
    virtual void on_start() {}
    /// Every frame while live, after the fixed steps.
    virtual void on_update() {}
    /// Every fixed step (0.02 s of game time; 0..n per frame) while live, before physics.
    virtual void on_fixed_update() {}
    /// Every frame while live, after animation.
    virtual void on_late_update() {}
    /// Once, when its object is destroyed (after on_disable), if on_create ran; nothing it
    /// schedules then will run.
    virtual void on_destroy() {}

    // Contact hooks, called by the physics service after each physics step.
    /// Touching began, goes on (each step), ended; for triggers and for solid contacts. The
    /// Contact is valid only during the call.
    virtual void on_trigger_enter(const Contact&) {}
    virtual void on_trigger_stay(const Contact&) {}
    virtual void on_trigger_exit(const Contact&) {}
    virtual void on_collision_enter(const Contact&) {}
    virtual void on_collision_stay(const Contact&) {}
    virtual void on_collision_exit(const Contact&) {}

    /// Calls this behaviour's operation `op` (registered, no argument) after delay_s of game time.
    void invoke(std::string_view op, float delay_s);
    /// Calls `op` after delay_s, then every rate_s.
    void invoke_repeating(std::string_view op, float delay_s, float rate_s);
    /// Cancels every pending call of `op`.
    void cancel_invoke(std::string_view op);
    /// Cancels every pending call of this behaviour.
    void cancel_invoke();
    /// Whether a call of `op` (or any call) is pending; false when not in a world.
    bool is_invoking(std::string_view op) const;
    bool is_invoking() const;

    /// Starts a timed sequence under a name; it runs at once up to its first wait.
    void start_sequence(std::string_view name, Sequence sequence);
    /// Stops every running sequence of that name started by this behaviour.
    void stop_sequences(std::string_view name);
    /// Stops every running sequence of this behaviour.
    void stop_all_sequences();
    /// Number of live sequences of this behaviour with that name.
    int running_sequences(std::string_view name) const;

    /// Which of the per-frame hooks its type overrides (HookBits), for the world's lists.
    uint8_t hooks() const { return hooks_; }
    /// Whether on_create / on_start have run.
    bool created() const { return created_; }
    bool started() const { return started_; }

private:
    friend class World;
    friend class Scheduler;
    template <typename T>
    friend void set_hooks(Behaviour&);

    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // enabled && active in hierarchy, as last announced to the hooks
    bool start_queued_ = false;
    uint8_t hooks_ = 0;
    std::vector<uint32_t> scheduled_;  // scheduler entries owned by this behaviour
};

/// Records which hooks T overrides; called wherever a behaviour of type T is made.
template <typename T>
void set_hooks(Behaviour& b) {
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        uint8_t h = 0;
        if constexpr (!std::is_same_v<decltype(&T::on_update), void (Behaviour::*)()>)
            h |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::on_fixed_update), void (Behaviour::*)()>)
            h |= kHookFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::on_late_update), void (Behaviour::*)()>)
            h |= kHookLateUpdate;
        b.hooks_ = h;
    }
}

/// A handle to a component: reads as null once the component (or its object) is gone.
template <typename T>
class Handle {
public:
    /// Null, or a handle to c (null when c is).
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* c) : id_(c ? static_cast<const Component*>(c)->id() : SlotId{}) {}

    /// The component, or null once it or its object is gone; valid until the end of the frame.
    T* get() const { return static_cast<T*>(component_slots().get(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }
    /// The component's object, or null once the component is gone.
    SceneObject object() const {
        T* c = get();
        return c ? c->object() : SceneObject();
    }

private:
    SlotId id_{};
};

}  // namespace platform

#include "platform/core/SceneObject.inl"
