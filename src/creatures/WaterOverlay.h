#pragma once
// The underwater look of a creature: while a "waterplane" stays in its trigger volume the
// canvas's water overlay (the first child of the object tagged "Canvas") is shown, and with it
// any extra objects (the dog's bubbles).
#include "platform/core/Component.h"

struct WaterOverlay {
    /// The canvas's first child, or none (with one warning naming `who`).
    static platform::SceneObject find_layer(platform::World& world, const platform::Behaviour& who);
    /// True for the water's collider.
    static bool is_water(const platform::Contact& contact);
    /// Shows or hides the overlay and the extra object.
    static void show(platform::SceneObject layer, platform::SceneObject extra, bool on);
};
