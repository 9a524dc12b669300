#pragma once
// Value: the one argument an operation may take (named messages, delayed calls, button and
// animation bindings), and what a registered field reads as.
#include <any>
#include <string>
#include <variant>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace platform {

struct Value {
    using Storage = std::variant<std::monostate, bool, int, float, std::string, SceneObject, Vec3,
                                 std::any>;
    Storage v;

    /// Empty, or holding the value given (a double is kept as float, a C string as text).
    Value() = default;
    Value(bool b) : v(b) {}
    Value(int i) : v(i) {}
    Value(float f) : v(f) {}
    Value(double d) : v(static_cast<float>(d)) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(SceneObject o) : v(o) {}
    Value(Vec3 p) : v(p) {}
    /// Any other record (e.g. a damage record) travels as std::any.
    template <typename T>
    static Value record(T r) {
        Value out;
        out.v = std::any(std::move(r));
        return out;
    }

    /// True when it holds nothing.
    bool empty() const { return std::holds_alternative<std::monostate>(v); }
    /// Whether it holds a T; a pointer to that T or null (no conversion: an int is no float).
    template <typename T>
    bool holds() const {
        return std::holds_alternative<T>(v);
    }
    template <typename T>
    const T* get_if() const {
        return std::get_if<T>(&v);
    }
    /// The record of type T, or null.
    template <typename T>
    const T* record_if() const {
        const std::any* a = std::get_if<std::any>(&v);
        return a ? std::any_cast<T>(a) : nullptr;
    }
    /// Human-readable text for logs and scenario reports.
    std::string to_string() const;
    /// Name of the kind held: "none", "bool", "int", "float", "string", "object", "vec3", "record".
    const char* kind_name() const;
};

}  // namespace platform
