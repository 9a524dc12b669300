#pragma once
// Hold-to-fire helpers of the vehicle and creature forms. FireManager and FireManager1 are the
// same behaviour over different form lists (bikes, lizards); ContinuousFire fires once per call.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class HeroWeapon;

class FireManager : public platform::Behaviour {
public:
    std::vector<platform::SceneObject> LandBikes;
    int curPlayer = 0;
    platform::Handle<HeroWeapon> bikefire;
    bool dofire = false;

    void on_start() override;
    void on_update() override;
    void MakeBoolTrue() { dofire = true; }
    void MakeBoolFalse() { dofire = false; }

    static void describe(platform::Type<FireManager>& t);
};

/// The creature version: the same with `LandLizard` and `Lizardfire`.
class FireManager1 : public platform::Behaviour {
public:
    std::vector<platform::SceneObject> LandLizard;
    int curPlayer = 0;
    platform::Handle<HeroWeapon> Lizardfire;
    bool dofire = false;

    void on_start() override;
    void on_update() override;
    void MakeBoolTrue() { dofire = true; }
    void MakeBoolFalse() { dofire = false; }

    static void describe(platform::Type<FireManager1>& t);
};

class ContinuousFire : public platform::Behaviour {
public:
    platform::Handle<HeroWeapon> bikefire;

    void on_start() override;
    void Fire();

    static void describe(platform::Type<ContinuousFire>& t);
};
