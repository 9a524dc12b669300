#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/anim/Animator.h"

namespace platform {

Animation::~Animation() {
    // The world destroys its objects before its services; this only covers a stray teardown.
    for (Animator* a : animators_)
        if (a) {
            a->service_ = nullptr;
            a->service_slot_ = -1;
        }
}

void Animation::join(Animator& a) {
    if (a.service_ == this) return;
    a.service_ = this;
    a.service_slot_ = static_cast<int>(animators_.size());
    animators_.push_back(&a);
}

void Animation::leave(Animator& a) {
    if (a.service_ != this) return;
    animators_[a.service_slot_] = nullptr;
    a.service_ = nullptr;
    a.service_slot_ = -1;
    ++holes_;
}

void Animation::compact() {
    if (!holes_ || walking_) return;
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
    for (size_t i = 0; i < animators_.size(); ++i)
        animators_[i]->service_slot_ = static_cast<int>(i);
    holes_ = 0;
}

void Animation::on_animate(float dt_s) {
    compact();
    if (!(dt_s > 0.0f)) return;  // frozen game time: no time passes, no event fires
    walking_ = true;
    // Handlers may make animators join (they start next update) or leave (their slot goes null).
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i]) a->advance(dt_s);
    walking_ = false;
    compact();
}

}  // namespace platform
