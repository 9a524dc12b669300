#pragma once
// The pickup collectors on the player's forms. When a pickup ("coin", "health", "gunpick")
// enters the form's trigger volume the collector hides it, asks the respawners to bring it back
// (ActiveSelf::help), shows its feedback and applies its effect. The two variants share this
// one implementation; what differs is data (PickupVariant) and the first variant's bullet look:
//   EffectScript   pays 100 points (once per 1.5 s) for a coin or a health pack, adds 100 health
//                  below 1000, puts the score back to 0 on its first frame, switches the guns'
//                  and the bullets' look, spins 2 guns for 2 s;
//   EffectScript1  only shows the feedback (a coin shows 10..19), switches the guns' look and
//                  spins 4 guns for 1 s.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"

struct PickupVariant {
    int guns;             // Gun / GunPosition / GunParti entries used
    int gun_textures;     // tex entries a weapon pickup picks from
    float spin_s;         // how long the guns spin after a weapon pickup
    bool pays;            // points, health and the score reset of the first variant
};

class PickupCollector : public platform::Behaviour {
public:
    using SceneObject = platform::SceneObject;

    SceneObject CoinGetText;
    SceneObject Heart;
    std::vector<SceneObject> Gun;
    std::vector<SceneObject> GunPosition;
    std::vector<platform::Handle<platform::ParticleSystem>> GunParti;
    platform::AudioClip GunPick;
    bool isfind = false;
    platform::Handle<platform::Material> material;
    std::vector<std::string> tex;
    platform::Handle<platform::Text> txt;

    void on_enable() override;
    void on_start() override;
    void on_trigger_enter(const platform::Contact& c) override;
    /// Pays the 100 points of the last coin or health pack and drops any other pending call.
    void CallScoreUpdate();

    static void describe(platform::Type<PickupCollector>& t);

protected:
    explicit PickupCollector(const PickupVariant& v) : variant_(v) {}
    /// The gun texture index of a weapon pickup (drawn as the variant draws it).
    virtual int pick_gun_texture() = 0;
    /// The first variant's bullet look: on activation (`pickup` false) and on a weapon pickup.
    virtual void switch_bullets(bool pickup) {}
    /// The number a coin shows.
    virtual int coin_points() = 0;
    /// Entry i of a scene array the variant uses, or null with one warning per field.
    template <typename T>
    const T* entry(const std::vector<T>& list, int i, const char* field);
    void set_texture(platform::Material* m, const char* property, const std::vector<std::string>& list,
                     int i, const char* field);

private:
    void show_points(int points);
    void weapon_pickup();
    platform::Sequence GunRotateoff();

    PickupVariant variant_;
    std::vector<std::string> warned_;
};

class EffectScript : public PickupCollector {
public:
    platform::Handle<platform::Material> MatBullet;
    std::vector<platform::Vec4> mycolor;
    std::vector<std::string> bullettext;
    int rannnddd = 0;

    EffectScript();
    static void describe(platform::Type<EffectScript>& t);

protected:
    int pick_gun_texture() override;
    void switch_bullets(bool pickup) override;
    int coin_points() override { return 100; }
};

class EffectScript1 : public PickupCollector {
public:
    int rand = 0;
    int lastrandval = 0;

    EffectScript1();
    static void describe(platform::Type<EffectScript1>& t);

protected:
    int pick_gun_texture() override;
    int coin_points() override;
};
