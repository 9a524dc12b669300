/*
 * Reads, writes and calls registered game state by text names and JSON values, and turns what it
 * reads back into JSON. A class name is looked up in the type registry, and the type found there
 * yields the static, field or operation. Objects are found by path, by "@" and a class name, or by
 * following a field of another object. Incoming JSON becomes a Value whose kind the registered
 * setter or operation then accepts or refuses. A lookup that fails leaves its reason in a string
 * the caller passes in. Nothing is kept between calls.
 */
#include "app/StateAccess.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/LoadContext.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"

namespace app {

using namespace platform;

namespace {

const TypeInfo* find_type(std::string_view name, std::string& error) {
    const TypeInfo* t = TypeRegistry::find(name);
    if (!t) error = "no game class '" + std::string(name) + "' in this build";
    return t;
}

// The first object in scene order (roots in order, depth first), active or not, that carries
// a component of the type.
SceneObject first_carrying(SceneObject o, const TypeInfo& type) {
    // The object is tested before its children, so a parent wins over a descendant that carries
    // the same type.
    if (o.get_component(type)) return o;
    for (int i = 0; i < o.child_count(); ++i)
        if (SceneObject found = first_carrying(o.child(i), type)) return found;
    return {};
}

// A path, or "@TypeName".
SceneObject find_named(World& world, std::string_view text, std::string& error) {
    if (text.starts_with('@')) {
        const TypeInfo* t = find_type(text.substr(1), error);
        if (!t) return {};
        for (SceneObject root : world.roots())
            if (SceneObject o = first_carrying(root, *t)) return o;
        error = "no object carries a " + t->name + " component";
        return {};
    }
    SceneObject o = world.find_path(text);
    if (!o) error = "no object at '" + std::string(text) + "' (paths start at a scene root)";
    return o;
}

// Resolves what a scenario names the way a scene file would: objects by path from the root,
// or "@TypeName".
class WorldContext : public LoadContext {
public:
    explicit WorldContext(World& world) : world_(world) {}
    SceneObject resolve(std::string_view path, std::string& error) override {
        return find_named(world_, path, error);
    }
    bool template_exists(std::string_view name, std::string& error) override {
        if (world_.service<SceneManager>().template_exists(name)) return true;
        error = "no template '" + std::string(name) + "'";
        return false;
    }

private:
    World& world_;
};

Component* component_at(SceneObject o, std::string_view where, std::string_view type_name,
                        std::string& error) {
    const TypeInfo* t = find_type(type_name, error);
    if (!t) return nullptr;
    // `where` is used just for the message; the object itself has already been resolved by the
    // caller.
    Component* c = o.get_component(*t);
    if (!c) error = "'" + std::string(where) + "' has no " + std::string(type_name);
    return c;
}

// An object value: any object reference; a field that holds none gives none.
bool object_value(World& world, const Json& j, SceneObject& out, std::string& why) {
    ObjectRef ref;
    if (!parse_object_ref(j, ref, why)) return false;
    // Empty counts as success with a null object, so "nothing" can be copied from one field to
    // another. `why` then holds the field's label, so it is to be read as an error only after a
    // false return.
    return resolve_object(world, ref, out, why) != Resolved::Bad;
}

std::string index_error(const std::string& what, int index, int size) {
    return "index " + std::to_string(index) + " is outside the " + std::to_string(size) +
           " element(s) of " + what;
}

// An object reference written as a path: the JSON text is looked up when the slot holds one.
bool value_for_slot(World& world, const Json& j, const Value& current, Value& out,
                    std::string& why) {
    // What the slot holds now decides how text is read: over an object, "A/B" is a path to look
    // up; over anything else it stays text. A field reference meant for another kind of slot falls
    // through to json_to_value(), which refuses JSON objects.
    if (current.holds<SceneObject>() && (j.is_string() || is_field_ref(j))) {
        SceneObject o;
        if (!object_value(world, j, o, why)) return false;
        out = Value(o);
        return true;
    }
    return json_to_value(j, out, why);
}

std::string kind_error(const std::string& what, const Value& current, const Json& j) {
    return "wrong kind: " + what + " holds " + current.kind_name() + ", the scenario gives " +
           json_kind(j);
}

// The registered static a scenario names as Class.Name or Class.Name[index].
const StaticInfo* static_at(std::string_view ref, std::string& type_name, MemberName& m,
                            std::string& error) {
    // `type_name` and `m` are results too: callers build messages from them. The index is parsed
    // here but not compared with the array's size, so each caller has to do that before using it.
    if (!parse_static_ref(ref, type_name, m, error)) return nullptr;
    const TypeInfo* t = find_type(type_name, error);
    if (!t) return nullptr;
    const StaticInfo* s = t->find_static(m.name);
    if (!s) error = "no registered static '" + m.name + "' of " + type_name;
    return s;
}

// The registered field a scenario names as an object path, a class and name or name[index];
// `c` is the component that holds it.
const FieldInfo* field_at(SceneObject o, std::string_view where, std::string_view type_name,
                          std::string_view member, MemberName& m, Component*& c,
                          std::string& error) {
    if (!parse_member_name(member, m, error)) return nullptr;
    c = component_at(o, where, type_name, error);
    if (!c) return nullptr;
    // The field is looked up on the type of the component that was found, not on the type that was
    // named. `c` may be used once the returned field is non-null.
    const FieldInfo* f = c->type()->find_field(m.name);
    if (!f) error = "no registered field '" + m.name + "' of " + std::string(type_name);
    return f;
}

}  // namespace

// Builds the label from the innermost holder outwards: a field "target" of component C on object
// "GM" reads "GM C.target", and a field "child" of D on that object reads "GM C.target D.child".
std::string ObjectRef::label() const {
    if (!holder) return text;
    return holder->label() + " " + component + "." + name;
}

bool is_field_ref(const Json& j) {
    // The "field" key alone marks a reference; parse_object_ref() checks the other keys. A
    // malformed reference is therefore reported as such and not taken for some other value.
    return j.is_object() && j.contains("field");
}

bool parse_object_ref(const Json& j, ObjectRef& out, std::string& why) {
    out = {};
    // Empty text fails this test and ends in the general message below. Whether the object or type
    // exists is not checked here but in resolve_object(), since the world may change between
    // parsing and use.
    if (j.is_string() && !j.get<std::string>().empty()) {
        out.text = j.get<std::string>();
        if (out.text == "@") {
            why = "'@' needs a type name after it (\"@MyGameManager\")";
            return false;
        }
        return true;
    }
    if (!is_field_ref(j)) {
        why = std::string(
                  "an object is a path, \"@TypeName\" or {\"field\": ..., \"component\": "
                  "..., \"name\": ...}, not ") +
              json_kind(j);
        return false;
    }
    // Keys that begin with '_' pass unchecked, which leaves room for notes in the scenario. Other
    // unknown keys are refused, so a misspelled key is reported by name.
    for (const auto& [key, v] : j.items())
        if (!key.starts_with('_') && key != "field" && key != "component" && key != "name") {
            why = "unknown key '" + key + "' of an object field (known: field, component, name)";
            return false;
        }
    for (const char* key : {"component", "name"}) {
        if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty()) {
            why = std::string("an object field needs \"") + key + "\" as non-empty text";
            return false;
        }
    }
    // The holder is a reference of its own, so fields can be chained to any depth; the recursion
    // ends at a path or "@TypeName". It is attached to `out` only after it parsed, so a failure
    // leaves no half-built chain there.
    auto holder = std::make_shared<ObjectRef>();
    if (!parse_object_ref(j["field"], *holder, why)) return false;
    out.holder = std::move(holder);
    out.component = j["component"].get<std::string>();
    out.name = j["name"].get<std::string>();
    // Parsed just to check the spelling early: "slots[x]" fails here, before a step runs. The
    // result is dropped, as read_field() parses the name again when the reference is resolved.
    MemberName m;
    return parse_member_name(out.name, m, why);
}

