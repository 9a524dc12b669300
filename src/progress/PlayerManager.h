#pragma once
// The mark of the player's craft in the air-combat levels: a kill by an object carrying it is a
// kill at the player's hand. On its first frame it hands the craft's cockpit cameras to the
// scene's flight view.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kits/AirCombat.h"

class PlayerManager : public platform::Behaviour {
public:
    platform::Handle<platform::AirPlayerController> PlayerControl;  // on the same object
    platform::Handle<platform::TargetIndicator> Indicate;           // on the same object

    void on_create() override;
    void on_start() override;

    static void describe(platform::Type<PlayerManager>& t);
};
