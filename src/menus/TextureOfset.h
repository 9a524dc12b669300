#pragma once
// Scrolls the road under a showroom or level vehicle while its driving buttons are held: forward
// for gas, left and right, backward for the brake. It finds the buttons a second after it
// starts, through their markers (Race, Break, Left, Right).
#include "menus/Break.h"
#include "menus/Left.h"
#include "menus/Race.h"
#include "menus/Right.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/vehicle/VehiclePedal.h"

class TextureOfset : public platform::Behaviour {
public:
    float scrollSpeed = 0.5f;
    platform::Handle<platform::Renderer> rend;
    platform::Handle<platform::VehiclePedal> raceButton;
    platform::Handle<platform::VehiclePedal> brakeButton;
    platform::Handle<platform::VehiclePedal> leftButton;
    platform::Handle<platform::VehiclePedal> rightButton;
    platform::Handle<Race> RaceButton;
    platform::Handle<Break> BreakButton;
    platform::Handle<Left> LeftButton;
    platform::Handle<Right> RightButton;

    void on_start() override;
    void on_update() override;
    /// Takes the driving buttons from their markers and starts scrolling.
    void Find();

    bool scrolling() const { return ison; }
    static void describe(platform::Type<TextureOfset>& t);

private:
    bool ison = false;
};
