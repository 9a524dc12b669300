#pragma once
// A scrolling texture: the renderer's main texture slides along u by `scrollSpeedmove` per
// second of game time.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Renderer.h"

class Aniamtion : public platform::Behaviour {
public:
    float scrollSpeedmove = 0.5f;  // texture widths per second
    platform::Handle<platform::Renderer> meshrenderer;

    void on_start() override;
    void on_update() override;

    static void describe(platform::Type<Aniamtion>& t);
};
