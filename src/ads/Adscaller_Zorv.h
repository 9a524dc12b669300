#pragma once
// An interstitial placement on a panel: when the panel is shown, the internet is probed and, if
// it is usable, an advert is shown by the rule of the panel's location, from the first network of
// the remote priority list that has one ready. `count` is this placement's own position in that
// list, so two panels of the same location walk it separately.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class Adscaller_Zorv : public platform::Behaviour {
public:
    enum class AdLocation { MainMenu = 0, Selection = 1, Pause = 2, GameEnd = 3 };

    AdLocation adLocation = AdLocation::MainMenu;
    platform::SceneObject AdloadP;  // the panel's advert-loading cover
    int count = 0;                  // position of the priority list the next walk starts from

    void on_enable() override;

    static void describe(platform::Type<Adscaller_Zorv>& t);

private:
    void OnProbe(bool ok);
    void PlaceAd();
    /// Tries the network at position `count` of the priority list and walks on when it has
    /// nothing ready.
    void Walk();
    /// One step of the walk: shows the network's advert when ready (count back to 0), else
    /// moves to the next position.
    void TryNetwork(int code);
    void ShowPauseAd();
};
