#pragma once
// Tiny scenes for the vehicle tests: a wide flat floor and a 1000 kg car on four raycast wheels,
// driven through the real input and physics services at 50 physics steps per second.
#include <cmath>
#include <string>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleDrive.h"
#include "support/WorldFixture.h"

namespace vehicle_test {

class VehicleFixture : public testing_support::WorldFixture {
protected:
    platform::Input& input() { return world().service<platform::Input>(); }

    /// A floor of 400 × 400 units whose top is at y = 0.
    platform::SceneObject floor() {
        platform::SceneObject o = world().create_object("Floor");
        o.set_position({0.0f, -0.5f, 0.0f});
        o.add_component<platform::BoxCollider>()->size = {400.0f, 1.0f, 400.0f};
        return o;
    }

    /// A car of 1000 kg with the kit's default wheels, its box above the mounts.
    platform::VehicleDrive* car(const std::string& name, const platform::Vec3& pos,
                                float yaw_deg = 0.0f) {
        platform::SceneObject o = world().create_object(name);
        o.set_position(pos);
        o.set_euler_angles({0.0f, yaw_deg, 0.0f});
        auto* box = o.add_component<platform::BoxCollider>();
        box->center = {0.0f, 0.1f, 0.0f};
        box->size = {1.8f, 0.5f, 4.0f};
        o.add_component<platform::Rigidbody>()->mass = 1000.0f;
        return o.add_component<platform::VehicleDrive>();
    }

    /// Height of the car's origin resting on flat ground at y = 0: the spring carries a quarter
    /// of the weight at each wheel.
    static float rest_height(const platform::VehicleDrive& d, float mass = 1000.0f) {
        const float sag = mass * 9.81f / 4.0f / d.spring_stiffness;
        return -d.wheel_positions[0].y + d.suspension_length + d.wheel_radius - sag;
    }

    /// Heading about the world up axis, degrees; grows when the car turns right.
    static float yaw_of(platform::SceneObject o) {
        const platform::Vec3 f = o.forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

}  // namespace vehicle_test
