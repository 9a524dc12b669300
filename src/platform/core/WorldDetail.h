#pragma once
// Engine internal: the side of World that only the engine calls. The scene module stages a
// loaded scene's objects outside the world and then puts them in; SceneObject and Component tell
// the world what changed. Game code never includes this header.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.h"

namespace platform::detail {

class WorldAccess {
public:
    /// A new object that is not in the world yet (staged): no hooks run until it is adopted.
    static ObjectData* new_object(World& w, std::string name) {
        return w.new_object(std::move(name));
    }
    /// Puts a staged subtree into the world (as a root or under parent) and activates it.
    static void adopt(World& w, SceneObject staged_root, SceneObject parent) {
        w.adopt(staged_root, parent);
    }
    /// Puts several staged roots into the world first, then activates them in order, so the
    /// hooks of the first already find the objects of the others.
    static void adopt_all(World& w, const std::vector<SceneObject>& staged_roots) {
        w.adopt_all(staged_roots);
    }
    /// Tells every service that a scene load has put its objects in the world.
    static void announce_scene_loaded(World& w) { w.announce_scene_loaded(); }
    /// Frees a staged subtree that never entered the world; no hooks run.
    static void discard_staged(World& w, SceneObject staged_root) { w.discard_staged(staged_root); }
    /// The object's own active flag changed: runs the hooks of its subtree now.
    static void on_active_changed(World& w, ObjectData* d) { w.on_active_changed(d); }
    /// The object moved under another parent (old_parent may be null: it was a root).
    static void on_parent_changed(World& w, ObjectData* d, ObjectData* old_parent) {
        w.on_parent_changed(d, old_parent);
    }
    /// A component was added to an object in the world: creates and enables it as due.
    static void on_component_added(World& w, ObjectData* d, Component* c) {
        w.on_component_added(d, c);
    }
    /// A behaviour's enabled flag changed: its hooks and frame lists follow.
    static void refresh_live(World& w, Behaviour& b) { w.refresh_live(b); }
};

}  // namespace platform::detail
