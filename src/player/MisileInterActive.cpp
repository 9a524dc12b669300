/*
 * InteractiveFalse disables the button and schedules InteractiveTrue by name to enable it again.
 */
#include "player/MisileInterActive.h"

#include "platform/ui/Button.h"

using namespace platform;

void MisileInterActive::describe(Type<MisileInterActive>& t) {
    t.field("MisileButton", &MisileInterActive::MisileButton)
        .op("InteractiveFalse", &MisileInterActive::InteractiveFalse)
        .op("InteractiveTrue", &MisileInterActive::InteractiveTrue);
}

void MisileInterActive::InteractiveFalse() {
    if (auto* b = MisileButton.get_component<Button>()) b->interactable = false;
    invoke("InteractiveTrue", 1.5f);
}

void MisileInterActive::InteractiveTrue() {
    if (auto* b = MisileButton.get_component<Button>()) b->interactable = true;
    // A direct early call also drops the pending one, which would otherwise cut a later cool-down
    // short.
    cancel_invoke("InteractiveTrue");
}

MS_REGISTER_TYPE(MisileInterActive);
