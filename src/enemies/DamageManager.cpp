/*
 * Three damage entries lower the same HP and differ in what a death does. ApplyDamage takes a full
 * record, remembers the shooter and acts on the kind flags; ApplyDamage2 kills only an
 * enemy-health object and awards no points; ApplyDamage3 kills whatever the flags say and awards
 * them. Dead is their common ending: it shows the effect, gives the object up and sends a last
 * OnDead.
 */
#include "enemies/DamageManager.h"

#include "platform/core/Saturating.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/PooledObject.h"
#include "progress/MyGameManager.h"

using namespace platform;

namespace {
constexpr int kKillPoints = 250;

void report_kill() {
    if (MyGameManager::Instance) MyGameManager::Instance->LevelPoint(kKillPoints);
}
}  // namespace

void DamageManager::describe(Type<DamageManager>& t) {
    t.field("Effect", &DamageManager::Effect)
        .field("HP", &DamageManager::HP)
        .field("LatestHit", &DamageManager::LatestHit)
        .field("isenemyhelth", &DamageManager::isenemyhelth)
        .field("isenemycar", &DamageManager::isenemycar)
        .field("isPlayerhelth", &DamageManager::isPlayerhelth)
        .field("PlayerDeadBody", &DamageManager::PlayerDeadBody)
        .field("MyParent", &DamageManager::MyParent)
        .op("ApplyDamage", &DamageManager::ApplyDamage)
        .op("ApplyDamage2", &DamageManager::ApplyDamage2)
        .op("ApplyDamage3", &DamageManager::ApplyDamage3)
        .op("CoinAdd", &DamageManager::CoinAdd)
        .op("HideMyBody", &DamageManager::HideMyBody)
        .op("Dead", &DamageManager::Dead);
}

void DamageManager::on_create() { objPool = object().get_component<PooledObject>(); }

void DamageManager::ApplyDamage(DamageRecord record) {
    // HP of 10 hit for 15 becomes -5, and every later hit then stops here. The saturating
    // subtraction keeps a huge hit from wrapping round to a positive HP.
    if (HP < 0) return;
    const int damage = platform::to_int_saturated(record.Damage);
    LatestHit = record.Owner;
    HP = platform::sub_saturated(HP, damage);
    // Only this entry also lowers the shared PlayerHealth, by the same amount as HP, and only for
    // objects with one of the two player tags.
    if (object().compare_tag("Player") || object().compare_tag("FlyCar"))
        MyGameManager::PlayerHealth = platform::sub_saturated(MyGameManager::PlayerHealth, damage);
    if (HP > 0) return;
    const SceneObject self = object();
    // The three kinds are independent: a component with several flags runs several branches.
    if (isenemyhelth) {
        report_kill();
        // Sent before Dead so that receivers get the damage value while the object has not yet
        // been released or destroyed. Dead sends OnDead again, without a value, so receivers must
        // cope with both.
        self.send_message("OnDead", Value(damage));
        MyParent.set_active(false);
        Dead();
    }
    // The handle is tested again because an earlier branch may already have given the object up.
    if (isPlayerhelth && self) {
        if (!PlayerDeadBody.empty())
            platform::spawn(PlayerDeadBody.name, self.position(), self.rotation());
        self.send_message("OnDead", Value(damage));
        Dead();
    }
    // Unlike the other two kinds, this one does not call Dead: the object is neither released nor
    // destroyed here.
    if (isenemycar && self) {
        report_kill();
        self.send_message("OnDead", Value(damage));
        MyParent.set_active(false);
        spawn_effect(Effect);
    }
}

void DamageManager::ApplyDamage3(int damage) {
    if (HP < 0) return;
    HP = platform::sub_saturated(HP, damage);
    if (HP > 0) return;
    report_kill();
    Dead();
}

void DamageManager::ApplyDamage2(int damage) {
    if (HP < 0) return;
    HP = platform::sub_saturated(HP, damage);
    // Without isenemyhelth, HP still falls but nothing else happens at zero.
    if (HP > 0 || !isenemyhelth) return;
    object().send_message("OnDead", Value(damage));
    MyParent.set_active(false);
    Dead();
}

void DamageManager::CoinAdd() {
    report_kill();
    // Drops any delayed call still pending under this name, so a repeating one pays its points
    // once.
    cancel_invoke("CoinAdd");
}

void DamageManager::HideMyBody() { MyParent.set_active(false); }

void DamageManager::spawn_effect(const TemplateName& effect) {
    if (effect.empty()) return;
    const SceneObject self = object();
    world().service<ObjectPool>().spawn(effect.name, self.position(), self.rotation());
}

void DamageManager::Dead() {
    // Comes first because the effect takes its place and rotation from this object.
    spawn_effect(Effect);
    const SceneObject self = object();
    // The pool marks its copies after they are created, so look again before deciding.
    if (!objPool) objPool = self.get_component<PooledObject>();
    // A pooled copy must go back for reuse; destroying is only for objects with no PooledObject.
    if (objPool)
        world().service<ObjectPool>().release(self);
    else
        world().destroy(self);
    self.send_message("OnDead");
}

MS_REGISTER_TYPE(DamageManager);
