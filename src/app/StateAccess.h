#pragma once
// How scenarios reach the game's registered state: statics as "Class.Name[i]", fields of a
// component on an object (by path from the scene root) as "name[i]", operations and static
// operations, the settings store by key, and values between JSON and platform::Value. Every
// failure comes back as text naming what is missing or what kind was wanted.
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

/// One value read from the game, or every element of an array read whole.
struct Reading {
    bool is_array = false;
    platform::Value value;
    std::vector<platform::Value> elements;
};

/// The first component on the object whose registered type is `type` or derives from it.
platform::Component* find_component(platform::SceneObject object, const platform::TypeInfo& type);

/// Reads the static "Class.Name" or "Class.Name[i]".
bool read_static(std::string_view ref, Reading& out, std::string& error);
/// Writes the static; an object static takes an object path (or null).
bool write_static(platform::World& world, std::string_view ref, const Json& value,
                  std::string& error);
/// Reads a field of the component `type_name` on the object at `path`.
bool read_field(platform::World& world, std::string_view path, std::string_view type_name,
                std::string_view member, Reading& out, std::string& error);
/// Writes a field: a whole field is read as a scene file would spell it, an element [i] from
/// its value (an object element takes an object path).
bool write_field(platform::World& world, std::string_view path, std::string_view type_name,
                 std::string_view member, const Json& value, std::string& error);
/// Calls the operation `op` of the component; `arg` is null for none.
bool call_operation(platform::World& world, std::string_view path, std::string_view type_name,
                    std::string_view op, const Json* arg, std::string& error);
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
