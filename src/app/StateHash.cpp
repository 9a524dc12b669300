/*
 * Reduces a world to one 64-bit number by feeding its clock, its object tree and then the
 * registered statics through a running hash. Each byte changes the state the next one starts from,
 * so visiting order counts as much as the values. Folding chains such per-frame numbers into one
 * for a whole run.
 */
#include "app/StateHash.h"

#include <cstring>
#include <string>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace app {

using namespace platform;

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

struct Fnv {
    uint64_t h = kFnvOffset;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * kFnvPrime;
    }
    // Hashes the raw memory of v, so T must have no padding or pointers; 0.0f and -0.0f give
    // different digests.
    template <typename T>
    void pod(const T& v) {
        bytes(&v, sizeof v);
    }
    void text(const std::string& s) {
        bytes(s.data(), s.size());
        pod(uint8_t{0});  // "ab"+"c" and "a"+"bc" differ
    }
};

void hash_object(Fnv& f, SceneObject o, int depth) {
    f.text(o.name());
    f.pod(depth);
    // Active under an inactive parent gives 2, active throughout gives 3.
    f.pod(static_cast<uint8_t>(o.active_self() * 2 + o.active_in_hierarchy()));
    const Vec3 p = o.position();
    f.pod(p.x), f.pod(p.y), f.pod(p.z);
    // What the player reads (clock, score, pop-ups) is state too.
    if (const Text* t = o.get_component<Text>()) f.text(t->text);
    for (int i = 0, n = o.child_count(); i < n; ++i) hash_object(f, o.child(i), depth + 1);
}

void hash_value(Fnv& f, const Value& v) {
    // The type index goes first because int 0 and float 0.0f have the same four zero bytes.
    f.pod(static_cast<uint8_t>(v.v.index()));
    if (const int* i = v.get_if<int>()) return f.pod(*i);
    if (const float* x = v.get_if<float>()) return f.pod(*x);
    if (const bool* b = v.get_if<bool>()) return f.pod(*b);
    if (const Vec3* p = v.get_if<Vec3>()) return f.pod(*p);
    f.text(v.to_string());  // text, and objects by path
}

}  // namespace

uint64_t hash_world_state(const World& world) {
    Fnv f;
    f.pod(world.clock().frame_count());
    f.pod(world.clock().time());
    for (SceneObject r : world.roots()) hash_object(f, r, 0);
    for (const TypeInfo* t : TypeRegistry::all()) {
        for (const StaticInfo& s : t->statics) {
            f.text(s.name);
            Value v;
            if (!s.is_array) {
                // Index -1 means the whole static; a failed read leaves just the name in the
                // digest.
                if (s.get(-1, v)) hash_value(f, v);
                continue;
            }
            for (int i = 0, n = s.size(); i < n; ++i)
                if (s.get(i, v)) hash_value(f, v);
        }
    }
    return f.h;
}

uint64_t fold_hash(uint64_t running, uint64_t frame_hash) {
    Fnv f;
    // A running value of 0 means no frames yet, so callers can start from 0.
    f.h = running ? running : kFnvOffset;
    f.pod(frame_hash);
    return f.h;
}

}  // namespace app
