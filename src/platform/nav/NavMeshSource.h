#pragma once
// Marks an object's shapes (its components that are ShapeSources: colliders, level meshes) as
// input of the navmesh: a floor agents walk on, or an obstacle they go around.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"

namespace platform {

template <typename T>
class Type;

enum class NavArea {
    Walkable = 0,  // surfaces no steeper than the max slope become mesh
    Obstacle = 1,  // never mesh; the mesh keeps the agent radius away from its footprint
};

/// Scene files spell the area as "walkable" or "obstacle".
template <>
struct FieldCodec<NavArea> {
    /// Reads "walkable" or "obstacle"; "" or what is wrong (out untouched then).
    static std::string load(const Json& j, NavArea& out, LoadContext&) {
        if (j.is_string()) {
            const auto& s = j.get_ref<const std::string&>();
            if (s == "walkable") return out = NavArea::Walkable, std::string();
            if (s == "obstacle") return out = NavArea::Obstacle, std::string();
        }
        std::string err = "expected \"walkable\" or \"obstacle\", got ";
        if (j.is_string())
            err.append(1, '"').append(j.get_ref<const std::string&>()).append(1, '"');
        else
            err.append(json_kind(j));
        return err;
    }
    /// The area as its scene-file name.
    static Value get(const NavArea& v) {
        return Value(std::string(v == NavArea::Obstacle ? "obstacle" : "walkable"));
    }
    /// Takes the scene-file name; false (v untouched) for anything else.
    static bool set(NavArea& v, const Value& in) {
        const std::string* s = in.get_if<std::string>();
        if (!s || (*s != "walkable" && *s != "obstacle")) return false;
        v = *s == "obstacle" ? NavArea::Obstacle : NavArea::Walkable;
        return true;
    }
};

class NavMeshSource : public Component {
public:
    NavArea area = NavArea::Walkable;
    /// Also take the shapes of active descendants (a level root); a descendant with its own
    /// NavMeshSource is taken with its own settings instead.
    bool include_children = false;

    static void describe(Type<NavMeshSource>& t);
};

}  // namespace platform
