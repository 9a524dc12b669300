/*
 * Pays level points for a vehicle's contact. Trigger and collision callbacks both end in touched,
 * which fills and shows the pop-up before it reports the score.
 */
#include "progress/AddLevelPoint.h"

#include <string>

#include "progress/MyGameManager.h"
#include "progress/PointsText.h"

using namespace platform;

MS_REGISTER_TYPE(AddLevelPoint);

void AddLevelPoint::describe(Type<AddLevelPoint>& t) {
    t.field("valtotext", &AddLevelPoint::valtotext).field("txt", &AddLevelPoint::txt);
}

void AddLevelPoint::touched(const Contact& c) {
    // The body's object when the collider sits on a child of it.
    const SceneObject who = c.other_body ? c.other_body->object() : c.other;
    if (!who.compare_tag("Vehicle")) return;
    MyGameManager* gm = MyGameManager::Instance.get();
    if (!gm) return;
    txt = gm->CointGetText.get_component<Text>();
    // Without a Text component the pop-up is still shown and the points are still paid.
    if (txt) txt->text = points_text(valtotext);
    gm->CointGetText.set_active(true);
    gm->UpdateLevelScore(valtotext);
}
