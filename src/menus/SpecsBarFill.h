#pragma once
// A stats bar of the showroom (speed, armour...): fills from empty to full in 2.5 s each time
// its panel is shown.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Image.h"

class SpecsBarFill : public platform::Behaviour {
public:
    static constexpr float kFillPerSecond = 0.4f;

    void on_enable() override;
    void on_start() override;
    void on_update() override;

    bool filling() const { return isfill; }
    static void describe(platform::Type<SpecsBarFill>& t);

private:
    void Empty();

    platform::Handle<platform::Image> img;
    bool isfill = false;
};
