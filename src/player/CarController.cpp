#include "player/CarController.h"

#include "platform/core/Log.h"

using namespace platform;

namespace {
constexpr float kHitFreeze_s = 0.5f;
}

void CarController::describe(Type<CarController>& t) {
    t.static_field("Instance", &CarController::Instance).op("Rigbdy", &CarController::Rigbdy);
}

void CarController::on_start() {
    Instance = this;
    rig = get_component<Rigidbody>();
}

void CarController::on_disable() {
    // Hiding the car stops Dragmin; without this the car would come back frozen in the air.
    if (frozen_ && rig) rig->is_kinematic = false;
    frozen_ = false;
}

void CarController::Rigbdy() {
    if (!rig) rig = get_component<Rigidbody>();
    if (!rig) {
        log_warning("CarController on '", object().path(),
                    "': no Rigidbody on the car, so a hit cannot freeze it; add one");
        return;
    }
    rig->is_kinematic = true;
    frozen_ = true;
    // Each hit holds the car for the full time, rather than ending with an earlier hit's timer.
    stop_sequences("Dragmin");
    start_sequence("Dragmin", Dragmin());
}

Sequence CarController::Dragmin() {
    co_await wait(kHitFreeze_s);
    if (rig) rig->is_kinematic = false;
    frozen_ = false;
}

MS_REGISTER_TYPE(CarController);
