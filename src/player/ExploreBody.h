#pragma once
// A radial blast on an effect object: just after it appears, every physics body within `radius`
// is thrown away from it, whatever it is (the player's own bodies too). A body is pushed once
// for each of its colliders in range.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class ExploreBody : public platform::Behaviour {
public:
    float radius = 20.0f;
    float power = 20.0f;    // impulse at the centre
    float upforce = 10.0f;  // upward modifier: the push is aimed from this far below the centre

    void on_start() override;
    /// The blast itself.
    void addexplosion();

    static void describe(platform::Type<ExploreBody>& t);
};
