#pragma once
// A simple template spawner: keeps up to `enemyCount` objects carrying the tag of `Objectman`
// in the scene, dropping a copy 20 units above a random spot of the square of half-width
// `radian` around itself at most every `timeSpawnMax` frames (10 when that is 0 or less). Its
// own marker (a renderer on its object) is hidden in play.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TemplateName.h"
#include "platform/core/TypeRegistry.h"

class Spawner : public platform::Behaviour {
public:
    platform::TemplateName Objectman;
    float enemyCount = 0.0f;  // cap of live objects with the template's tag
    int timeSpawnMax = 0;     // frames between spawns
    float timeSpawn = 0.0f;   // frames counted since the last spawn
    int radian = 0;

    void on_start() override;
    void on_update() override;

    static void describe(platform::Type<Spawner>& t);

private:
    /// The tag the template's root carries, read from the template once.
    const std::string* counted_tag();

    std::string tag_;
    std::string tag_of_;  // the template name tag_ was read for
    bool tag_known_ = false;
    bool tag_ok_ = false;
};
