#pragma once
#include "engine/core/FieldsFwd.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

// A sprite stretched over the element's rectangle, tinted by `color`; without a sprite, a plain
// rectangle of that colour (the covers). `slice` > 0 draws the sprite as a nine-slice panel
// whose borders keep that many art pixels.
class UIImage : public UIGraphic {
public:
    Sprite sprite;
    int slice = 0;

    static void describe(Fields<UIImage>& f);
};

}  // namespace engine
