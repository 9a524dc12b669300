/*
 * Registers ModelView as a component type and describes its model, clip, offset and scale as named
 * fields.
 */
#include "platform/render/ModelView.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

MS_REGISTER_TYPE(ModelView);

void ModelView::describe(Type<ModelView>& t) {
    t.field("model", &ModelView::model)
        .field("clip", &ModelView::clip)
        .field("offset", &ModelView::offset)
        .field("scale", &ModelView::scale);
}

}  // namespace platform
