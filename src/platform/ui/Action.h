#pragma once
// Action: one thing a button click or a slider move does. Scene files bind an operation of a
// component on an object, with at most one argument; game code may also add a plain callback.
// A binding is checked when the scene loads (the object, its component, the operation and the
// argument), so a typo is a load error naming the object and the field, never a silent no-op.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Value.h"

namespace platform {

struct OpInfo;

class Action {
public:
    Action() = default;
    /// A callback added by game code; `label` names it in logs.
    explicit Action(std::function<void()> fn, std::string label = "callback");
    /// Binds operation `op` of `target`, with `arg` when it takes one. An unknown operation, or
    /// an argument given to one that takes none (or none given to one that needs it), logs an
    /// error and gives an action that does nothing.
    static Action bind(Component& target, std::string_view op, Value arg = {});

    /// Calls it. A target that is gone logs one warning and nothing else happens.
    void run() const;
    /// True for a default-made action or a binding that failed.
    bool empty() const { return !fn_ && !op_; }
    /// "MyGameManager.btn_Pause on GameManager", or the callback's label.
    std::string label() const;
    /// The bound component, or null (callback, or the target is gone).
    Component* target() const { return target_.get(); }
    /// The argument the operation is called with (empty for none).
    const Value& arg() const { return arg_; }

private:
    friend struct FieldCodec<Action>;
    Handle<Component> target_;
    std::string target_path_;  // kept for the warning once the target is gone
    std::string type_name_;
    const OpInfo* op_ = nullptr;  // lives in the type registry for the whole process
    Value arg_;
    std::function<void()> fn_;
    std::string fn_label_;
};

/// Runs the actions in order. Takes a copy, so an action may add to or clear the list it came
/// from, or destroy the widget that holds it.
void run_actions(std::vector<Action> actions);

/// {"target": "GameManager", "component": "MyGameManager", "op": "btn_Pause"} with an optional
/// "arg" in the operation's argument kind.
template <>
struct FieldCodec<Action> {
    /// Reads and binds the action (target, component and op must exist); "" or what is wrong.
    static std::string load(const Json& j, Action& out, LoadContext& ctx);
};

}  // namespace platform