Resolved resolve_object(World& world, const ObjectRef& ref, SceneObject& out, std::string& error) {
    out = {};
    if (!ref.holder) {
        out = find_named(world, ref.text, error);
        return out ? Resolved::Found : Resolved::Bad;
    }
    SceneObject holder;
    // The holder is resolved first, and Empty is passed up like Bad. If "GM C.target" holds no
    // object, asking for a field of that target gives Empty with the label "GM C.target", naming
    // the link that was missing.
    if (const Resolved r = resolve_object(world, *ref.holder, holder, error); r != Resolved::Found)
        return r;
    Reading reading;
    if (!read_field(holder, ref.holder->label(), ref.component, ref.name, reading, error))
        return Resolved::Bad;
    // A null pointer here covers both a whole array and a value of another kind; the message below
    // tells them apart.
    const SceneObject* o = reading.is_array ? nullptr : reading.value.get_if<SceneObject>();
    if (!o) {
        error = "the field " + ref.label() + " holds " +
                (reading.is_array ? std::string("an array (name one element: name[i])")
                                  : std::string(reading.value.kind_name())) +
                ", not an object";
        return Resolved::Bad;
    }
    // The field is of the right kind but holds no object at the moment. That is kept apart from
    // Bad, and `error` carries the bare label for the caller to word.
    if (!*o) {
        error = ref.label();
        return Resolved::Empty;
    }
    out = *o;
    return Resolved::Found;
}

