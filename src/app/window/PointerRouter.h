#pragma once
// The screen's pointers (the mouse's left button, every finger) on the 2D layer, without SDL:
// what a press, a drag and a lift do to the control under them. The window feeds it from its
// events; the autoplay bot's touch mode feeds it at the places the controls are laid out, so
// both reach the game the same way.
//
// - Button: pointer down runs its press actions, lift (or sliding off the button) its release
//   actions; a lift over the same button is also a click.
// - Slider and joystick follow the pointer while it is down; the joystick springs back on lift.
// - Touch button: held while the pointer is down.
// - GUI button: clicked on lift.
// - Backdrop of a modal panel, a greyed button: take the press and do nothing.
// A press on none of these is the game's (the window turns it into "Fire1").
#include <cstdint>
#include <map>

#include "app/window/UiLayout.h"

namespace platform {
class World;
}

namespace frontend {

class PointerRouter {
public:
    /// Pointer `id` went down at (x, y) of `frame` (the layout the player sees). False when no
    /// control is there and the press belongs to the game.
    bool down(const UiFrame& frame, int64_t id, float x, float y);
    /// Pointer `id` moved to (x, y).
    void move(const UiFrame& frame, int64_t id, float x, float y);
    /// Pointer `id` lifted at (x, y). True when its press had gone to the game.
    bool up(const UiFrame& frame, platform::World& world, int64_t id, float x, float y);
    /// Lets go of every pointer (the window lost focus): holds end, nothing is clicked.
    void release_all();

    /// The pointer is down (on a control or on the game).
    bool is_down(int64_t id) const { return captures_.count(id) != 0; }
    /// The pointer is down on a control (not on the view or a modal backdrop), so mouse
    /// motion is not a look.
    bool on_control(int64_t id) const;

private:
    struct Capture {
        UiKind kind;
        platform::SceneObject object;  // none for a press on the game
    };
    std::map<int64_t, Capture> captures_;
};

}  // namespace frontend
