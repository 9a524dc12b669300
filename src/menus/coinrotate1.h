#pragma once
// A coin that first plays its own animation and spins only when the scene says so: showing it
// hands it to its animator; MakeItRotate2 takes the animator off and spins it as coinrotate does.
#include "menus/coinrotate.h"

class coinrotate1 : public coinrotate {
public:
    void on_enable() override;
    void on_start() override {}  // unlike coinrotate, the first frame does not start the spin
    void MakeItRotate2();

    static void describe(platform::Type<coinrotate1>& t);
};
