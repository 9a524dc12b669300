#pragma once
// The intro cut-scene: an event at its end starts the level through the level-start manager.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class CutSceneScript : public platform::Behaviour {
public:
    static inline platform::Handle<CutSceneScript> Instance;

    void on_start() override;
    /// Raised by the cut-scene's last event.
    void SwitchScene();

    static void describe(platform::Type<CutSceneScript>& t);
};
