/*
 * Fills the menu sky by spawning random cloud templates as children of this object, a first batch
 * at the start and later ones when CreateCloud is called.
 */
#include "menus/CloudBackdrop.h"

#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

void CloudBackdrop::describe(Type<CloudBackdrop>& t) {
    t.field("clouds", &CloudBackdrop::clouds).op("CreateCloud", &CloudBackdrop::CreateCloud);
}

void CloudBackdrop::on_start() {
    for (int i = 0; i < kStartClouds; ++i) CreateCloud();
}

void CloudBackdrop::CreateCloud() {
    if (clouds.empty()) return;
    Random& rng = world().random();
    // The index stays valid because the integer range leaves out its upper bound.
    const TemplateName& cloud = clouds[rng.range(0, static_cast<int>(clouds.size()))];
    const Vec3 at = object().transform_point(Vec3(kStartX, rng.range(2.0f, 4.0f), 0.0f));
    spawn(cloud.name, at, object().rotation(), object());
}

MS_REGISTER_TYPE(CloudBackdrop);
