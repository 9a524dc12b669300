#pragma once
// An on-screen button of the touch layer that feeds a virtual key and / or a virtual button while
// it is pressed (the fire button feeds "Fire1", the transform button the key "E"). A press and
// release between two frames still counts as one frame down. Hiding the button releases it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class TouchButton : public Behaviour {
public:
    // Scene-set fields.
    std::string key;     // virtual key fed while pressed ("E"); "" feeds none
    std::string button;  // virtual button fed while pressed ("Fire1"); "" feeds none
    std::string sprite;  // the picture on the button (asset name); "" a plain disc

    /// Front end / UI: a finger went down on the button.
    void press();
    /// Front end / UI: the finger left the button.
    void release() { pressed_ = false; }
    /// Held down now.
    bool pressed() const { return pressed_; }

    void on_enable() override;
    void on_disable() override;

    // Engine (Input). Names are looked up again whenever the fields change.
    /// Index of the fed key / button, -1 for none; an unknown name logs one error per change.
    int key_index();
    int button_index();
    /// Held for this frame's latch (pressed now, or pressed since the last latch); clears the tap.
    bool sample();

    static void describe(Type<TouchButton>& t);

private:
    bool pressed_ = false;
    bool tapped_ = false;
    int key_index_ = -1;
    int button_index_ = -1;
    std::string resolved_key_;  // the names the indices belong to
    std::string resolved_button_;
};

}  // namespace platform