bool parse_member_name(std::string_view text, MemberName& out, std::string& why) {
    // Without brackets the index keeps its default; callers take a negative index to mean the
    // whole member.
    out = {};
    const size_t open = text.find('[');
    if (open == std::string_view::npos) {
        if (text.empty()) {
            why = "an empty name";
            return false;
        }
        out.name = std::string(text);
        return true;
    }
    // Requiring the closing ']' also keeps the length below from wrapping: with '[' found and ']'
    // last, the text has at least open + 2 characters. For "hp[12]", open is 2 and the size 6, so
    // the digits are 2 long.
    if (open == 0 || text.back() != ']') {
        why = "'" + std::string(text) + "' is not name or name[index]";
        return false;
    }
    const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    int index = -1;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // from_chars accepts a minus sign and stops at the first character it cannot use, so both need
    // a check: "a[-1]" fails on the sign, "a[1x]" on the end pointer, and an index too large for
    // int on the error code.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || index < 0) {
        why = "'" + std::string(text) + "' has no whole-number index from 0 in [ ]";
        return false;
    }
    out.name = std::string(text.substr(0, open));
    out.index = index;
    return true;
}

bool parse_static_ref(std::string_view text, std::string& type, MemberName& member,
                      std::string& why) {
    // The first dot separates the class, so "A.b.c" means class "A" and member "b.c".
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) {
        why = "'" + std::string(text) + "' is not Class.Name";
        return false;
    }
    type = std::string(text.substr(0, dot));
    return parse_member_name(text.substr(dot + 1), member, why);
}

bool read_static(std::string_view ref, Reading& out, std::string& error) {
    std::string type_name;
    MemberName m;
    const StaticInfo* s = static_at(ref, type_name, m, error);
    if (!s) return false;
    out = {};
    if (s->is_array) {
        const int n = s->size();
        // No index on an array asks for all of it: `elements` is filled and `value` stays empty,
        // which is the shape reading_to_json() expects when is_array is set.
        if (m.index < 0) {
            out.is_array = true;
            out.elements.resize(n);
            for (int i = 0; i < n; ++i) s->get(i, out.elements[i]);
            return true;
        }
        if (m.index >= n) {
            error = index_error(std::string(ref), m.index, n);
            return false;
        }
        return s->get(m.index, out.value);
    }
    if (m.index >= 0) {
        error = type_name + "." + m.name + " is not an array";
        return false;
    }
    if (!s->get(-1, out.value)) {
        error = type_name + "." + m.name + " cannot be read as a value";
        return false;
    }
    return true;
}

