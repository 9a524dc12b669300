#pragma once
// The engine demo's one behaviour: turns its object, drops crates from a template on a timer
// and removes them again, so a run shows the lifecycle, delayed calls, sequences and spawning.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace app {

class DemoSpinner : public platform::Behaviour {
public:
    float degrees_per_second = 45.0f;
    std::string spawn;
    int crates = 0;

    void on_create() override;
    void on_start() override;
    void on_update() override;
    void on_destroy() override;
    void DropCrate();

    static void describe(platform::Type<DemoSpinner>& t);

private:
    platform::Sequence countdown();
    int dropped_ = 0;
};

}  // namespace app
