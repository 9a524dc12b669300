#pragma once
// The type registry: each component type (and each game class with statics) describes itself
// once, in `static void describe(Type<Self>&)` beside the class, listing its scene-set fields,
// its operations (exact names, at most one argument), its statics and their reset. That one
// table drives scene loading, button and animation bindings, named messages, delayed calls and
// the scenario runner.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Value.h"

namespace platform {

struct FieldInfo {
    std::string name;
    bool is_array = false;
    /// Reads the field from a scene file; returns "" or what is wrong.
    std::function<std::string(Component&, const Json&, LoadContext&)> load;
    /// Reads the field (index < 0) or one element of an array field.
    std::function<bool(const Component&, int index, Value& out)> get;
    /// Writes the field or one element; false when the value's kind does not fit.
    std::function<bool(Component&, int index, const Value&)> set;
    std::function<int(const Component&)> size;  // arrays only
};

struct OpInfo {
    std::string name;
    bool takes_arg = false;
    bool bindable = true;  // false for record arguments, which scene files cannot spell
    /// Parses a bound argument from a scene file into a Value; "" or what is wrong.
    std::function<std::string(const Json&, LoadContext&, Value&)> parse_arg;
    /// Calls the operation; false (and nothing called) when the argument does not fit.
    std::function<bool(Component&, const Value&)> call;
};

struct StaticInfo {
    std::string name;
    bool is_array = false;
    std::function<bool(int index, Value& out)> get;
    std::function<bool(int index, const Value&)> set;
    std::function<int()> size;
};

struct StaticOpInfo {
    std::string name;
    bool takes_arg = false;
    std::function<bool(const Value&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<Component*()> create;  // null for plain classes and abstract types
    std::vector<std::type_index> bases;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<StaticInfo> statics;
    std::vector<StaticOpInfo> static_ops;
    std::vector<std::function<void()>> resets;
    mutable std::vector<const TypeInfo*> base_infos;  // resolved after all types are described

    /// Looks the name up here, then in the bases.
    const FieldInfo* find_field(std::string_view name) const;
    const OpInfo* find_op(std::string_view name) const;
    const StaticInfo* find_static(std::string_view name) const;
    const StaticOpInfo* find_static_op(std::string_view name) const;
    /// True when this type is `other` or derives from it.
    bool is_a(const TypeInfo& other) const;
};

template <typename T>
class Type;

class TypeRegistry {
public:
    /// Declares T at static initialisation; T::describe runs on first use of the registry.
    template <typename T>
    static bool declare(const char* name);

    /// Type by registered name (the class name), or null.
    static const TypeInfo* find(std::string_view name);
    static const TypeInfo* find(std::type_index type);
    template <typename T>
    static const TypeInfo* of() {
        return find(std::type_index(typeid(T)));
    }
    /// Every registered type, described, in no order to rely on.
    static std::vector<const TypeInfo*> all();

    /// Resets every registered static to its value at process start (and runs the explicit
    /// resets of the classes), so each test starts from a fresh process state.
    static void reset_statics();

private:
    template <typename T>
    friend class Type;
    struct Declared {
        std::string name;
        std::type_index type;
        std::function<void(TypeInfo&)> describe;
    };
    static std::vector<Declared>& declared();
    static void ensure_described();
    static TypeInfo& describe_now(const Declared& d);
};

namespace detail {
template <typename T>
inline constexpr bool is_value_kind_v =
    std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, SceneObject> ||
    std::is_same_v<T, Vec3> || std::is_enum_v<T>;

template <typename T>
struct is_handle : std::false_type {};
template <typename C>
struct is_handle<Handle<C>> : std::true_type {};

template <typename D>
bool value_to_arg(const Value& in, D& out) {
    if constexpr (std::is_same_v<D, Value>) {
        // An operation taking a Value takes whatever came, and decides itself what it means.
        out = in;
        return true;
    } else if constexpr (is_value_kind_v<D> || is_handle<D>::value) {
        return FieldCodec<D>::set(out, in);
    } else if constexpr (std::is_pointer_v<D> &&
                         std::is_base_of_v<Component, std::remove_pointer_t<D>>) {
        const SceneObject* o = in.get_if<SceneObject>();
        if (!o) return in.empty() ? (out = nullptr, true) : false;
        out = o->get_component<std::remove_pointer_t<D>>();
        return true;
    } else {
        const D* r = in.record_if<D>();
        if (!r) return false;
        out = *r;
        return true;
    }
}

template <typename D>
constexpr bool arg_bindable() {
    return is_value_kind_v<D> || is_handle<D>::value;
}
}  // namespace detail

template <typename T>
class Type {
public:
    /// The builder describe() gets: it writes into info, which must outlive it.
    explicit Type(TypeInfo& info) : info_(info) {}

    /// Fields, ops and statics of B are found through T as well.
    template <typename B>
    Type& inherit() {
        static_assert(std::is_base_of_v<B, T>);
        info_.bases.emplace_back(typeid(B));
        return *this;
    }

