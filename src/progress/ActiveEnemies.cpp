/*
 * Registers the component and exposes its Enemies list by name.
 */
#include "progress/ActiveEnemies.h"

MS_REGISTER_TYPE(ActiveEnemies);

void ActiveEnemies::describe(platform::Type<ActiveEnemies>& t) {
    t.field("Enemies", &ActiveEnemies::Enemies);
}
