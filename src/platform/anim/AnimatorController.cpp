/*
 * Turns the JSON form of an animator setup into an AnimatorController and checks it. parse() walks
 * the JSON top down into a local controller, then prepare() checks what needs the whole setup: it
 * resolves names to indices, bounds the times and sorts the events. Both hand back an empty string
 * on success or the first problem found, led by the path of the offending key where there is one.
 * Given an object and a load context, event operations are also looked up on that object's
 * components while parsing.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

namespace {

// Event times may sit a rounding error past the clip's end (a length typed as 0.1 + 0.2...).
constexpr float kTimeSlack_s = 1e-5f;

// An empty path yields the bare key, so keys at the top of the setup read "states" and not
// ".states".
std::string at(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

// Builds the path of an array element: ("layers[1]", "states", 0) gives "layers[1].states[0]".
std::string indexed(const std::string& where, const char* key, size_t i) {
    return at(where, key) + "[" + std::to_string(i) + "]";
}

// Stops at the first key outside the allowed list and names the accepted ones, so a misspelt
// optional key such as "lop" is an error instead of being ignored. The callers have already made
// sure that j is an object.
std::string unknown_key(const Json& j, std::initializer_list<const char*> allowed,
                        const std::string& where) {
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (known) continue;
        std::string list;
        for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
        return at(where, key) + ": unknown key (expected " + list + ")";
    }
    return {};
}

// Checks only the JSON kind and the float range. Negative times and times past the clip's end are
// left to prepare(), which has the clip length at hand.
std::string read_number(const Json& j, const std::string& where, float& out) {
    if (!j.is_number()) return where + ": expected a number of seconds, got " + json_kind(j);
    if (!json_float(j, out)) return where + ": a number of seconds beyond the range of a float";
    return {};
}

// An event argument without an operation to ask: its JSON kind decides.
std::string plain_arg(const Json& j, const std::string& where, Value& out) {
    // The way the number is written picks the stored type: 3 becomes an int, 3.0 a float.
    if (j.is_boolean())
        out = Value(j.get<bool>());
    else if (j.is_number_integer() || j.is_number_unsigned()) {
        const auto v = j.get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return where + ": whole number out of range";
        out = Value(static_cast<int>(v));
    } else if (j.is_number_float()) {
        float f = 0.0f;
        if (!json_float(j, f)) return where + ": a number beyond the range of a float";
        out = Value(f);
    }
    else if (j.is_string())
        out = Value(j.get<std::string>());
    else
        return where + ": expected a whole number, number, text or true/false, got " + json_kind(j);
    return {};
}

// Lists the component types in the object's own order for the unknown-operation message; an object
// without components gives an empty list.
std::string component_list(SceneObject owner) {
    std::string list;
    for (Component* c : owner.components())
        list += std::string(list.empty() ? "" : ", ") + c->type_name();
    return list;
}

// Reads one event. The time is not compared with the clip length here; prepare() does that. The
// operation and its argument are checked against the object only when both a valid owner and a
// load context are given.
std::string parse_event(const Json& j, const std::string& where, AnimEvent& ev, LoadContext* ctx,
                        SceneObject owner) {
    if (!j.is_object())
        return where + ": expected an event {\"time\": s, \"op\": \"Name\"}, got " + json_kind(j);
    if (auto e = unknown_key(j, {"time", "op", "arg"}, where); !e.empty()) return e;
    if (!j.contains("time")) return where + ": an event needs \"time\" (seconds into the clip)";
    if (auto e = read_number(j["time"], at(where, "time"), ev.time_s); !e.empty()) return e;
    // contains() has to come first: operator[] on a const Json must not be used with a key that is
    // absent. The same guard precedes the other optional and required keys.
    if (!j.contains("op") || !j["op"].is_string() || j["op"].get<std::string>().empty())
        return at(where, "op") + ": an event needs \"op\", the name of the operation it calls";
    ev.op = j["op"].get<std::string>();
    // A null "arg" counts as no argument, so it is accepted for an operation that takes none and
    // refused for one that needs a value.
    const bool has_arg = j.contains("arg") && !j["arg"].is_null();

    // With no object to ask, the operation name is taken as written and the argument keeps the
    // type its JSON kind gives.
    if (!owner.valid() || !ctx) {
        if (has_arg) return plain_arg(j["arg"], at(where, "arg"), ev.arg);
        return {};
    }
    // The components of the object are all there when fields are read, so a misspelt operation
    // is a load error rather than a silent no-op at run time.
    const OpInfo* op = nullptr;
    // The first component whose type has the operation decides how the argument is parsed.
    // Components without type information are skipped, and op is null after the loop if no type
    // has it.
    for (Component* c : owner.components())
        if (c->type())
            if ((op = c->type()->find_op(ev.op))) break;
    if (!op)
        return at(where, "op") + ": no component of this object has an operation '" + ev.op +
               "' (components: " + component_list(owner) + ")";
    if (op->takes_arg && !has_arg)
        return at(where, "arg") + ": '" + ev.op + "' takes an argument; give \"arg\"";
    if (!op->takes_arg && has_arg)
        return at(where, "arg") + ": '" + ev.op + "' takes no argument; remove \"arg\"";
    // After the two checks above, has_arg equals op->takes_arg, so parse_arg runs only for an
    // operation that takes an argument.
    if (has_arg) {
        std::string err = op->parse_arg(j["arg"], *ctx, ev.arg);
        if (!err.empty()) return at(where, "arg") + ": " + err;
    }
    return {};
}

// Reads one state with its events in file order. Empty or repeated names and the range of the
// length are checked in prepare(), which also sorts the events.
std::string parse_state(const Json& j, const std::string& where, AnimState& s, LoadContext* ctx,
                        SceneObject owner) {
    if (!j.is_object()) return where + ": expected a state object, got " + json_kind(j);
    if (auto e = unknown_key(j, {"name", "length", "loop", "events"}, where); !e.empty()) return e;
    if (!j.contains("name") || !j["name"].is_string())
        return at(where, "name") + ": a state needs a \"name\"";
    s.name = j["name"].get<std::string>();
    if (!j.contains("length")) return at(where, "length") + ": a state needs its clip's \"length\"";
    if (auto e = read_number(j["length"], at(where, "length"), s.length_s); !e.empty()) return e;
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) return at(where, "loop") + ": expected true or false";
        s.loop = j["loop"].get<bool>();
    }
    if (j.contains("events")) {
        const Json& ev = j["events"];
        if (!ev.is_array()) return at(where, "events") + ": expected an array of events";
        s.events.resize(ev.size());
        for (size_t i = 0; i < ev.size(); ++i)
            if (auto e = parse_event(ev[i], indexed(where, "events", i), s.events[i], ctx, owner);
                !e.empty())
                return e;
    }
    return {};
}

// Stores the state and parameter names as text; prepare() turns them into indices. A missing or
// empty "when" leaves no conditions, which prepare() accepts only together with "exit_time": true.
std::string parse_transition(const Json& j, const std::string& where, AnimTransition& t) {
    if (!j.is_object()) return where + ": expected a transition object, got " + json_kind(j);
    if (auto e = unknown_key(j, {"from", "to", "when", "exit_time"}, where); !e.empty()) return e;
    if (!j.contains("from") || !j["from"].is_string())
        return at(where, "from") + ": a transition needs \"from\" (a state name, or \"*\")";
    if (!j.contains("to") || !j["to"].is_string())
        return at(where, "to") + ": a transition needs \"to\" (a state name)";
    t.from = j["from"].get<std::string>();
    t.to = j["to"].get<std::string>();
    if (j.contains("exit_time")) {
        if (!j["exit_time"].is_boolean())
            return at(where, "exit_time") + ": expected true or false";
        t.exit_time = j["exit_time"].get<bool>();
    }
    if (j.contains("when")) {
        const Json& w = j["when"];
        if (!w.is_object())
            return at(where, "when") + ": expected {\"Parameter\": true/false, ...}, got " +
                   json_kind(w);
        for (auto& [name, value] : w.items()) {
            if (!value.is_boolean()) return at(where, "when." + name) + ": expected true or false";
            t.when.push_back({name, value.get<bool>()});
        }
    }
    return {};
}

// Expects an object whose keys the caller has checked. It can't check them itself: in the
// one-layer form j is the whole setup, where "parameters" is also a valid key and "name" is not.
std::string parse_layer(const Json& j, const std::string& where, AnimLayer& layer, LoadContext* ctx,
                        SceneObject owner) {
    if (j.contains("name")) {
        if (!j["name"].is_string()) return at(where, "name") + ": expected text";
        layer.name = j["name"].get<std::string>();
    }
    // Optional: without it the name stays empty and prepare() picks the first state.
    if (j.contains("default")) {
        if (!j["default"].is_string()) return at(where, "default") + ": expected a state name";
        layer.default_state = j["default"].get<std::string>();
    }
    if (!j.contains("states") || !j["states"].is_array())
        return at(where, "states") + ": expected an array of states";
    const Json& states = j["states"];
    layer.states.resize(states.size());
    for (size_t i = 0; i < states.size(); ++i)
        if (auto e =
                parse_state(states[i], indexed(where, "states", i), layer.states[i], ctx, owner);
            !e.empty())
            return e;
    if (j.contains("transitions")) {
        const Json& tr = j["transitions"];
        if (!tr.is_array()) return at(where, "transitions") + ": expected an array of transitions";
        layer.transitions.resize(tr.size());
        for (size_t i = 0; i < tr.size(); ++i)
            if (auto e =
                    parse_transition(tr[i], indexed(where, "transitions", i), layer.transitions[i]);
                !e.empty())
                return e;
    }
    return {};
}

// Joins the layer's state names for messages about a name that isn't among them.
std::string names_of(const AnimLayer& layer) {
    std::string list;
    for (const AnimState& s : layer.states) list += (list.empty() ? "" : ", ") + s.name;
    return list;
}

}  // namespace

// Returns the first exact match or -1. prepare() relies on "first" to find duplicates: with "Run"
// at 0 and 2, the lookup for index 2 returns 0, and the mismatch is the error.
int AnimLayer::find_state(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns the first exact match or -1, which prepare() uses both for spotting repeated names and
// for resolving conditions.
int AnimatorController::find_parameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Checks the setup and fills in the indices, in place. one_layer_form changes only the error
// paths, so that they match the way the JSON was written: "states[0].name" instead of
// "layers[0].states[0].name".
std::string AnimatorController::prepare(bool one_layer_form) {
    // Cleared first and set again only at the very end, so a setup that fails any check stays
    // unprepared, even though some events may already be clamped or sorted.
    prepared_ = false;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string where = "parameters." + parameters[i].name;
        if (parameters[i].name.empty()) return "parameters: a parameter needs a name";
        if (find_parameter(parameters[i].name) != static_cast<int>(i))
            return where + ": the parameter is listed twice";
    }
    if (layers.empty()) return "states: an animator needs at least one state";
    for (size_t li = 0; li < layers.size(); ++li) {
        AnimLayer& layer = layers[li];
        const std::string lw =
            one_layer_form && li == 0 ? std::string() : "layers[" + std::to_string(li) + "]";
        if (layer.states.empty()) return at(lw, "states") + ": a layer needs at least one state";
        for (size_t si = 0; si < layer.states.size(); ++si) {
            AnimState& s = layer.states[si];
            const std::string sw = indexed(lw, "states", si);
            // "*" is reserved for the source of a transition; a state of that name could not be
            // told apart from "any state" there.
            if (s.name.empty() || s.name == AnimTransition::kAnyState)
                return at(sw, "name") + ": a state needs a name (and \"*\" means any state)";
            if (layer.find_state(s.name) != static_cast<int>(si))
                return at(sw, "name") + ": two states of the layer are named '" + s.name + "'";
            // The isfinite test is needed besides the sign test, because a NaN compares false with
            // everything and would pass "< 0".
            if (!std::isfinite(s.length_s) || s.length_s < 0.0f)
                return at(sw, "length") + ": the clip length must be 0 or more seconds";
            // Length 0 is thus accepted only for a clip that doesn't loop.
            if (s.loop && s.length_s <= 0.0f)
                return at(sw, "length") + ": a looping clip needs a length above 0";
            for (size_t ei = 0; ei < s.events.size(); ++ei) {
                AnimEvent& ev = s.events[ei];
                const std::string ew = indexed(sw, "events", ei);
                if (ev.op.empty()) return at(ew, "op") + ": an event needs an operation name";
                if (!std::isfinite(ev.time_s) || ev.time_s < 0.0f ||
                    ev.time_s > s.length_s + kTimeSlack_s)
                    return at(ew, "time") + ": the event time must lie within the clip (0 to " +
                           cat(s.length_s) + " s)";
                // Pulls a time within the slack back to the end: for a 0.3 s clip, 0.300005 is
                // accepted and stored as 0.3, while 0.31 was refused above. From here on no event
                // lies past its clip.
                ev.time_s = std::min(ev.time_s, s.length_s);
            }
            // Stable, so events at the same time keep their file order, including those just
            // clamped to the end. Sorting waits until the loop is done because its error paths use
            // the file's positions.
            std::stable_sort(
                s.events.begin(), s.events.end(),
                [](const AnimEvent& a, const AnimEvent& b) { return a.time_s < b.time_s; });
        }
        // Index 0 exists, since a layer without states was refused above.
        if (layer.default_state.empty()) {
            layer.default_index = 0;
        } else {
            layer.default_index = layer.find_state(layer.default_state);
            if (layer.default_index < 0)
                return at(lw, "default") + ": no state '" + layer.default_state +
                       "' (states: " + names_of(layer) + ")";
        }
        for (size_t ti = 0; ti < layer.transitions.size(); ++ti) {
            AnimTransition& t = layer.transitions[ti];
            const std::string tw = indexed(lw, "transitions", ti);
            // -1 stands for "any state" in from_index, but find_state() also returns -1 for an
            // unknown name. The two cases are therefore split here, and the unknown name ends in
            // an error.
            if (t.from == AnimTransition::kAnyState) {
                t.from_index = -1;
            } else {
                t.from_index = layer.find_state(t.from);
                if (t.from_index < 0)
                    return at(tw, "from") + ": no state '" + t.from +
                           "' (states: " + names_of(layer) + ")";
            }
            t.to_index = layer.find_state(t.to);
            if (t.to_index < 0)
                return at(tw, "to") + ": no state '" + t.to + "' (states: " + names_of(layer) + ")";
            // to_index is 0 or more by now, so a "*" transition with its from_index of -1 is not
            // caught by this test.
            if (t.to_index == t.from_index)
                return at(tw, "to") +
                       ": a transition to its own state never fires; make the "
                       "clip loop instead";
            if (t.when.empty() && !t.exit_time)
                return at(tw, "when") + ": a transition needs a condition or \"exit_time\": true";
            // Each condition is tied to its parameter's position in the list, so reordering
            // parameters afterwards calls for another prepare().
            for (AnimCondition& c : t.when) {
                c.param_index = find_parameter(c.param);
                if (c.param_index < 0)
                    return at(tw, "when." + c.param) + ": no parameter '" + c.param +
                           "'; list it under \"parameters\"";
            }
        }
    }
    prepared_ = true;
    return {};
}

// Builds the setup in a local and moves it to out after prepare() succeeds, so out is unchanged on
// any error. Without ctx or a valid owner the operations are not looked up.
std::string AnimatorController::parse(const Json& j, AnimatorController& out, LoadContext* ctx,
                                      SceneObject owner) {
    AnimatorController c;
    if (!j.is_object())
        return std::string("expected a controller object {\"states\": [...], ...}, got ") +
               json_kind(j);
    // Accepts the keys of both forms; mixing them is refused further down.
    if (auto e = unknown_key(j, {"parameters", "default", "states", "transitions", "layers"}, "");
        !e.empty())
        return e;
    if (j.contains("parameters")) {
        const Json& p = j["parameters"];
        if (!p.is_object())
            return "parameters: expected {\"Name\": default true/false, ...}, got " +
                   std::string(json_kind(p));
        for (auto& [name, value] : p.items()) {
            if (!value.is_boolean())
                return "parameters." + name + ": expected true or false (the default value)";
            c.parameters.push_back({name, value.get<bool>()});
        }
    }
    // The mere presence of "layers" selects the layered form, so "layers": null is reported as a
    // wrong value and doesn't fall back to the one-layer form.
    const bool one_layer = !j.contains("layers");
    if (one_layer) {
        c.layers.resize(1);
        if (auto e = parse_layer(j, "", c.layers[0], ctx, owner); !e.empty()) return e;
    } else {
        if (j.contains("states") || j.contains("transitions") || j.contains("default"))
            return "layers: write the states inside \"layers\", or use the one-layer form "
                   "(\"states\" at the top) without \"layers\"";
        const Json& layers = j["layers"];
        if (!layers.is_array() || layers.empty())
            return "layers: expected an array of layers {\"states\": [...], ...}";
        c.layers.resize(layers.size());
        for (size_t i = 0; i < layers.size(); ++i) {
            const std::string where = indexed("", "layers", i);
            // Must precede unknown_key() and parse_layer(), which both take an object for granted.
            if (!layers[i].is_object()) return where + ": expected a layer object";
            if (auto e =
                    unknown_key(layers[i], {"name", "default", "states", "transitions"}, where);
                !e.empty())
                return e;
            if (auto e = parse_layer(layers[i], where, c.layers[i], ctx, owner); !e.empty())
                return e;
        }
    }
    // An empty "states" array gets through parse_layer() and is refused here.
    if (auto e = c.prepare(one_layer); !e.empty()) return e;
    out = std::move(c);
    return {};
}

}  // namespace platform
