#pragma once
// Screen-size helpers between the 1280 x 720 design resolution and the real screen, and a
// switch for a group of objects.
#include <vector>

#include "platform/core/SceneObject.h"

class AppController_Corvane {
public:
    static constexpr float kDesignWidth = 1280.0f;
    static constexpr float kDesignHeight = 720.0f;

    /// Design units to screen pixels.
    static float getMWidth(float pWidth);
    static float getMHeight(float pHeight);
    /// Screen pixels to design units; 0 while the screen has no size.
    static float getRWidth(float pWidth);
    static float getRHeight(float pHeight);
    /// Shows (on) or hides every object of the list.
    static void ButtonsOff(const std::vector<platform::SceneObject>& objects, bool on);
    /// Enables (on) or disables the 2D collider of every object of the list that has one.
    static void CollidersOff(const std::vector<platform::SceneObject>& objects, bool on);
};
