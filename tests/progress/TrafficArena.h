#pragma once
// A tiny street for the traffic spawner's tests: a walkable floor, pedestrian and car
// templates, the traffic manager and a spawner (left hidden until the test shows it).
#include <string>
#include <vector>

#include "enemies/AIContoller.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/traffic/Node.h"
#include "progress/CreateAI.h"
#include "support/WorldFixture.h"

class TrafficArena : public testing_support::WorldFixture {
protected:
    TrafficArena() {
        use_scene_dir({"Street"});
        for (const char* n : {"WalkerA", "WalkerB", "WalkerC"})
            write_template(n, std::string(R"({"name": ")") + n + R"(", "tag": "Pedestrian",
                "components": [{"type": "TrafficDespawn"}, {"type": "MapMarker"}]})");
        // A car that keeps where the spawner puts it and how it turns it.
        write_template("Car", R"({"name": "Car", "tag": "Vehicle", "components": [
            {"type": "BoxCollider", "fields": {"size": [2, 1, 4]}},
            {"type": "TrafficDriver", "fields": {"speed": 0, "turn_speed": 0}},
            {"type": "TrafficDespawn"}]})");
        write_template("ChaseCar", R"({"name": "ChaseCar", "tag": "Vehicle", "components": [
            {"type": "BoxCollider", "fields": {"size": [2, 1, 4]}},
            {"type": "TrafficDriver", "fields": {"status": "ChasePlayer", "speed": 0,
              "turn_speed": 0}},
            {"type": "TrafficDespawn"}]})");
        // The street, and in its middle a small square people walk on (a small navmesh builds fast).
        platform::SceneObject floor = world().create_object("Floor");
        floor.set_position({0, -0.5f, 0});
        floor.add_component<platform::BoxCollider>()->size = {400, 1, 400};
        platform::SceneObject square = world().create_object("Square");
        square.set_position({0, -0.49f, 0});
        square.add_component<platform::BoxCollider>()->size = {30, 1, 30};
        square.add_component<platform::NavMeshSource>();
    }

    AIContoller& manager(int max_humans, int max_vehicles, std::vector<std::string> humans,
                         std::vector<std::string> vehicles) {
        platform::SceneObject o = world().create_object("AIController");
        o.set_active(false);
        AIContoller* m = o.add_component<AIContoller>();
        m->maxHumans = max_humans;
        m->maxVehicles = max_vehicles;
        for (auto& h : humans) m->humansPrefabs.push_back({h});
        for (auto& v : vehicles) m->vehiclesPrefabs.push_back({v});
        o.set_active(true);
        return *m;
    }
    /// A spawner at the origin, hidden: set its fields, then show its object.
    CreateAI& spawner() {
        platform::SceneObject o = world().create_object("Camera");
        o.set_active(false);
        CreateAI* s = o.add_component<CreateAI>();
        s->humanInstantiateRaduis = 5.0f;  // always over the floor
        s->createVehicles = false;
        return *s;
    }
    /// A path node at `at` whose collider has `radius`.
    platform::Node& node(const platform::Vec3& at, float radius = 1.0f, const char* mode = "OneWay") {
        platform::SceneObject o = world().create_object("Node");
        o.set_position(at);
        auto* c = o.add_component<platform::SphereCollider>();
        c->radius = radius;
        c->is_trigger = true;
        platform::Node* n = o.add_component<platform::Node>();
        n->mode = mode;
        n->widthDistance = 2.0f;
        return *n;
    }
    int live(const std::vector<platform::SceneObject>& pool) {
        int n = 0;
        for (auto& e : pool) n += e && e.active_self() ? 1 : 0;
        return n;
    }
};
