/*
 * Registers an image's fields, including the color and raycastTarget inherited from UIGraphic,
 * under their own names.
 */
#include "engine/ui/UIImage.h"

#include "engine/core/Fields.h"
#include "engine/ui/UIRect.h"

namespace engine {

void UIImage::describe(Fields<UIImage>& f) {
    f.field("sprite", &UIImage::sprite)
        .field("color", &UIImage::color)
        .field("raycastTarget", &UIImage::raycastTarget)
        .field("slice", &UIImage::slice);
}

}  // namespace engine
