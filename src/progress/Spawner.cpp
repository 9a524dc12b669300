/*
 * Each update counts a frame, then drops a copy of the template once the number of live tagged
 * objects is under the cap and enough frames have passed. The tag comes from a cache keyed by the
 * template name, so the template is looked up again only when that name changes.
 */
#include "progress/Spawner.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

namespace {
constexpr int kDefaultFrames = 10;
constexpr float kDropHeight = 20.0f;
}  // namespace

MS_REGISTER_TYPE(Spawner);

void Spawner::describe(Type<Spawner>& t) {
    t.field("Objectman", &Spawner::Objectman)
        .field("enemyCount", &Spawner::enemyCount)
        .field("timeSpawnMax", &Spawner::timeSpawnMax)
        .field("timeSpawn", &Spawner::timeSpawn)
        .field("radian", &Spawner::radian);
}

void Spawner::on_start() {
    if (auto* r = get_component<Renderer>()) r->set_enabled(false);
    if (auto* s = get_component<SpriteRenderer>()) s->set_enabled(false);
}

// Null means the name is empty or the template could not be read. That failure is cached too, so
// its error is logged once per name, not every frame. A template without a text tag gives an empty
// string instead.
const std::string* Spawner::counted_tag() {
    if (tag_known_ && tag_of_ == Objectman.name) return tag_ok_ ? &tag_ : nullptr;
    tag_known_ = true;
    tag_ok_ = false;
    tag_of_ = Objectman.name;
    tag_.clear();
    if (Objectman.empty()) return nullptr;
    std::string error;
    const Json* t = scenes().templates().get(Objectman.name, error);
    if (!t) {
        log_error("Spawner on '", object().path(), "': template '", Objectman.name, "': ", error,
                  "; nothing is spawned");
        return nullptr;
    }
    if (auto it = t->find("tag"); it != t->end() && it->is_string()) tag_ = it->get<std::string>();
    tag_ok_ = true;
    return &tag_;
}

void Spawner::on_update() {
    const std::string* tag = counted_tag();
    timeSpawn += 1.0f;  // one a frame
    if (!tag) return;
    const size_t live = world().find_all_with_tag(*tag).size();
    const int limit = timeSpawnMax > 0 ? timeSpawnMax : kDefaultFrames;
    // The counter goes on growing while the cap is full, so a copy can drop in the first update
    // after a place frees. An enemyCount of 2.5 lets a third object in and stops at 3.
    if (static_cast<float>(live) >= enemyCount || timeSpawn < static_cast<float>(limit)) return;
    Random& r = world().random();
    const int a = r.range(-radian, radian);
    const int b = r.range(-radian, radian);
    const Vec3 at = object().position() + Vec3(static_cast<float>(a), kDropHeight, static_cast<float>(b));
    SceneObject copy = spawn(Objectman.name, at, quat_identity());
    const float x = copy.local_scale().x;
    copy.set_local_scale(Vec3(static_cast<float>(r.range(5, 20)), x, x));
    timeSpawn = 0.0f;
}
