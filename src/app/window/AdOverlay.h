#pragma once
// The full-screen advert of the simulated ad networks, drawn over the game while one is on
// screen: which network and kind, the seconds left, and a close button. The player either
// watches it to the end (the network ends it) or closes it (a rewarded video then pays nothing).
// Every press while it is up belongs to it, so the game behind never sees one.
#include <optional>

#include "app/window/UiLayout.h"
#include "platform/adsdk/AdSdk.h"

namespace platform {
class World;
}

namespace frontend {

class AdOverlay {
public:
    struct Shown {
        platform::AdSdk* sdk = nullptr;
        platform::AdSdk::OnScreen ad;
    };
    /// The advert on screen of the first network that shows one; none when no advert is up.
    static std::optional<Shown> find(platform::World& world);
    /// Where the close button sits on a frame of that size.
    static Rect close_button(const UiFrame& ui);
    /// Adds the overlay on top of the frame's elements when an advert is up; true when it did.
    static bool add(platform::World& world, UiFrame& ui);
    /// A press at (x, y): true when an advert is up (the press is the overlay's); on the close
    /// button it closes the advert.
    static bool press(platform::World& world, const UiFrame& ui, float x, float y);
};

}  // namespace frontend