bool write_static(World& world, std::string_view ref, const Json& value, std::string& error) {
    std::string type_name;
    MemberName m;
    const StaticInfo* s = static_at(ref, type_name, m, error);
    if (!s) return false;
    // Statics are written one element at a time, unlike fields, where write_field() hands a whole
    // array to the field's own loader.
    if (s->is_array && m.index < 0) {
        error = std::string(ref) + " is an array: set one element, " + std::string(ref) + "[i]";
        return false;
    }
    if (!s->is_array && m.index >= 0) {
        error = type_name + "." + m.name + " is not an array";
        return false;
    }
    if (s->is_array && m.index >= s->size()) {
        error = index_error(std::string(ref), m.index, s->size());
        return false;
    }
    // From here the index is within the array, or negative for a single value. The present value
    // is read first because it decides how text is interpreted and is named in the message if the
    // kind is refused.
    Value current, v;
    s->get(m.index, current);
    if (!value_for_slot(world, value, current, v, error)) return false;
    if (!s->set(m.index, v)) {
        error = kind_error(std::string(ref), current, value);
        return false;
    }
    return true;
}

bool read_field(SceneObject object, std::string_view where, std::string_view type_name,
                std::string_view member, Reading& out, std::string& error) {
    MemberName m;
    Component* c = nullptr;
    const FieldInfo* f = field_at(object, where, type_name, member, m, c, error);
    if (!f) return false;
    const std::string what = std::string(type_name) + "." + m.name;
    // Cleared only once the field is found, so a failed lookup leaves the caller's reading as it
    // was. A failure while reading elements can leave it partly filled.
    out = {};
    if (f->is_array) {
        const int n = f->size(*c);
        if (m.index < 0) {
            out.is_array = true;
            out.elements.resize(n);
            for (int i = 0; i < n; ++i)
                if (!f->get(*c, i, out.elements[i])) {
                    error = what + " cannot be read as values";
                    return false;
                }
            return true;
        }
        if (m.index >= n) {
            error = index_error(what, m.index, n);
            return false;
        }
        if (!f->get(*c, m.index, out.value)) {
            error = what + " cannot be read as a value";
            return false;
        }
        return true;
    }
    if (m.index >= 0) {
        error = what + " is not an array";
        return false;
    }
    if (!f->get(*c, -1, out.value)) {
        error = what + " cannot be read as a value";
        return false;
    }
    return true;
}

bool write_field(World& world, SceneObject object, std::string_view where,
                 std::string_view type_name, std::string_view member, const Json& value,
                 std::string& error) {
    MemberName m;
    Component* c = nullptr;
    const FieldInfo* f = field_at(object, where, type_name, member, m, c, error);
    if (!f) return false;
    const std::string what = std::string(type_name) + "." + m.name;
    if (m.index < 0 && !f->is_array && is_field_ref(value)) {
        // A scene file cannot spell "the object that field holds"; it is resolved here.
        SceneObject o;
        if (!object_value(world, value, o, error)) return false;
        // The setter judges the kind: a field that takes no objects refuses here. A null object is
        // passed on as well, when the referenced field holds none. The current value is read just
        // to word the error.
        if (!f->set(*c, -1, Value(o))) {
            Value current;
            f->get(*c, -1, current);
            error = kind_error(what, current, value);
            return false;
        }
        return true;
    }
    if (m.index < 0) {
        // The whole field, spelled as in a scene file.
        WorldContext ctx(world);
        // load() answers with an empty string on success. The context resolves object names
        // against the running world, "@TypeName" included. Arrays named without an index also take
        // this path.
        const std::string err = f->load(*c, value, ctx);
        if (!err.empty()) {
            error = "wrong kind for " + what + ": " + err;
            return false;
        }
        return true;
    }
    // An index was given from here on, so just array elements remain.
    if (!f->is_array) {
        error = what + " is not an array";
        return false;
    }
    if (m.index >= f->size(*c)) {
        error = index_error(what, m.index, f->size(*c));
        return false;
    }
    // One element has no scene-file loader, so it is converted the way write_static() does it,
    // guided by what the element holds now.
    Value current, v;
    f->get(*c, m.index, current);
    if (!value_for_slot(world, value, current, v, error)) return false;
    if (!f->set(*c, m.index, v)) {
        error = kind_error(what + "[" + std::to_string(m.index) + "]", current, value);
        return false;
    }
    return true;
}

