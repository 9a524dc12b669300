#pragma once
// How scenarios reach the game's registered state: statics as "Class.Name[i]", objects (by
// path, by the type of a component they carry, or as the object a field holds), fields of a
// component on an object as "name[i]", operations and static operations, the settings store by
// key, and values between JSON and platform::Value. Every failure comes back as text naming what
// is missing or what kind was wanted.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace platform {
class Component;
class SettingsStore;
class World;
struct TypeInfo;
}  // namespace platform

namespace app {

using Json = nlohmann::json;

/// A member name with an optional element index: "TimeForEachLevel[3]" (index -1: none).
struct MemberName {
    std::string name;
    int index = -1;
};
/// Parses "name" or "name[i]" with i a whole number from 0; false with the reason.
bool parse_member_name(std::string_view text, MemberName& out, std::string& why);
/// "Class.Name[i]" split at the first dot; false with the reason.
bool parse_static_ref(std::string_view text, std::string& type, MemberName& member,
                      std::string& why);

/// How a scenario names an object: a path from a scene root ("Canvas/GameType"), "@TypeName"
/// (the first object in scene order, active or not, that carries a component of that type), or
/// the object a registered field holds: {"field": obj, "component": "Type", "name": "Field"},
/// where obj is again any of the three.
struct ObjectRef {
    std::string text;                         // a path or "@TypeName"; empty for a field
    std::shared_ptr<const ObjectRef> holder;  // a field: the object that holds it
    std::string component, name;              // a field: its component type and name ("a[i]")

    /// "Canvas/GameType", "@MyGameManager", "GameManager MyGameManager.PausePanel".
    std::string label() const;
};
/// Reads an object reference: non-empty text, or the field form with exactly its three keys
/// (keys starting with "_" are notes). False with the reason.
bool parse_object_ref(const Json& j, ObjectRef& out, std::string& why);
/// True for JSON that is spelled as the field form (an object with "field").
bool is_field_ref(const Json& j);

enum class Resolved {
    Found,
    Empty,  // a field on the way holds no object (or a destroyed one); `error` is its label
    Bad,    // no object at the path, an unknown type or field, a field of another kind...
};
/// Finds the object a reference names now.
Resolved resolve_object(platform::World& world, const ObjectRef& ref, platform::SceneObject& out,
                        std::string& error);

/// One value read from the game, or every element of an array read whole.
struct Reading {
    bool is_array = false;
    platform::Value value;
    std::vector<platform::Value> elements;
};

/// Reads the static "Class.Name" or "Class.Name[i]".
bool read_static(std::string_view ref, Reading& out, std::string& error);
/// Writes the static; an object static takes an object path (or null).
bool write_static(platform::World& world, std::string_view ref, const Json& value,
                  std::string& error);
/// Reads a field of the component `type_name` on `object`; `where` names the object in errors.
bool read_field(platform::SceneObject object, std::string_view where, std::string_view type_name,
                std::string_view member, Reading& out, std::string& error);
/// Writes a field: a whole field is read as a scene file would spell it, an element [i] from
/// its value. An object value is any object reference (a field that holds none gives none).
bool write_field(platform::World& world, platform::SceneObject object, std::string_view where,
                 std::string_view type_name, std::string_view member, const Json& value,
                 std::string& error);
/// Calls the operation `op` of the component; `arg` is null for none (an object argument is any
/// object reference).
bool call_operation(platform::World& world, platform::SceneObject object, std::string_view where,
                    std::string_view type_name, std::string_view op, const Json* arg,
                    std::string& error);
/// Calls the static operation "Class.Name"; `arg` is null for none.
bool call_static_operation(platform::World& world, std::string_view ref, const Json* arg,
                           std::string& error);

/// true/false, a whole number, a number, text, [x, y, z] or null as a Value.
bool json_to_value(const Json& j, platform::Value& out, std::string& why);
/// A Value as JSON: objects as their path (null when none or destroyed), vectors as [x, y, z];
/// floats in their shortest exact spelling (0.1, not 0.10000000149).
Json value_to_json(const platform::Value& v);
Json reading_to_json(const Reading& r);

/// The stored value of a settings key (int, float or text), or an empty Value when absent.
platform::Value read_setting(const platform::SettingsStore& store, std::string_view key);

}  // namespace app
