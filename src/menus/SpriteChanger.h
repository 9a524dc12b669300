#pragma once
// Puts the game mode's picture on a touch-control button: the car, bike or tank mode's sprite.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/TouchButton.h"

class SpriteChanger : public platform::Behaviour {
public:
    std::vector<std::string> mysp;  // sprites for modes 2, 3 and 4
    platform::Handle<platform::TouchButton> sp;

    void on_create() override;
    static void describe(platform::Type<SpriteChanger>& t);

private:
    int _gamemode = 0;
};
