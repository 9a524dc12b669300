/*
 * Each frame passes the creature through the shared walk and rise helpers, while trigger contacts
 * switch the water overlay. hori and vert are results, overwritten every frame.
 */
#include "creatures/DogControler.h"

#include "creatures/GroundCreatureMove.h"
#include "creatures/WaterOverlay.h"

using namespace platform;

void DogControler::describe(Type<DogControler>& t) {
    t.field("runSpeed", &DogControler::runSpeed)
        .field("rotateSpeed", &DogControler::rotateSpeed)
        .field("hori", &DogControler::hori)
        .field("vert", &DogControler::vert)
        .field("bubleparticle", &DogControler::bubleparticle);
}

void DogControler::on_start() {
    controller = get_component<CharacterController>();
    waterLayer1 = WaterOverlay::find_layer(world(), *this);
}

void DogControler::on_update() {
    const GroundCreatureInput in = move_ground_creature(*this, controller.get(), runSpeed, rotateSpeed);
    hori = in.hori;
    // Already scaled by runSpeed, unlike hori: half stick at speed 10 reads 5.
    vert = in.vert;
    rise_on_keys(*this);
}

void DogControler::on_trigger_stay(const Contact& contact) {
    // Repeats while contact lasts, so leaving one of two overlapping waters hides the overlay only
    // until the next stay.
    if (WaterOverlay::is_water(contact)) WaterOverlay::show(waterLayer1, bubleparticle, true);
}

void DogControler::on_trigger_exit(const Contact& contact) {
    if (WaterOverlay::is_water(contact)) WaterOverlay::show(waterLayer1, bubleparticle, false);
}

MS_REGISTER_TYPE(DogControler);
