/*
 * Plays controller states on one or more layers and raises the events in their clips. While
 * enabled, an animator is listed in the Animation service, which calls advance() each frame: it
 * takes due transitions, then moves all layers from event to event and passes each event to
 * fire(), which calls operations on the object's components. The controller is shared and
 * constant; parameters and layer states belong to the animator. enter(), set_bool() and
 * reset_to_defaults() raise changes_, by which advance() skips needless transition passes and
 * notices what a handler changed.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/anim/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectData.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace platform {

MS_REGISTER_TYPE(Animator);

namespace {
// Rounding slack when a pass of a clip reaches its end.
constexpr double kEndSlack_s = 1e-9;
// The wait of a layer with no event ahead; it exceeds any finite time left, so advance() does not
// choose that layer.
constexpr double kNever = std::numeric_limits<double>::infinity();

const std::string& no_state() {
    static const std::string empty;
    return empty;
}

std::string parameter_list(const AnimatorController& c) {
    std::string list;
    for (const AnimParameter& p : c.parameters) list += (list.empty() ? "" : ", ") + p.name;
    return list.empty() ? "none" : list;
}
}  // namespace

// The field holds no setup itself: it hands the parsed controller to its owner, which the Animator
// constructor sets. A null leaves the animator as it is, and a parse error returns before the
// owner is touched.
std::string FieldCodec<AnimatorControllerField>::load(const Json& j, AnimatorControllerField& out,
                                                      LoadContext& ctx) {
    assert(out.owner && "the controller field belongs to an animator");
    if (j.is_null()) return {};
    AnimatorController c;
    std::string err = AnimatorController::parse(j, c, &ctx, out.owner->object());
    if (!err.empty()) return err;
    out.owner->set_controller(std::make_shared<const AnimatorController>(std::move(c)));
    return {};
}

void Animator::describe(Type<Animator>& t) {
    t.field("controller", &Animator::controller_field_)
        .field("speed", &Animator::speed_)
        .field("keep_state_on_disable", &Animator::keep_state_on_disable_);
}

Animator::Animator() {
    controller_field_.owner = this;
}

// Leaving empties this animator's slot in the service's list, which would otherwise keep a
// dangling pointer. service_ is null if it has left already or the service went first.
Animator::~Animator() {
    if (service_) service_->leave(*this);
}

std::string Animator::where() const {
    return "Animator on '" + object().path() + "'";
}

// The key, not the text, decides what counts as a repeat: set_bool() and get_bool() share "param:"
// keys, so a wrong name is reported by whichever meets it first.
void Animator::warn_once(const std::string& key, const std::string& text) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    log_warning(text);
}

// Prepares its own copy before anything is replaced, so a rejected controller leaves the running
// one and its states alone.
bool Animator::set_controller(AnimatorController controller) {
    const std::string err = controller.prepare();
    if (!err.empty()) {
        log_error(where(), ": controller rejected, the old one stays: ", err);
        return false;
    }
    return set_controller(std::make_shared<const AnimatorController>(std::move(controller)));
}

bool Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
    if (!controller || !controller->prepared()) {
        log_error(where(), ": controller rejected (", controller ? "not prepared" : "none",
                  "); call prepare() on it first");
        return false;
    }
    controller_ = std::move(controller);
    // Earlier warnings concerned the old setup, so the same mistake may be reported again for the
    // new one.
    warned_.clear();
    reset_to_defaults();
    return true;
}

// Gives each parameter its default and puts each layer at the start of its default state. The
// layer list must have its full size before the loop, since enter() writes into it by index.
void Animator::reset_to_defaults() {
    ++changes_;
    if (!controller_) return;
    params_.assign(controller_->parameters.size(), 0);
    for (size_t i = 0; i < params_.size(); ++i)
        params_[i] = controller_->parameters[i].default_value;
    layers_.assign(controller_->layers.size(), LayerState{});
    for (size_t li = 0; li < layers_.size(); ++li)
        enter(li, controller_->layers[li].default_index, 0.0);
}

// Starts a state at a time within its clip, even if the layer is already in that state. A looping
// clip entered at its end begins at 0 instead, while a clip that does not loop counts as finished
// at once.
void Animator::enter(size_t layer, int state, double time_s) {
    const AnimState& s = controller_->layers[layer].states[state];
    const double length = s.length_s;
    time_s = std::clamp(time_s, 0.0, length);
    if (s.loop && time_s >= length) time_s = 0.0;
    LayerState& l = layers_[layer];
    l.state = state;
    // With events at 0, 0.5 and 1, entering at 0.5 makes the second one next, so it still fires.
    l.time_s = time_s;
    // Events at exactly the start time belong to this pass.
    l.next_event = static_cast<size_t>(
        std::lower_bound(s.events.begin(), s.events.end(), time_s,
                         [](const AnimEvent& e, double t) { return e.time_s < t; }) -
        s.events.begin());
    l.loops = 0;
    l.finished = !s.loop && time_s >= length;
    ++changes_;
}

void Animator::set_bool(std::string_view name, bool value) {
    const int i = controller_ ? controller_->find_parameter(name) : -1;
    if (i < 0) {
        warn_once("param:" + std::string(name),
                  controller_
                      ? cat(where(), ": no bool parameter '", name,
                            "' (parameters: ", parameter_list(*controller_), "); check the name")
                      : cat(where(), ": no controller, so no parameter '", name,
                            "'; give the animator a \"controller\""));
        return;
    }
    // Setting the value it already has is not a change: it neither calls for a new transition pass
    // nor cuts short an update whose event handler set it.
    if (static_cast<bool>(params_[i]) == value) return;
    params_[i] = value;
    ++changes_;
}

bool Animator::get_bool(std::string_view name) const {
    const int i = controller_ ? controller_->find_parameter(name) : -1;
    if (i < 0) {
        warn_once("param:" + std::string(name),
                  cat(where(), ": no bool parameter '", name, "' (parameters: ",
                      controller_ ? parameter_list(*controller_) : std::string("no controller"),
                      "); reads false"));
        return false;
    }
    return params_[i] != 0;
}

bool Animator::has_parameter(std::string_view name) const {
    return controller_ && controller_->find_parameter(name) >= 0;
}

// Layer -1 searches the layers from 0 up and takes the first that has the state. The state is
// entered at once, without regard to transitions, and an unknown name or layer leaves everything
// as it was.
void Animator::play(std::string_view state, int layer, float normalized_time) {
    if (!controller_) {
        warn_once("state:" + std::string(state),
                  cat(where(), ": play('", state, "') without a controller"));
        return;
    }
    if (layer < -1 || layer >= layer_count()) {
        warn_once("layer:" + std::to_string(layer),
                  cat(where(), ": play('", state, "') on layer ", layer, ", but it has ",
                      layer_count(), " layer(s)"));
        return;
    }
    int found_layer = -1;
    int found_state = -1;
    for (int li = (layer < 0 ? 0 : layer); li < (layer < 0 ? layer_count() : layer + 1); ++li) {
        found_state = controller_->layers[li].find_state(state);
        if (found_state >= 0) {
            found_layer = li;
            break;
        }
    }
    if (found_state < 0) {
        warn_once("state:" + std::string(state),
                  cat(where(), ": play('", state, "'): no such state",
                      layer >= 0 ? cat(" on layer ", layer) : std::string()));
        return;
    }
    const AnimState& s = controller_->layers[found_layer].states[found_state];
    // A start that is not finite or is negative reads as 0. On a 2 s clip, 2.25 becomes 0.25 and
    // starts at 0.5 s if the clip loops; otherwise it is cut to 1 and starts at the end.
    double n = std::isfinite(normalized_time) ? std::max(0.0, double(normalized_time)) : 0.0;
    if (s.loop) n -= std::floor(n);  // a looping clip starts that far into a pass
    enter(static_cast<size_t>(found_layer), found_state, std::min(n, 1.0) * s.length_s);
}

void Animator::set_speed(float speed) {
    speed_ = speed;
    warn_if_negative_speed();
}

void Animator::warn_if_negative_speed() const {
    // Written as a negated comparison so that NaN is caught too.
    if (!(speed_ >= 0.0f))
        warn_once("speed", cat(where(), ": speed ", speed_, " reads as 0 (no reverse playback)"));
}

const std::string& Animator::current_state(int layer) const {
    if (!controller_ || layer < 0 || layer >= layer_count() || layers_[layer].state < 0)
        return no_state();
    return controller_->layers[layer].states[layers_[layer].state].name;
}

bool Animator::is_in_state(std::string_view state, int layer) const {
    return layer >= 0 && layer < layer_count() && layers_[layer].state >= 0 &&
           current_state(layer) == state;
}

float Animator::normalized_time(int layer) const {
    if (!controller_ || layer < 0 || layer >= layer_count() || layers_[layer].state < 0)
        return 0.0f;
    const LayerState& l = layers_[layer];
    const AnimState& s = controller_->layers[layer].states[l.state];
    // A clip without length has no fraction to give, and the division below would be by zero, so
    // it reads as all or nothing.
    if (s.length_s <= 0.0f) return l.finished ? 1.0f : 0.0f;
    return static_cast<float>(std::clamp(l.time_s / s.length_s, 0.0, 1.0));
}

bool Animator::is_finished(int layer) const {
    return layer >= 0 && layer < layer_count() && layers_[layer].finished;
}

int Animator::loops_completed(int layer) const {
    return layer >= 0 && layer < layer_count() ? layers_[layer].loops : 0;
}

// was_disabled_ is set only by on_disable(), so the first enable does not reset, and a state or
// parameter set before it is kept.
void Animator::on_enable() {
    // Like the engines our designers know: a re-enabled animator starts over unless told to keep
    // its state.
    if (was_disabled_ && !keep_state_on_disable_ && controller_) reset_to_defaults();
    was_disabled_ = false;
    world().service<Animation>().join(*this);
}

void Animator::on_disable() {
    was_disabled_ = true;
    if (service_) service_->leave(*this);
}

// Does nothing after on_disable() has run, because leave() clears service_.
void Animator::on_destroy() {
    if (service_) service_->leave(*this);
}

// Takes the first transition in list order that fits the current state and whose conditions all
// hold; an empty condition list always holds. A negative from_index fits every state.
void Animator::evaluate_transitions(size_t layer) {
    LayerState& l = layers_[layer];
    if (l.state < 0) return;
    for (const AnimTransition& t : controller_->layers[layer].transitions) {
        if (t.from_index >= 0 && t.from_index != l.state) continue;
        if (t.to_index == l.state) continue;  // "any state" does not restart its own target
        // A looping clip counts as finished from its first completed pass on, so an exit-time
        // transition may then fire in the middle of a later pass.
        if (t.exit_time && !l.finished) continue;
        bool holds = true;
        for (const AnimCondition& c : t.when)
            holds = holds && (params_[c.param_index] != 0) == c.value;
        if (!holds) continue;
        enter(layer, t.to_index, 0.0);
        return;  // one transition per layer and update
    }
}

// The clip time until the layer's next event. In a looping clip whose events have all fired, that
// is the rest of this pass plus the first event's time: a 1 s loop with one event at 0.2, now at
// 0.2, waits 0.8 + 0.2 = 1. Rounding may put the clock slightly past an event, hence the floor of
// 0.
double Animator::wait_for_event(size_t layer) const {
    const LayerState& l = layers_[layer];
    if (l.state < 0) return kNever;
    const AnimState& s = controller_->layers[layer].states[l.state];
    if (l.next_event < s.events.size())
        return std::max(0.0, s.events[l.next_event].time_s - l.time_s);
    if (s.loop && !s.events.empty())
        return std::max(0.0, s.length_s - l.time_s) + s.events.front().time_s;
    return kNever;
}

// Advances one layer by clip time that already includes the speed. A finish is noted in
// newly_finished_ and not in changes_: advance() must look at transitions again next time, but a
// change of the counter would end the running update after its next event.
void Animator::move(size_t layer, double clip_s) {
    LayerState& l = layers_[layer];
    if (l.state < 0) return;
    const AnimState& s = controller_->layers[layer].states[l.state];
    const double length = s.length_s;
    l.time_s += clip_s;
    if (!s.loop) {
        if (l.time_s >= length - kEndSlack_s) {
            l.time_s = length;
            newly_finished_ = newly_finished_ || !l.finished;
            l.finished = true;
        }
        return;
    }
    if (s.events.empty()) {
        // Nothing to raise: skip whole passes at once, however many a big step holds.
        if (l.time_s >= length - kEndSlack_s) {
            // With a 0.5 s clip at 0.4 and a step of 1.3, the time reaches 1.7: three passes are
            // taken off, leaving 0.2. At least one is taken, since the slack can bring the branch
            // here just short of the end.
            const double passes = std::max(1.0, std::floor((l.time_s + kEndSlack_s) / length));
            l.time_s = std::max(0.0, l.time_s - passes * length);
            if (l.time_s >= length) l.time_s = 0.0;
            // The cap keeps the sum within int, however large the step was.
            l.loops = static_cast<int>(std::min<double>(l.loops + passes, 1e9));
            newly_finished_ = newly_finished_ || !l.finished;
            l.finished = true;
        }
        return;
    }
    // A step never runs past an unfired event (advance() stops at the earliest), so a pass only
    // wraps once all its events have fired.
    while (l.next_event >= s.events.size() && l.time_s >= length - kEndSlack_s) {
        l.time_s = std::max(0.0, l.time_s - length);
        l.next_event = 0;
        if (l.loops < 1000000000) ++l.loops;
        newly_finished_ = newly_finished_ || !l.finished;
        l.finished = true;
    }
}

void Animator::advance(float dt_s) {
    if (!controller_ || !is_active_and_enabled() || !(dt_s > 0.0f)) return;
    // Checked here as well as in set_speed(), because the "speed" field is bound straight to the
    // member.
    warn_if_negative_speed();
    const Handle<Animator> self(this);
    // Keeps the setup alive (its events are referenced below) if a handler replaces it.
    const std::shared_ptr<const AnimatorController> setup = controller_;
    const size_t layer_n = layers_.size();

    // Transitions read only the states, the parameters and the finished flags: while none of
    // them changed since a pass that fired nothing, another pass would fire nothing either.
    if (changes_ != settled_at_ || newly_finished_) {
        // Only a pass that changed nothing is marked as settled. After a transition the next
        // update looks again, so a chain from A to B to C takes one update per step.
        const uint64_t before = changes_;
        newly_finished_ = false;
        for (size_t li = 0; li < layer_n; ++li) evaluate_transitions(li);
        if (changes_ == before) settled_at_ = changes_;
    }
    // Taken after the transitions, so that a difference seen later in this update can only come
    // from an event handler.
    const uint64_t changes = changes_;

    // The time left is in clip seconds, with the speed applied. Stopping here, after the
    // transitions, lets an animator at speed 0 still change state when a parameter does.
    double remaining = double(dt_s) * double(speed());
    if (!(remaining > 0.0)) return;
    // All layers share one clock; events of the update fire in time order across layers (ties:
    // lower layer first, then the order of the clip's list).
    for (int fired = 0;;) {
        // Finds the earliest event within the time left. With 1 s left and waits of 0.6 on layer 0
        // and 0.2 on layer 1, layer 1 wins: all layers move 0.2, its event fires, and layer 0
        // follows 0.4 later. An event exactly at the end of the update still fires in it.
        int best = -1;
        double best_wait = remaining;
        for (size_t li = 0; li < layer_n; ++li) {
            const double w = wait_for_event(li);
            if (w <= best_wait && (best < 0 || w < best_wait)) {
                best = static_cast<int>(li);
                best_wait = w;
            }
        }
        for (size_t li = 0; li < layer_n; ++li) move(li, best_wait);
        remaining -= best_wait;
        // No event was found, so the move above has used up all the time left.
        if (best < 0) return;

        LayerState& l = layers_[best];
        const AnimState& s = setup->layers[best].states[l.state];
        if (l.next_event >= s.events.size()) {
            // Rounding left a finished pass short of its end; the next pass begins now.
            l.time_s = 0.0;
            l.next_event = 0;
            ++l.loops;
            newly_finished_ = newly_finished_ || !l.finished;
            l.finished = true;
        }
        // The index moves on before the call, because the handler may end this update or replace
        // the layer's state; the event is then not raised a second time.
        const AnimEvent& ev = s.events[l.next_event++];
        l.time_s = std::max(l.time_s, double(ev.time_s));
        fire(s, ev);
        // A handler may have destroyed this animator, disabled it, hidden or doomed its object,
        // changed a state or a parameter: the rest of the update stops at this event's time (the
        // events still ahead fire in the next update).
        if (!self.get()) return;
        // This may only be read once the handle has shown that the animator still exists.
        const ObjectData* d = object().data();
        if (!d || d->destroy_pending || changes_ != changes || !is_active_and_enabled()) return;
        // Bounds the work when a high speed packs many passes of a clip into one update. The time
        // left is not carried over.
        if (++fired >= kMaxEventsPerUpdate) {
            warn_once("runaway", cat(where(), ": more than ", kMaxEventsPerUpdate,
                                     " clip events in one update; the rest of it was dropped "
                                     "(check the speed)"));
            return;
        }
    }
}

// Calls the event's operation on each component of the object that has it, in component order. The
// object handle is a local copy, so the loop can go on if a receiver removes this animator; state
// and event stay valid through the setup that advance() holds.
void Animator::fire(const AnimState& state, const AnimEvent& event) {
    const Handle<Animator> self(this);
    const SceneObject obj = object();
    const ObjectData* d = obj.data();
    if (!d) return;
    // Ids, not pointers: a receiver may add components or destroy the object at once.
    std::vector<SlotId> receivers;
    receivers.reserve(d->components.size());
    for (const Component* c : d->components) receivers.push_back(c->id());
    bool reached = false;
    for (SlotId id : receivers) {
        // Each call may have destroyed the object or a component, so both are looked up again
        // before the next one. Components added by a receiver are not in the list and do not get
        // this event.
        if (!obj.valid()) return;
        Component* c = component_slots().get(id);
        if (!c || !c->type()) continue;
        const OpInfo* op = c->type()->find_op(event.op);
        if (!op) continue;
        // Set before the call, so a refused argument gives only the argument warning and not the
        // one about a missing operation.
        reached = true;
        if (!op->call(*c, event.arg) && self.get())
            warn_once("arg:" + event.op,
                      cat(where(), ": event '", event.op, "' of state '", state.name,
                          "': ", c->type_name(), ".", event.op, " does not take a ",
                          event.arg.kind_name(), " argument"));
    }
    // The warnings use this animator's members, so they are skipped once a receiver has destroyed
    // it.
    if (!reached && self.get() && obj.valid())
        warn_once("op:" + event.op,
                  cat(where(), ": event '", event.op, "' of state '", state.name,
                      "' reaches no component with that operation; add one or remove the event"));
}

}  // namespace platform
