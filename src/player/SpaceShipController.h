#pragma once
// The spaceship: forward and back along its nose, turning on the spot, and climbing or sinking
// on keys U and M within the flying band. Against a building it can only slide sideways; once
// clear of it, it stays locked by physics and moves on at 20.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"

class SpaceShipController : public platform::Behaviour {
public:
    /// The last spaceship created.
    static inline platform::Handle<SpaceShipController> instance;

    float moveHorizontal = 0.0f;
    float moveVertical = 0.0f;
    float speedmove = 15.0f;    // units per second at full stick
    float rotatespeed = 50.0f;  // degrees per second at full stick
    platform::Handle<platform::Rigidbody> rb;  // taken on the first frame
    float upDownVal = 0.0f;

    static constexpr float kLowest = 31.9f;   // height band of the ship
    static constexpr float kHighest = 120.0f;

    void on_create() override;
    void on_start() override;
    void on_update() override;
    void on_collision_enter(const platform::Contact& contact) override;
    void on_collision_stay(const platform::Contact& contact) override;
    void on_collision_exit(const platform::Contact& contact) override;
    void on_trigger_enter(const platform::Contact& contact) override;

    void MyupDown(float val);

    static void describe(platform::Type<SpaceShipController>& t);

private:
    void touch_building(const platform::Contact& contact);
};
