#pragma once
// The health component of everything that can be shot: enemy robots, destroyable cars and the
// player's forms. Hit points fall with each "ApplyDamage"; at zero the object reports the kill
// and dies (back to its pool, or destroyed).
#include "platform/core/Component.h"
#include "platform/core/TemplateName.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/DamageRecord.h"

namespace platform {
class PooledObject;
}

class DamageManager : public platform::Behaviour {
public:
    platform::TemplateName Effect;
    int HP = 100;  // below 0 the component ignores further damage
    platform::Handle<platform::PooledObject> objPool;
    platform::SceneObject LatestHit;
    bool isenemyhelth = false;
    bool isenemycar = false;
    bool isPlayerhelth = false;
    platform::TemplateName PlayerDeadBody;
    platform::SceneObject MyParent;

    void on_create() override;
    void ApplyDamage(platform::DamageRecord record);
    void ApplyDamage2(int damage);
    void ApplyDamage3(int damage);
    void CoinAdd();
    void HideMyBody();
    void Dead();

    static void describe(platform::Type<DamageManager>& t);

private:
    void spawn_effect(const platform::TemplateName& effect);
};
