#pragma once
// A point trigger: every time a traffic vehicle (tag "Vehicle") touches it, it pays `valtotext`
// points towards the level's target and shows them in the level's points pop-up. Anything else
// touching it pays nothing.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

class AddLevelPoint : public platform::Behaviour {
public:
    int valtotext = 0;
    platform::Handle<platform::Text> txt;  // the pop-up's text, found when it fires

    void on_trigger_enter(const platform::Contact& c) override { touched(c); }
    void on_collision_enter(const platform::Contact& c) override { touched(c); }

    static void describe(platform::Type<AddLevelPoint>& t);

private:
    void touched(const platform::Contact& c);
};