bool call_operation(World& world, SceneObject object, std::string_view where,
                    std::string_view type_name, std::string_view op, const Json* arg,
                    std::string& error) {
    Component* c = component_at(object, where, type_name, error);
    if (!c) return false;
    const OpInfo* o = c->type()->find_op(op);
    if (!o) {
        error = "no registered operation '" + std::string(op) + "' of " + std::string(type_name);
        return false;
    }
    const std::string what = std::string(type_name) + "." + std::string(op);
    // Catches both mismatches at once: an argument that is needed but absent, and one given but
    // not wanted. Absence is the null pointer; a JSON null still counts as an argument.
    if (o->takes_arg != (arg != nullptr)) {
        error = o->takes_arg ? what + " takes an argument: give \"arg\""
                             : what + " takes no argument: drop \"arg\"";
        return false;
    }
    Value v;
    if (arg) {
        if (!o->bindable) {
            error = what + " takes a record argument, which a scenario cannot spell";
            return false;
        }
        // A field reference is resolved here and bypasses parse_arg(), as write_field() bypasses
        // load() for it. Other JSON goes through the operation's own parser, which knows the kind
        // it wants.
        if (is_field_ref(*arg)) {
            SceneObject target;
            if (!object_value(world, *arg, target, error)) return false;
            v = Value(target);
        } else {
            WorldContext ctx(world);
            const std::string err = o->parse_arg(*arg, ctx, v);
            if (!err.empty()) {
                error = "wrong kind for the argument of " + what + ": " + err;
                return false;
            }
        }
    }
    // For an operation without an argument `v` is still the empty Value.
    if (!o->call(*c, v)) {
        error = "wrong kind for the argument of " + what;
        return false;
    }
    return true;
}

bool call_static_operation(World& world, std::string_view ref, const Json* arg,
                           std::string& error) {
    std::string type_name;
    MemberName m;
    if (!parse_static_ref(ref, type_name, m, error)) return false;
    // The parser is shared with static members and accepts name[index], so the index has to be
    // refused here.
    if (m.index >= 0) {
        error = "'" + std::string(ref) + "' names an operation: no [index]";
        return false;
    }
    const TypeInfo* t = find_type(type_name, error);
    if (!t) return false;
    const StaticOpInfo* o = t->find_static_op(m.name);
    if (!o) {
        error = "no registered static operation '" + m.name + "' of " + type_name;
        return false;
    }
    if (o->takes_arg != (arg != nullptr)) {
        error = o->takes_arg ? std::string(ref) + " takes an argument: give \"arg\""
                             : std::string(ref) + " takes no argument: drop \"arg\"";
        return false;
    }
    Value v;
    if (arg) {
        // A text argument may name an object; the operation's own kind decides.
        if (is_field_ref(*arg)) {
            SceneObject target;
            if (!object_value(world, *arg, target, error)) return false;
            if (o->call(Value(target))) return true;
            error = "wrong kind for the argument of " + std::string(ref) + ": not an object";
            return false;
        }
        if (arg->is_string()) {
            std::string ignored;
            // A failed lookup is no error, since the text may be plain text; hence the discarded
            // message. If an object is found but the operation refuses it, the same text is tried
            // again as a string below. That is sound only as long as call() refuses a wrong kind
            // without running the operation.
            if (SceneObject o2 = find_named(world, arg->get<std::string>(), ignored)) {
                if (o->call(Value(o2))) return true;
            }
        }
        if (!json_to_value(*arg, v, error)) return false;
    }
    if (!o->call(v)) {
        error = "wrong kind for the argument of " + std::string(ref);
        return false;
    }
    return true;
}

