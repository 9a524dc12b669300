#pragma once
// Pickups for the collector tests: a collector on a kinematic body that the test moves onto
// pickups (trigger spheres with a tag), and the guns and materials a weapon pickup switches.
#include <string>
#include <vector>

#include "menus/coinrotate.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "progress/EffectScript.h"

template <typename Collector>
struct PickupBench {
    platform::World& world;
    Collector* collector = nullptr;
    std::vector<platform::SceneObject> guns;
    std::vector<platform::SceneObject> rests;
    platform::Material* gun_material = nullptr;

    PickupBench(platform::World& w, platform::Vec3 home, int gun_count) : world(w) {
        platform::SceneObject mats = world.create_object("Materials");
        gun_material = mats.add_component<platform::Material>();
        platform::SceneObject form = world.create_object("Form");
        form.set_active(false);
        form.set_position(home);
        form.add_component<platform::BoxCollider>();
        form.add_component<platform::Rigidbody>()->is_kinematic = true;
        collector = form.template add_component<Collector>();
        collector->material = gun_material;
        collector->tex = {"gun0", "gun1", "gun2", "gun3"};
        for (int i = 0; i < gun_count; ++i) {
            platform::SceneObject g = world.create_object("Gun" + std::to_string(i), form);
            auto* spin = g.add_component<coinrotate>();
            spin->Rotationyaxis = 10.0f;
            spin->set_enabled(false);
            guns.push_back(g);
            rests.push_back(world.create_object("Rest" + std::to_string(i), form));
            collector->GunParti.emplace_back(g.add_component<platform::ParticleSystem>());
            collector->GunParti.back()->play_on_awake = false;
        }
        collector->Gun = guns;
        collector->GunPosition = rests;
        collector->GunPick = platform::AudioClip("gun_pickup");
    }
    void show() { collector->object().set_active(true); }
    /// A pickup with that tag at `at` (hidden ones too: `shown` false).
    platform::SceneObject pickup(const char* tag, platform::Vec3 at, bool shown = true) {
        platform::SceneObject p = world.create_object(std::string(tag) + "Pickup");
        p.set_tag(tag);
        p.set_position(at);
        auto* s = p.add_component<platform::SphereCollider>();
        s->radius = 0.5f;
        s->is_trigger = true;
        p.set_active(shown);
        return p;
    }
    /// Moves the collector onto `at`; the contact comes with the next physics step.
    void go_to(platform::Vec3 at) { collector->object().set_position(at); }
};
