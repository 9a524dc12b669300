/*
 * Turns the type declarations gathered at static initialisation into a table of TypeInfo records,
 * built in one go on the first query. Lookups by name or type, the full list and the reset of
 * statics call ensure_described first, which runs the queued describe callbacks and then links
 * types to their bases. Member lookups on a TypeInfo follow those links, so they see inherited
 * entries once the linking is done.
 */
#include "platform/core/TypeRegistry.h"

#include <cassert>

#include "platform/core/Log.h"

namespace platform {

namespace {
struct Registry {
    bool described = false;
    bool describing = false;
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*> by_name;
    std::unordered_map<std::type_index, TypeInfo*> by_type;
};
Registry& registry() {
    static Registry r;
    return r;
}

// The pointer to member picks the list to search. A type's own entries come first, then its bases
// depth first in the order they were inherited, so a derived entry hides a base entry of the same
// name.
template <typename Info>
const Info* find_named(const TypeInfo& t, std::vector<Info> TypeInfo::*list,
                       std::string_view name) {
    for (const Info& x : t.*list)
        if (x.name == name) return &x;
    for (const TypeInfo* b : t.base_infos)
        if (const Info* x = find_named(*b, list, name)) return x;
    return nullptr;
}
}  // namespace

// A local static is built on the first call, so declarations work whatever order the source files'
// static initialisers run in.
std::vector<TypeRegistry::Declared>& TypeRegistry::declared() {
    static std::vector<Declared> d;
    return d;
}

TypeInfo& TypeRegistry::describe_now(const Declared& d) {
    Registry& r = registry();
    auto info = std::make_unique<TypeInfo>();
    info->name = d.name;
    info->type = d.type;
    d.describe(*info);
    // The maps keep this raw pointer. It stays good while the types vector grows, because the
    // record itself is on the heap.
    TypeInfo* raw = info.get();
    if (r.by_name.count(d.name)) log_error("type registry: the name '", d.name, "' is used twice");
    // After a name clash the later type answers to the name; the earlier one is still found by its
    // type.
    r.by_name[d.name] = raw;
    r.by_type[d.type] = raw;
    r.types.push_back(std::move(info));
    return *raw;
}

void TypeRegistry::ensure_described() {
    Registry& r = registry();
    if (r.described) return;
    assert(!r.describing && "describe() must not query the registry");
    r.describing = true;
    for (const Declared& d : declared()) describe_now(d);
    // Bases are linked in a second pass because a base may be declared after the type that
    // inherits it.
    for (auto& t : r.types)
        for (const std::type_index& b : t->bases) {
            auto it = r.by_type.find(b);
            if (it == r.by_type.end())
                log_error("type registry: ", t->name, " inherits an undescribed type");
            else
                t->base_infos.push_back(it->second);
        }
    r.describing = false;
    r.described = true;
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    ensure_described();
    auto& m = registry().by_name;
    auto it = m.find(std::string(name));
    return it == m.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) {
    ensure_described();
    auto& m = registry().by_type;
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() {
    ensure_described();
    std::vector<const TypeInfo*> out;
    for (auto& t : registry().types) out.push_back(t.get());
    return out;
}

void TypeRegistry::reset_statics() {
    ensure_described();
    for (auto& t : registry().types)
        for (auto& reset : t->resets) reset();
}

const FieldInfo* TypeInfo::find_field(std::string_view n) const {
    return find_named(*this, &TypeInfo::fields, n);
}
const OpInfo* TypeInfo::find_op(std::string_view n) const {
    return find_named(*this, &TypeInfo::ops, n);
}
const StaticInfo* TypeInfo::find_static(std::string_view n) const {
    return find_named(*this, &TypeInfo::statics, n);
}
const StaticOpInfo* TypeInfo::find_static_op(std::string_view n) const {
    return find_named(*this, &TypeInfo::static_ops, n);
}
bool TypeInfo::is_a(const TypeInfo& other) const {
    if (this == &other) return true;
    for (const TypeInfo* b : base_infos)
        if (b->is_a(other)) return true;
    return false;
}

}  // namespace platform
