#pragma once
// FieldCodec<T>: how a field of type T is read from a scene file, and read or written as a
// Value by scenarios. Services add specialisations for their own field types beside them.
#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Math.h"
#include "platform/core/Value.h"

namespace platform {

using Json = nlohmann::json;

/// Short text for the kind of a JSON value, used in load errors.
const char* json_kind(const Json& j);

/// The JSON number as a float; false when it is no number or lies beyond a float's range
/// (3e38 and more would turn into an infinity that physics and maths cannot work with).
inline bool json_float(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(d);
    return true;
}

/// The error for a number that json_float refused.
inline std::string float_error(const Json& j) {
    return j.is_number() ? std::string("number beyond the range of a float")
                         : std::string("expected a number, got ") + json_kind(j);
}

/// Every codec: load(json, out, ctx) returns "" or what is wrong (out left as it was, unless its
/// line says otherwise); get(v) is the field as a Value; set(v, value) is false, v untouched, for a
/// value it cannot take.
template <typename T, typename Enable = void>
struct FieldCodec;  // undefined: a field type without a codec fails to compile at describe()

template <>
struct FieldCodec<int> {
    /// Whole numbers within int's range (a float without a fraction too); "" or what is wrong.
    static std::string load(const Json& j, int& out, LoadContext&) {
        if (j.is_number_unsigned() &&
            j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return "whole number out of range";  // read as signed, it could wrap into range
        if (j.is_number_integer()) {
            const auto v = j.get<int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return "whole number out of range";
            out = static_cast<int>(v);
            return {};
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            if (std::floor(d) == d && std::fabs(d) < 2147483647.0) {
                out = static_cast<int>(d);
                return {};
            }
        }
        return std::string("expected a whole number, got ") + json_kind(j);
    }
    /// As an int; set takes an int, or a float without a fraction.
    static Value get(const int& v) { return Value(v); }
    static bool set(int& v, const Value& in) {
        if (auto* i = in.get_if<int>()) return v = *i, true;
        if (auto* f = in.get_if<float>(); f && std::floor(*f) == *f) return v = int(*f), true;
        return false;
    }
};

template <>
struct FieldCodec<float> {
    /// Any number within a float's range; "" or what is wrong.
    static std::string load(const Json& j, float& out, LoadContext&) {
        float v = 0.0f;
        if (!json_float(j, v)) return float_error(j);
        out = v;
        return {};
    }
    /// As a float; set takes a float or an int.
    static Value get(const float& v) { return Value(v); }
    static bool set(float& v, const Value& in) {
        if (auto* f = in.get_if<float>()) return v = *f, true;
        if (auto* i = in.get_if<int>()) return v = float(*i), true;
        return false;
    }
};

template <>
struct FieldCodec<bool> {
    /// true or false only (0 and 1 are refused); "" or what is wrong.
    static std::string load(const Json& j, bool& out, LoadContext&) {
        if (!j.is_boolean()) return std::string("expected true or false, got ") + json_kind(j);
        out = j.get<bool>();
        return {};
    }
    /// As a bool; set takes a bool, or the int 0 or 1.
    static Value get(const bool& v) { return Value(v); }
    static bool set(bool& v, const Value& in) {
        if (auto* b = in.get_if<bool>()) return v = *b, true;
        if (auto* i = in.get_if<int>(); i && (*i == 0 || *i == 1)) return v = *i != 0, true;
        return false;
    }
};

template <>
struct FieldCodec<std::string> {
    /// Text only; "" or what is wrong.
    static std::string load(const Json& j, std::string& out, LoadContext&) {
        if (!j.is_string()) return std::string("expected text, got ") + json_kind(j);
        out = j.get<std::string>();
        return {};
    }
    /// As text; set takes text only.
    static Value get(const std::string& v) { return Value(v); }
    static bool set(std::string& v, const Value& in) {
        if (auto* s = in.get_if<std::string>()) return v = *s, true;
        return false;
    }
};

template <>
struct FieldCodec<Vec3> {
    /// [x, y, z] of numbers within a float's range; "" or what is wrong.
    static std::string load(const Json& j, Vec3& out, LoadContext&) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
            !j[2].is_number())
            return std::string("expected [x, y, z], got ") + json_kind(j);
        Vec3 v;
        for (int i = 0; i < 3; ++i)
            if (!json_float(j[i], v[i])) return float_error(j[i]);
        out = v;
        return {};
    }
    /// As a Vec3; set takes a Vec3 only.
    static Value get(const Vec3& v) { return Value(v); }
    static bool set(Vec3& v, const Value& in) {
        if (auto* p = in.get_if<Vec3>()) return v = *p, true;
        return false;
    }
};

