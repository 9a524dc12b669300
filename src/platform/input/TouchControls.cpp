#include "platform/input/TouchControls.h"

#include "platform/core/Log.h"

namespace platform {

int TouchControls::PlayerState = 1;
bool TouchControls::ChangeOccour = false;
bool TouchControls::ChangeOccour2 = false;
// A level starts with a full flame charge, so the flame button starts ready.
bool TouchControls::facefireButton = true;

void TouchControls::describe(Type<TouchControls>& t) {
    t.field("control_sets", &TouchControls::control_sets)
        .field("face_fire_ready", &TouchControls::face_fire_ready)
        .static_field("PlayerState", &TouchControls::PlayerState)
        .static_field("ChangeOccour", &TouchControls::ChangeOccour)
        .static_field("ChangeOccour2", &TouchControls::ChangeOccour2)
        .static_field("facefireButton", &TouchControls::facefireButton);
}

void TouchControls::present(int state) {
    if (control_sets.empty()) return;
    if (state < 1 || state > static_cast<int>(control_sets.size())) {
        if (warned_state_ != state)
            log_warning(object().path(), ": TouchControls has no control set for PlayerState ",
                        state, " (control_sets holds ", control_sets.size(),
                        "); the shown set stays");
        warned_state_ = state;
        return;
    }
    // Hide first, so a set shared by two states ends up shown.
    for (size_t i = 0; i < control_sets.size(); ++i)
        if (static_cast<int>(i) != state - 1 && control_sets[i]) control_sets[i].set_active(false);
    if (control_sets[state - 1]) control_sets[state - 1].set_active(true);
    presented_ = state;
}

void TouchControls::on_start() {
    present(PlayerState);
}

void TouchControls::on_late_update() {
    // The car set first: when both arrive in one frame, the later form switch (ChangeOccour) wins.
    if (ChangeOccour2) {
        ChangeOccour2 = false;
        present(2);
    }
    if (ChangeOccour) {
        ChangeOccour = false;
        present(PlayerState);
    }
    if (face_fire_ready && face_fire_ready.active_self() != facefireButton)
        face_fire_ready.set_active(facefireButton);
}

MS_REGISTER_TYPE(TouchControls);

}  // namespace platform
