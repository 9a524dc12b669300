#pragma once
// The weapon of an armed player form, and the three missile stocks shared across forms.
// This first version holds the stocks and the behaviour's data; firing comes with the
// weapon-launcher kit.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class HeroWeapon : public platform::Behaviour {
public:
    std::vector<std::string> TargetTag = {"Enemy"};
    int CurrentWeapon = 0;

    static inline platform::Handle<HeroWeapon> Instance;
    static inline int racket_val = 10;
    static inline int bull_rocket_val = 10;
    static inline int formula_rocket_val = 10;
    static inline bool misile_empty = false;
    static inline bool bull_misile_empty = false;
    static inline bool formula_misile_empty = false;

    void on_start() override;

    /// The three stocks full (10) and never exhausted: the state of a level's start.
    static void ResetStocks();

    static void describe(platform::Type<HeroWeapon>& t);
};
