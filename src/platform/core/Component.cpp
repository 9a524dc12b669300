/*
 * Gives components their identity and passes a behaviour's timed calls and sequences on to its
 * world's scheduler. Attaching ties a component to its object, world, slot id and registered type.
 * The scheduling methods look the world up again through the object on each call, so without
 * object data or a world, requests do nothing and queries give false or 0.
 */
#include "platform/core/Component.h"

#include "platform/core/Log.h"
#include "platform/core/ObjectData.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/core/WorldDetail.h"

namespace platform {

SlotTable<Component>& component_slots() {
    // Never destroyed, like the object table: a world torn down after main still uses it.
    static auto* table = new SlotTable<Component>();
    return *table;
}

const char* Component::type_name() const { return type_ ? type_->name.c_str() : "?"; }

void attach_component(SceneObject object, Component* c) {
    ObjectData* d = object.data();
    assert(d && c);
    c->object_ = object;
    c->world_ = d->world;
    c->id_ = component_slots().add(c);
    // typeid of the dereferenced pointer gives the most derived type, so the lookup works through
    // a Component*.
    c->type_ = TypeRegistry::find(std::type_index(typeid(*c)));
    d->components.push_back(c);
    // Comes last, so that the world is told of a component whose id, type and place in the list
    // are already set.
    if (d->world && d->in_world) detail::WorldAccess::on_component_added(*d->world, d, c);
}

void Behaviour::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before refresh_live runs, and kept even when the object is in no world.
    enabled_ = enabled;
    ObjectData* d = object().data();
    if (d && d->world && d->in_world) detail::WorldAccess::refresh_live(*d->world, *this);
}

namespace {
World* world_of(const Behaviour& b) {
    ObjectData* d = b.object().data();
    return d ? d->world : nullptr;
}
}  // namespace

void Behaviour::invoke(std::string_view op, float delay_s) {
    // The rate of -1 asks for a single call; invoke_repeating falls back to the same value.
    if (World* w = world_of(*this)) w->scheduler().schedule_call(*this, op, delay_s, -1.0f);
}

void Behaviour::invoke_repeating(std::string_view op, float delay_s, float rate_s) {
    World* w = world_of(*this);
    if (!w) return;
    // Written as a negation so that a NaN rate is refused too.
    if (!(rate_s > 0.0f)) {
        log_error(type_name(), " on '", object().path(), "': invoke_repeating('", op,
                  "') needs a rate above 0; called once instead");
        w->scheduler().schedule_call(*this, op, delay_s, -1.0f);
        return;
    }
    w->scheduler().schedule_call(*this, op, delay_s, rate_s);
}

void Behaviour::cancel_invoke(std::string_view op) {
    if (World* w = world_of(*this)) w->scheduler().cancel_calls(*this, op);
}

void Behaviour::cancel_invoke() {
    if (World* w = world_of(*this)) w->scheduler().cancel_calls(*this, {});
}

bool Behaviour::is_invoking(std::string_view op) const {
    World* w = world_of(*this);
    return w && w->scheduler().has_call(*this, op);
}

bool Behaviour::is_invoking() const { return is_invoking({}); }

void Behaviour::start_sequence(std::string_view name, Sequence sequence) {
    World* w = world_of(*this);
    if (!w) return;
    w->scheduler().start(*this, name, std::move(sequence));
}

void Behaviour::stop_sequences(std::string_view name) {
    // An empty name is what stop_all_sequences passes to mean every sequence, so it must not get
    // through here.
    if (name.empty()) return;
    if (World* w = world_of(*this)) w->scheduler().stop_sequences(*this, name);
}

void Behaviour::stop_all_sequences() {
    if (World* w = world_of(*this)) w->scheduler().stop_sequences(*this, {});
}

int Behaviour::running_sequences(std::string_view name) const {
    World* w = world_of(*this);
    return w ? w->scheduler().count_sequences(*this, name) : 0;
}

}  // namespace platform
