/*
 * Stores the main-menu gate value, then opens the menu panel if a canvas exists.
 */
#include "ads/RewardClose.h"

#include "menus/MainMenuCanvas.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

using namespace platform;

void RewardClose::describe(Type<RewardClose>& t) {
    t.op("SetMMValue", &RewardClose::SetMMValue);
}

void RewardClose::SetMMValue() {
    SettingsStore& s = SettingsStore::current();
    s.set_int(MainMenuCanvas::kGateKey, 1);
    if (!s.save())
        log_error("RewardClose: the main-menu gate could not be saved; it stays pending");
    // Runs even when the save failed, so the player still reaches the menu.
    if (MainMenuCanvas* canvas = MainMenuCanvas::Instance.get()) canvas->IsMainMenu();
}

MS_REGISTER_TYPE(RewardClose);
