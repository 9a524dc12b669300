#pragma once
// Tiny scene builders for the physics tests: boxes, balls and a behaviour that writes down the
// contact hooks it hears.
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/WorldFixture.h"

namespace physics_test {

/// Writes "enter A", "stay A", "exit A" (trigger) or "hit A", "touch A", "leave A" (collision),
/// A being the other object's name or "none" once it is destroyed.
class ContactLog : public platform::Behaviour {
public:
    std::vector<std::string> lines;
    std::vector<platform::Contact> contacts;
    /// Called with each contact after it is logged (tests make hooks misbehave with it).
    std::function<void(const std::string&, const platform::Contact&)> then;

    void on_trigger_enter(const platform::Contact& c) override { log("enter", c); }
    void on_trigger_stay(const platform::Contact& c) override { log("stay", c); }
    void on_trigger_exit(const platform::Contact& c) override { log("exit", c); }
    void on_collision_enter(const platform::Contact& c) override { log("hit", c); }
    void on_collision_stay(const platform::Contact& c) override { log("touch", c); }
    void on_collision_exit(const platform::Contact& c) override { log("leave", c); }

    /// The lines without repeats of the same line in a row, with a count: "stay A x3".
    std::vector<std::string> runs() const;

private:
    void log(const char* what, const platform::Contact& c);
};

/// The object names of what a query found, in its order.
std::vector<std::string> names(const std::vector<platform::Collider*>& found);

class PhysicsFixture : public testing_support::WorldFixture {
protected:
    platform::Physics& physics() { return world().service<platform::Physics>(); }
    /// Runs n frames of one physics step each.
    void steps(int n) { frames(n, 0.02f); }

    platform::SceneObject box(const std::string& name, const platform::Vec3& pos,
                              const platform::Vec3& size, int layer = 0);
    platform::SceneObject sphere(const std::string& name, const platform::Vec3& pos, float radius,
                                 int layer = 0);
    /// A sphere with a body.
    platform::Rigidbody* ball(const std::string& name, const platform::Vec3& pos,
                              float radius = 0.5f, float mass = 1.0f);
    /// A floor whose top is at y = 0.
    platform::SceneObject floor(float half_size = 10.0f);
};

}  // namespace physics_test
