#pragma once
// The splash screen: on its first frame it hands "MainMenu" to the loading-screen scene loader,
// which shows its progress bar while the menu loads.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class SwitchSplashScene : public platform::Behaviour {
public:
    void on_start() override;
    /// Loads "MainMenu" straight away, without the loading screen.
    void LoadScene();

    static void describe(platform::Type<SwitchSplashScene>& t);
};
