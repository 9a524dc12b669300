#pragma once
// The blast variant for traffic only: a hit car is hidden (not damaged) and swapped for its
// ragdoll; enemy robots are only pushed.
#include "enemies/RagdollsCreater.h"

class RagdollsCreater1 : public RagdollBlast {
public:
    static void describe(platform::Type<RagdollsCreater1>& t);

protected:
    void swap(platform::SceneObject hit) override;
};
