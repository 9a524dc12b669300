/*
 * Builds and runs actions, which hold either a plain function or an operation bound by name to a
 * component. Bindings come from bind in game code or from the codec in scene files, and both pass
 * check_op before the target, operation and argument are stored. run calls the function if there
 * is one, else looks the target up again, since it may have gone since the binding was made.
 */
#include "platform/ui/Action.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

namespace {
// The checks a binding must pass, shared by scene files and game code; "" or what is wrong.
std::string check_op(const TypeInfo& t, std::string_view op_name, bool has_arg, const OpInfo*& op) {
    // op is set even when a later check fails, so callers must go by the returned text and not by
    // the pointer.
    op = t.find_op(op_name);
    const std::string what = t.name + "." + std::string(op_name);
    if (!op) return "op: " + t.name + " has no operation '" + std::string(op_name) + "'";
    if (!op->bindable)
        return "op: " + what + " takes a record argument, which a binding cannot carry";
    if (op->takes_arg && !has_arg) return "arg: " + what + " takes an argument; add \"arg\"";
    if (!op->takes_arg && has_arg) return "arg: " + what + " takes no argument; remove \"arg\"";
    return {};
}
}  // namespace

Action::Action(std::function<void()> fn, std::string label)
    : fn_(std::move(fn)), fn_label_(std::move(label)) {}

Action Action::bind(Component& target, std::string_view op, Value arg) {
    Action a;
    const TypeInfo* t = target.type();
    if (!t) {
        log_error("action on '", target.object().path(), "': unregistered type, so '", op,
                  "' cannot be bound");
        // Failure gives back an empty action, which can be stored and run like another but does
        // nothing.
        return a;
    }
    const OpInfo* info = nullptr;
    // An empty Value stands for no argument here, whereas the scene loader goes by whether the
    // "arg" key is present.
    std::string err = check_op(*t, op, !arg.empty(), info);
    if (!err.empty()) {
        log_error("action on '", target.object().path(), "': ", err);
        return a;
    }
    a.target_ = &target;
    // Path and type name are copied so that label() can still name the target after it has gone.
    a.target_path_ = target.object().path();
    a.type_name_ = t->name;
    a.op_ = info;
    a.arg_ = std::move(arg);
    return a;
}

std::string Action::label() const {
    if (fn_) return fn_label_;
    if (!op_) return "(empty action)";
    return type_name_ + "." + op_->name + " on " + target_path_;
}

void Action::run() const {
    if (fn_) {
        fn_();
        return;
    }
    if (!op_) return;  // a failed binding was reported when it was made
    Component* c = target_.get();
    if (!c) {
        log_warning("action ", label(), ": the target object is gone; nothing done");
        return;
    }
    // bind checks only that an argument is there, not its kind, so a wrong kind shows up here.
    if (!op_->call(*c, arg_))
        log_error("action ", label(), ": ", type_name_, ".", op_->name, " does not take a ",
                  arg_.kind_name(), " argument");
}

// The list is held by value, so an action that changes or destroys the caller's list does not
// disturb the loop.
void run_actions(std::vector<Action> actions) {
    for (const Action& a : actions) a.run();
}

// Checks run from the shape of the record to target, component, operation and argument, each
// needing the one before. out is assigned only at the end, so an error leaves it untouched.
std::string FieldCodec<Action>::load(const Json& j, Action& out, LoadContext& ctx) {
    if (!j.is_object())
        return std::string("expected an action {\"target\", \"component\", \"op\"}, got ") +
               json_kind(j);
    // Unknown keys are refused first, so a misspelt "arg" is reported by its name and not as a
    // missing argument.
    for (auto& [key, value] : j.items())
        if (key != "target" && key != "component" && key != "op" && key != "arg")
            return "unknown key '" + key + "' of an action (expected target, component, op, arg)";
    for (const char* key : {"target", "component", "op"})
        if (!j.contains(key) || !j[key].is_string())
            return std::string(key) + ": every action needs \"" + key + "\" as text";

    const std::string path = j["target"].get<std::string>();
    std::string err;
    SceneObject o = ctx.resolve(path, err);
    if (!o) return "target: " + err;

    const std::string type_name = j["component"].get<std::string>();
    const TypeInfo* t = TypeRegistry::find(type_name);
    if (!t) return "component: unknown component type '" + type_name + "'";
    Component* c = o.get_component(*t);
    if (!c) return "component: object '" + path + "' has no " + type_name + " component";

    const OpInfo* op = nullptr;
    const bool has_arg = j.contains("arg");
    err = check_op(*t, j["op"].get<std::string>(), has_arg, op);
    if (!err.empty()) return err;
    Value arg;
    if (has_arg) {
        err = op->parse_arg(j["arg"], ctx, arg);
        if (!err.empty()) return "arg: " + err;
    }

    Action a;
    a.target_ = c;
    a.target_path_ = o.path();
    a.type_name_ = t->name;
    a.op_ = op;
    a.arg_ = std::move(arg);
    out = std::move(a);
    return {};
}

}  // namespace platform
