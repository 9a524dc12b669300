/*
 * Builds the small worlds the weapon tests shoot in. The constructor writes the templates first,
 * so that gun() can refer to them by name; target() supplies something to hit, and
 * fire_and_settle() carries one shot from launch to its end.
 */
#include "WeaponsKit.h"

#include "platform/core/TypeRegistry.h"

using namespace platform;

namespace weapons_test {

float DamageProbe::total() const {
    float t = 0.0f;
    for (const DamageRecord& d : hits) t += d.Damage;
    return t;
}

void DamageProbe::describe(Type<DamageProbe>& t) {
    // Damage is delivered by operation name, so this string must match the one the sender uses.
    t.op("ApplyDamage", &DamageProbe::ApplyDamage);
}

WeaponsFixture::WeaponsFixture() {
    use_scene_dir({"Range"});
    // At 50 units/s a shot moves 1 unit per 0.02 s frame and covers at most 100 units in its 2 s.
    write_template("Shot", R"({"name": "Shot", "components": [
        {"type": "Projectile", "fields": {"Speed": 50, "Lifetime": 2, "Damage": 7}}]})");
    write_template("Spark", R"({"name": "Spark"})");
    write_template("Rocket", R"({"name": "Rocket", "components": [
        {"type": "Projectile", "fields": {"Speed": 50, "Lifetime": 2, "Damage": 30,
          "ExplosionRadius": 3, "ImpactEffect": "Spark", "ImpactEffectTime": 0.5}}]})");
    write_template("Empty", R"({"name": "Empty"})");
}

WeaponLauncher* WeaponsFixture::gun(const Vec3& pos,
                                    const std::function<void(WeaponLauncher&)>& setup,
                                    const std::string& projectile, SceneObject parent) {
    SceneObject o = world().create_object("Gun", parent);
    o.set_active(false);  // configured first, created after, as a scene file would
    o.set_position(pos);
    auto* g = o.add_component<WeaponLauncher>();
    g->ProjectileTemplate = {projectile};
    // Runs after the template is set, so a setup may replace it; an empty function is skipped.
    if (setup) setup(*g);
    o.set_active(true);
    return g;
}

DamageProbe* WeaponsFixture::target(const std::string& name, const Vec3& pos,
                                    const std::string& tag, const Vec3& size) {
    SceneObject o = world().create_object(name);
    o.set_tag(tag);
    o.set_position(pos);
    o.add_component<BoxCollider>()->size = size;
    return o.add_component<DamageProbe>();
}

// The ASSERT macros return from this helper only, so the calling test carries on after a failure
// here.
void WeaponsFixture::fire_and_settle(WeaponLauncher& g, int max_frames) {
    ASSERT_TRUE(g.Shoot());
    for (int i = 0; i < max_frames && !in_flight().empty(); ++i) steps(1);
    ASSERT_TRUE(in_flight().empty()) << "the shot is still flying";
}

MS_REGISTER_TYPE(DamageProbe);

}  // namespace weapons_test
