#pragma once
// The touch-control overlay of the robot and creature forms. The game talks to it only through
// four static flags: a form switch writes the control set it wants into PlayerState and sets
// ChangeOccour; ChangeOccour2 says the robot started turning into the car; the dragon writes
// facefireButton. Placed on the overlay object, the component presents the wanted control set
// after the game's per-frame work (late update) and clears the change flags it handled.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class TouchControls : public Behaviour {
public:
    // Flags written by the game, read only by this layer (process-wide, reset with the statics).
    static int PlayerState;      // 1 robot control set, 2 car control set, 3 flying control set
    static bool ChangeOccour;    // the control set changed: present PlayerState's set
    static bool ChangeOccour2;   // the robot started turning into the car: present the car set
    static bool facefireButton;  // the dragon's flame has energy (its button glows)

    // Scene-set fields.
    std::vector<SceneObject> control_sets;  // [PlayerState - 1]: the set shown for that state
    SceneObject face_fire_ready;            // shown while facefireButton is true; may be none

    /// The control set shown now (1-based), or 0 before any was presented.
    int presented_set() const { return presented_; }

    void on_start() override;
    void on_late_update() override;

    static void describe(Type<TouchControls>& t);

private:
    void present(int state);

    int presented_ = 0;
    int warned_state_ = 0;
};

}  // namespace platform
