#pragma once
// The settings panel: volume slider, quality buttons with their check marks, music on/off and
// a small picture carousel.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Slider.h"

class Game_Setting : public platform::Behaviour {
public:
    platform::Handle<platform::Slider> soundBar;
    std::vector<platform::SceneObject> checkedd;  // check marks: 0 low, 1 middle, 2 high
    std::vector<platform::SceneObject> Images;    // carousel pages, one shown at a time
    platform::AudioClip buttonClicksound;
    int i = 0;

    /// Set once the player has moved the volume slider in this process.
    static inline bool changeaccur = false;

    void on_start() override;
    void btnclick(std::string name);
    void Done();
    void next();
    void pre();
    void SetVolume();

    static void describe(platform::Type<Game_Setting>& t);

private:
    void click_sound();
    void show_check(int shown);
    void show_page(int index, bool on);
};