template <>
struct FieldCodec<Vec4> {
    /// [r, g, b] or [r, g, b, a] (alpha 1 when left out); "" or what is wrong.
    static std::string load(const Json& j, Vec4& out, LoadContext&) {
        if (!j.is_array() || (j.size() != 4 && j.size() != 3))
            return std::string("expected [r, g, b, a], got ") + json_kind(j);
        for (auto& e : j)
            if (!e.is_number()) return "expected numbers in [r, g, b, a]";
        Vec4 v{0.0f, 0.0f, 0.0f, 1.0f};
        for (size_t i = 0; i < j.size(); ++i)
            if (!json_float(j[i], v[static_cast<int>(i)])) return float_error(j[i]);
        out = v;
        return {};
    }
    /// Only r, g, b reach a Value (as a Vec3); set refuses every value.
    static Value get(const Vec4& v) { return Value(Vec3(v)); }
    static bool set(Vec4&, const Value&) { return false; }
};

template <>
struct FieldCodec<SceneObject> {
    /// An object path resolved in the scene, or null for none; a path that finds nothing is an
    /// error (out is null then).
    static std::string load(const Json& j, SceneObject& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = SceneObject();
            return {};
        }
        if (!j.is_string()) return std::string("expected an object path, got ") + json_kind(j);
        std::string err;
        out = ctx.resolve(j.get<std::string>(), err);
        return out ? std::string() : err;
    }
    /// As the object; set takes an object, or the empty value for none.
    static Value get(const SceneObject& v) { return Value(v); }
    static bool set(SceneObject& v, const Value& in) {
        if (auto* o = in.get_if<SceneObject>()) return v = *o, true;
        if (in.empty()) return v = SceneObject(), true;
        return false;
    }
};

/// A reference to a component: the scene file names the object; its first component of the
/// field's type is taken.
template <typename C>
struct FieldCodec<Handle<C>> {
    /// Null for none; else the path's object must carry a C. "" or what is wrong.
    static std::string load(const Json& j, Handle<C>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return {};
        }
        if (!j.is_string()) return std::string("expected an object path, got ") + json_kind(j);
        std::string err;
        SceneObject o = ctx.resolve(j.get<std::string>(), err);
        if (!o) return err;
        C* c = o.get_component<C>();
        if (!c) return "object '" + j.get<std::string>() + "' has no component of the field's type";
        out = c;
        return {};
    }
    /// As the component's object (null once gone); set takes an object (its first C, or null).
    static Value get(const Handle<C>& v) { return Value(v.object()); }
    static bool set(Handle<C>& v, const Value& in) {
        if (in.empty()) return v = nullptr, true;
        if (auto* o = in.get_if<SceneObject>()) {
            v = o->get_component<C>();
            return true;
        }
        return false;
    }
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    /// A whole number cast to the enum, not checked against its values; "" or what is wrong.
    static std::string load(const Json& j, E& out, LoadContext& ctx) {
        int v = 0;
        std::string err = FieldCodec<int>::load(j, v, ctx);
        if (err.empty()) out = static_cast<E>(v);
        return err;
    }
    /// As its number; set takes what the int codec takes, cast unchecked.
    static Value get(const E& v) { return Value(static_cast<int>(v)); }
    static bool set(E& v, const Value& in) {
        int i = 0;
        if (!FieldCodec<int>::set(i, in)) return false;
        v = static_cast<E>(i);
        return true;
    }
};

/// Arrays: a JSON array; elements are addressed as name[i] by scenarios.
template <typename E>
struct FieldCodec<std::vector<E>> {
    /// Each element by its own codec; the first bad one is named ("[i]: ...") and out is untouched.
    static std::string load(const Json& j, std::vector<E>& out, LoadContext& ctx) {
        if (!j.is_array()) return std::string("expected an array, got ") + json_kind(j);
        std::vector<E> tmp(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string err = FieldCodec<E>::load(j[i], tmp[i], ctx);
            if (!err.empty()) {
                std::string where = "[";
                where += std::to_string(i);
                where += "]: ";
                return where + err;
            }
        }
        out = std::move(tmp);
        return {};
    }
};

template <typename E, size_t N>
struct FieldCodec<std::array<E, N>> {
    /// Exactly N elements; the first bad one is named. On an error the elements before it are set.
    static std::string load(const Json& j, std::array<E, N>& out, LoadContext& ctx) {
        if (!j.is_array() || j.size() != N)
            return "expected an array of " + std::to_string(N) + ", got " + json_kind(j);
        for (size_t i = 0; i < N; ++i) {
            std::string err = FieldCodec<E>::load(j[i], out[i], ctx);
            if (!err.empty()) return "[" + std::to_string(i) + "]: " + err;
        }
        return {};
    }
};

template <typename T>
struct is_sequence_field : std::false_type {};
template <typename E>
struct is_sequence_field<std::vector<E>> : std::true_type {
    using element = E;
};
template <typename E, size_t N>
struct is_sequence_field<std::array<E, N>> : std::true_type {
    using element = E;
};

}  // namespace platform
