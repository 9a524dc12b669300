/*
 * Polls six keys each frame and loads the scene whose build index is the pressed key's place in
 * the list.
 */
#include "progress/ReloadLvl.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

void ReloadLvl::on_update() {
    static constexpr const char* kKeys[] = {"0", "9", "8", "7", "6", "5"};
    Input& in = world().service<Input>();
    // The bound must match the length of kKeys.
    for (int index = 0; index < 6; ++index)
        if (in.get_key_down(kKeys[index])) {
            world().service<SceneManager>().load(index);
            return;
        }
}

MS_REGISTER_TYPE(ReloadLvl);