    /// A scene-set field (also readable and writable by scenarios).
    template <typename C, typename F>
    Type& field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.load = [member](Component& c, const Json& j, LoadContext& ctx) {
            return FieldCodec<F>::load(j, static_cast<T&>(c).*member, ctx);
        };
        if constexpr (is_sequence_field<F>::value) {
            using E = typename is_sequence_field<F>::element;
            f.is_array = true;
            f.size = [member](const Component& c) {
                return static_cast<int>((static_cast<const T&>(c).*member).size());
            };
            f.get = [member](const Component& c, int i, Value& out) {
                const F& v = static_cast<const T&>(c).*member;
                if (i < 0 || i >= static_cast<int>(v.size())) return false;
                if constexpr (requires { FieldCodec<E>::get(v[i]); }) {
                    out = FieldCodec<E>::get(v[i]);
                    return true;
                }
                return false;
            };
            f.set = [member](Component& c, int i, const Value& in) {
                F& v = static_cast<T&>(c).*member;
                if (i < 0 || i >= static_cast<int>(v.size())) return false;
                if constexpr (requires(E & e) { FieldCodec<E>::set(e, in); }) {
                    E tmp = v[i];
                    if (!FieldCodec<E>::set(tmp, in)) return false;
                    v[i] = std::move(tmp);
                    return true;
                }
                return false;
            };
        } else {
            f.get = [member](const Component& c, int i, Value& out) {
                static_cast<void>(member);  // unread for a type without a value codec
                if (i >= 0) return false;
                if constexpr (requires(const F& v) { FieldCodec<F>::get(v); }) {
                    out = FieldCodec<F>::get(static_cast<const T&>(c).*member);
                    return true;
                }
                return false;
            };
            f.set = [member](Component& c, int i, const Value& in) {
                static_cast<void>(member);  // unread for a type without a value codec
                if (i >= 0) return false;
                if constexpr (requires(F & v) { FieldCodec<F>::set(v, in); }) {
                    return FieldCodec<F>::set(static_cast<T&>(c).*member, in);
                }
                return false;
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// An operation without an argument.
    template <typename C, typename R>
    Type& op(const char* name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        OpInfo o;
        o.name = name;
        o.call = [fn](Component& c, const Value&) {
            (static_cast<T&>(c).*fn)();
            return true;
        };
        info_.ops.push_back(std::move(o));
        return *this;
    }

    /// An operation with one argument.
    template <typename C, typename R, typename A>
    Type& op(const char* name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using D = std::remove_cvref_t<A>;
        OpInfo o;
        o.name = name;
        o.takes_arg = true;
        o.bindable = detail::arg_bindable<D>();
        o.parse_arg = [](const Json& j, LoadContext& ctx, Value& out) -> std::string {
            if constexpr (detail::arg_bindable<D>()) {
                D tmp{};
                std::string err = FieldCodec<D>::load(j, tmp, ctx);
                if (err.empty()) out = FieldCodec<D>::get(tmp);
                return err;
            }
            return "this operation takes a record argument, which a scene file cannot bind";
        };
        o.call = [fn](Component& c, const Value& v) {
            D arg{};
            if (!detail::value_to_arg<D>(v, arg)) return false;
            (static_cast<T&>(c).*fn)(arg);
            return true;
        };
        info_.ops.push_back(std::move(o));
        return *this;
    }

    /// A static field of the class, reset to its process-start value by reset_statics().
    template <typename F>
    Type& static_field(const char* name, F* ptr) {
        StaticInfo s;
        s.name = name;
        if constexpr (is_sequence_field<F>::value) {
            using E = typename is_sequence_field<F>::element;
            s.is_array = true;
            s.size = [ptr] { return static_cast<int>(ptr->size()); };
            s.get = [ptr](int i, Value& out) {
                if (i < 0 || i >= static_cast<int>(ptr->size())) return false;
                out = FieldCodec<E>::get((*ptr)[i]);
                return true;
            };
            s.set = [ptr](int i, const Value& in) {
                if (i < 0 || i >= static_cast<int>(ptr->size())) return false;
                return FieldCodec<E>::set((*ptr)[i], in);
            };
        } else {
            s.get = [ptr](int i, Value& out) {
                if (i >= 0) return false;
                out = FieldCodec<F>::get(*ptr);
                return true;
            };
            s.set = [ptr](int i, const Value& in) {
                return i < 0 && FieldCodec<F>::set(*ptr, in);
            };
        }
        info_.statics.push_back(std::move(s));
        if constexpr (std::is_copy_assignable_v<F>) {
            F initial = *ptr;
            info_.resets.push_back([ptr, initial] { *ptr = initial; });
        }
        return *this;
    }

    /// A static operation of the class, reachable by scenarios as "Class.Name".
    template <typename R>
    Type& static_op(const char* name, R (*fn)()) {
        info_.static_ops.push_back({name, false, [fn](const Value&) {
                                        fn();
                                        return true;
                                    }});
        return *this;
    }
    template <typename R, typename A>
    Type& static_op(const char* name, R (*fn)(A)) {
        using D = std::remove_cvref_t<A>;
        info_.static_ops.push_back({name, true, [fn](const Value& v) {
                                        D arg{};
                                        if (!detail::value_to_arg<D>(v, arg)) return false;
                                        fn(arg);
                                        return true;
                                    }});
        return *this;
    }

    /// An extra reset for process state that is not a registered static.
    Type& reset(std::function<void()> fn) {
        info_.resets.push_back(std::move(fn));
        return *this;
    }

private:
    TypeInfo& info_;
};

template <typename T>
bool TypeRegistry::declare(const char* name) {
    declared().push_back({name, std::type_index(typeid(T)), [](TypeInfo& info) {
                              if constexpr (std::is_base_of_v<Component, T> &&
                                            std::is_default_constructible_v<T> &&
                                            !std::is_abstract_v<T>) {
                                  info.create = []() -> Component* {
                                      T* c = new T();
                                      if constexpr (std::is_base_of_v<Behaviour, T>)
                                          set_hooks<T>(*c);
                                      return c;
                                  };
                              }
                              if constexpr (requires(Type<T>& t) { T::describe(t); }) {
                                  Type<T> t(info);
                                  T::describe(t);
                              }
                          }});
    return true;
}

}  // namespace platform

/// Registers a type in its .cpp file: MS_REGISTER_TYPE(MyGameManager);
#define MS_REGISTER_TYPE(T) \
    [[maybe_unused]] static const bool ms_registered_type_##T = ::platform::TypeRegistry::declare<T>(#T)
