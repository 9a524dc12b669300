#pragma once
// The game-type screen: the player picks one of the six game modes. Free roam loads its own
// scene at once; the other modes go on to the item-selection screens. Its object must be named
// "GameType": the reward relay finds it there for the free-roam video (reward code 4).
#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

class GameTypeMain : public platform::Behaviour {
public:
    using SceneObject = platform::SceneObject;

    /// Bit c set: the (c + 1)-th activation of the screen requests an interstitial.
    static constexpr uint32_t kInterstitialMask = 0x5555;

    SceneObject GameTypePanel, MainMenu, ItemSelectionPanel, PleasewaitPanel, btnFreeMode,
        btnFreeModeVideo, Interstital;
    platform::AudioClip buttonClicksound;
    std::string FreeModeScene;
    platform::Handle<platform::Text> totalcoins;

    /// Activations of the screen since the menu scene loaded (read by tests and scenarios).
    int ra_counter() const { return RACounter; }

    /// Paces the interstitial by the activation count.
    void on_enable() override;
    void on_start() override;

    void BtnFreeMode();
    void BtnChallengeMode();
    void BtnBikeMode();
    void BtnTankMode();
    void BtnJetMode();
    void BtnShipMode();
    void BtnBack();
    void btn_Rate_Us();
    void BtnFreeModeVideo();
    void FreeModeVideoSuccess();

    static void describe(platform::Type<GameTypeMain>& t);

private:
    void click();
    void pick_mode(int mode);

    int32_t RACounter = 0;
};
