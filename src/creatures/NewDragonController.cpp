/*
 * Each frame moves the dragon first, derives the running flag from the returned input, and then
 * settles the flame. The image's fill amount is the only store of flame energy, so flame() reads
 * it, steps it by kFlameStep and writes it back. The same pass switches the particle object and
 * the isfire flag, which keeps picture, animation and energy in step.
 */
#include "creatures/NewDragonController.h"

#include "creatures/GroundCreatureMove.h"
#include "menus/Race.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {
// Written after the move at the end of every update, so a runSpeed set in the scene or by other
// code drives one update at most.
constexpr float kRunSpeedAfterStart = 10.0f;
// Sums of 0.005 drift off 0 and 1; within half a step counts as there, so a full charge lasts
// exactly 200 frames of flame.
constexpr float kSnap = NewDragonController::kFlameStep * 0.5f;
}  // namespace

void NewDragonController::describe(Type<NewDragonController>& t) {
    t.static_field("Instance", &NewDragonController::Instance)
        .field("runSpeed", &NewDragonController::runSpeed)
        .field("rotateSpeed", &NewDragonController::rotateSpeed)
        .field("hori", &NewDragonController::hori)
        .field("vert", &NewDragonController::vert)
        .field("FireParticle", &NewDragonController::FireParticle)
        .field("firepower", &NewDragonController::firepower)
        .field("FireHealthImage", &NewDragonController::FireHealthImage);
}

void NewDragonController::on_start() {
    Instance = this;
    controller = get_component<CharacterController>();
    anim = get_component<Animator>();
    ri = get_component<Rigidbody>();
    // The bar is the image the marker sits on, when the scene names only the marker.
    if (!firepower && FireHealthImage) firepower = FireHealthImage.object().get_component<Image>();
}

void NewDragonController::on_update() {
    const GroundCreatureInput in = move_ground_creature(*this, controller.get(), runSpeed, rotateSpeed);
    hori = in.hori;
    // This already includes runSpeed, so it is a speed and not the raw stick value.
    vert = in.vert;
    if (anim) anim->set_bool("isrun", vert != 0.0f || hori != 0.0f);
    flame();
    runSpeed = kRunSpeedAfterStart;
}

void NewDragonController::flame() {
    Image* bar = firepower.get();
    // A missing bar reads as empty, which keeps the burning branch from ever touching a null bar.
    const float fill = bar ? static_cast<float>(bar->fill_amount) : 0.0f;
    if (world().service<Input>().get_key("F") && fill > 0.0f) {
        if (FireParticle) FireParticle.set_active(true);
        if (fill != 0.0f) {
            float next = fill - kFlameStep;
            // For example, a fill of 0.007 would leave 0.002, which is below the 0.0025 snap, so
            // it becomes exactly 0 and the equality test below can be trusted.
            if (next < kSnap) next = 0.0f;
            bar->fill_amount = next;
            if (next == 0.0f) TouchControls::facefireButton = false;
        }
        if (anim) anim->set_bool("isfire", true);
        return;
    }
    if (FireParticle) FireParticle.set_active(false);
    if (bar && fill < 1.0f) {
        float next = fill + kFlameStep;
        if (next > 1.0f - kSnap) next = 1.0f;
        bar->fill_amount = next;
        // The flag is written here only at the two ends: cleared when the bar runs empty and set
        // when it is full again, so a partial refill leaves it as it was.
        if (next == 1.0f) TouchControls::facefireButton = true;
    }
    if (anim) anim->set_bool("isfire", false);
}

MS_REGISTER_TYPE(NewDragonController);
