#pragma once
// A world service (physics, navigation, animation, UI, sound, scenes...). The world calls its
// phase hooks at fixed points of every frame; services of one phase run in order(), then in the
// order they were created.
namespace platform {

class World;

class Service {
public:
    /// A service of that world; the world owns it and destroys it after its objects.
    explicit Service(World& world) : world_(world) {}
    virtual ~Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    /// Lower runs first within a phase.
    virtual int order() const { return 0; }
    /// Before the frame's on_start calls (input sampling).
    virtual void on_frame_begin() {}
    /// After every behaviour's on_fixed_update of one fixed step (the physics step).
    virtual void on_fixed_step(float dt_s) {}
    /// After every behaviour's on_update (navigation agents, fades).
    virtual void on_update(float dt_s) {}
    /// After delayed calls and sequences (animation; fires clip events).
    virtual void on_animate(float dt_s) {}
    /// After every behaviour's on_late_update.
    virtual void on_late_update(float dt_s) {}
    /// Last thing of the frame, after deferred destroys (a requested scene load).
    virtual void on_end_of_frame() {}
    /// Inside a scene load, once its objects are in the world and created: the time for work a
    /// level needs before its first frame (it lands behind the loading screen, not in play).
    virtual void on_scene_loaded() {}

    /// The world this service belongs to.
    World& world() const { return world_; }

private:
    World& world_;
};

}  // namespace platform