// The kind follows the JSON spelling alone: 5 becomes an int, 5.0 a float. No world is consulted,
// so text stays text; callers that want an object must resolve it before coming here.
bool json_to_value(const Json& j, Value& out, std::string& why) {
    switch (j.type()) {
        case Json::value_t::null:
            out = Value();
            return true;
        case Json::value_t::boolean:
            out = Value(j.get<bool>());
            return true;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: {
            // Large unsigned numbers must be refused before the conversion to int64_t:
            // 18446744073709551615 would turn into -1 there and pass the range check below.
            if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT_MAX)) {
                why = "the whole number " + j.dump() + " is out of range";
                return false;
            }
            const int64_t i = j.get<int64_t>();
            if (i < INT_MIN || i > INT_MAX) {
                why = "the whole number " + j.dump() + " is out of range";
                return false;
            }
            out = Value(static_cast<int>(i));
            return true;
        }
        case Json::value_t::number_float: {
            float f = 0.0f;
            if (!json_float(j, f)) {
                why = "the number " + j.dump() + " is beyond the range of a float";
                return false;
            }
            out = Value(f);
            return true;
        }
        case Json::value_t::string:
            out = Value(j.get<std::string>());
            return true;
        case Json::value_t::array:
            // Exactly three numbers make a vector, and whole numbers will do: [1, 2, 3] is
            // accepted. Any other array is refused.
            if (j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number()) {
                Vec3 v(0.0f);
                for (int i = 0; i < 3; ++i)
                    if (!json_float(j[i], v[i])) {
                        why = "the number " + j[i].dump() + " is beyond the range of a float";
                        return false;
                    }
                out = Value(v);
                return true;
            }
            why = "an array other than [x, y, z]";
            return false;
        default:
            why = std::string("a value of kind ") + json_kind(j);
            return false;
    }
}

namespace {
Json float_json(float f) {
    // JSON has no NaN or infinity, so they are written as null.
    if (!std::isfinite(f)) return Json(nullptr);
    char buf[32];
    // to_chars gives the shortest text that reads back as the same float, and parsing that as a
    // double keeps the output short: 0.1f prints as 0.1, where a direct widening would print
    // 0.10000000149011612.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return Json(static_cast<double>(f));
    return Json(std::strtod(std::string(buf, end).c_str(), nullptr));
}
}  // namespace

Json value_to_json(const Value& v) {
    if (v.empty()) return nullptr;
    if (const bool* b = v.get_if<bool>()) return *b;
    if (const int* i = v.get_if<int>()) return *i;
    if (const float* f = v.get_if<float>()) return float_json(*f);
    if (const std::string* s = v.get_if<std::string>()) return *s;
    // A null object, an empty value and a non-finite float all come out as null, so a check on the
    // JSON cannot tell them apart.
    if (const SceneObject* o = v.get_if<SceneObject>()) return *o ? Json(o->path()) : Json(nullptr);
    if (const Vec3* p = v.get_if<Vec3>())
        return Json::array({float_json(p->x), float_json(p->y), float_json(p->z)});
    return "<record>";
}

Json reading_to_json(const Reading& r) {
    if (!r.is_array) return value_to_json(r.value);
    Json a = Json::array();
    for (const Value& e : r.elements) a.push_back(value_to_json(e));
    return a;
}

Value read_setting(const SettingsStore& store, std::string_view key) {
    // An absent key gives the empty Value, which value_to_json() writes as null. Without this test
    // it would reach the end and read as empty text.
    if (!store.has_key(key)) return {};
    // The store answers the default for another kind: two different defaults tell the kinds apart.
    if (store.get_int(key, INT_MIN) == store.get_int(key, INT_MAX))
        return Value(store.get_int(key, 0));
    const float f1 = store.get_float(key, 1.0f), f2 = store.get_float(key, 2.0f);
    // NaN never equals itself, so a stored NaN needs its own test or it would be taken for text.
    // What is neither int nor float is read as a string.
    if (f1 == f2 || (std::isnan(f1) && std::isnan(f2))) return Value(f1);
    return Value(store.get_string(key, ""));
}

}  // namespace app
