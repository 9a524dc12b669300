/*
 * Forwards an agent's calls to the world's Navigation service, which does the planning and
 * steering and, as a friend, works on the agent's private state. Enabling the component adds it to
 * the service and disabling removes it. Most queries check joined_ first and give a neutral
 * answer, such as zero or Invalid, while the agent is not joined.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/nav/Navigation.h"

namespace platform {

MS_REGISTER_TYPE(NavMeshAgent);

void NavMeshAgent::describe(Type<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed)
        .field("angular_speed", &NavMeshAgent::angular_speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stopping_distance", &NavMeshAgent::stopping_distance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("auto_braking", &NavMeshAgent::auto_braking)
        .field("update_rotation", &NavMeshAgent::update_rotation)
        .field("avoidance_quality", &NavMeshAgent::avoidance_quality)
        .op("SetDestination", &NavMeshAgent::set_destination)
        .op("Stop", &NavMeshAgent::stop)
        .op("Resume", &NavMeshAgent::resume)
        .op("ResetPath", &NavMeshAgent::reset_path)
        .op("Warp", &NavMeshAgent::warp);
}

Navigation& NavMeshAgent::nav() const {
    return world().service<Navigation>();
}

void NavMeshAgent::on_enable() {
    nav().add_agent(*this);
}

void NavMeshAgent::on_disable() {
    // Uses find_service and tests the pointer, so an agent can still be disabled when the world
    // has no Navigation service.
    if (Navigation* n = world().find_service<Navigation>()) n->remove_agent(*this);
}

bool NavMeshAgent::set_destination(Vec3 target) {
    if (!joined_) {
        log_warning("navigation: set_destination on the disabled agent of '", object().path(),
                    "' is ignored; enable it (and its object) first");
        return false;
    }
    // The request passes only the agent, so the target has to be in destination_ before the call.
    destination_ = target;
    return nav().request_destination(*this);
}

void NavMeshAgent::set_stopped(bool stopped) {
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    // Before joining, only the flag changes; an agent that has joined also passes the change on to
    // the service.
    if (joined_) nav().apply_stopped(*this);
}

void NavMeshAgent::reset_path() {
    if (joined_) nav().clear_target(*this);
}

bool NavMeshAgent::warp(Vec3 position) {
    return nav().warp(*this, position);
}

bool NavMeshAgent::has_path() const {
    // A destination alone is not enough: crowd_index_ is negative while the agent has no place in
    // the crowd.
    return has_destination_ && crowd_index_ >= 0;
}

bool NavMeshAgent::path_pending() const {
    return joined_ && nav().agent_path_pending(*this);
}

NavPathStatus NavMeshAgent::path_status() const {
    return joined_ ? nav().agent_path_status(*this) : NavPathStatus::Invalid;
}

float NavMeshAgent::remaining_distance() const {
    return joined_ ? nav().agent_remaining_distance(*this) : 0.0f;
}

std::vector<Vec3> NavMeshAgent::path_corners() const {
    return joined_ ? nav().agent_corners(*this) : std::vector<Vec3>{};
}

Vec3 NavMeshAgent::velocity() const {
    return joined_ ? nav().agent_velocity(*this, false) : Vec3(0.0f);
}

Vec3 NavMeshAgent::desired_velocity() const {
    return joined_ ? nav().agent_velocity(*this, true) : Vec3(0.0f);
}

bool NavMeshAgent::is_on_navmesh() const {
    // prepare takes a mutable agent, hence the cast: this const query may do work on the agent and
    // is not a plain read.
    return joined_ && nav().prepare(const_cast<NavMeshAgent&>(*this));
}

}  // namespace platform
