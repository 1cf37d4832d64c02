#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draw layers, back to front: "Background" (the room's tiles), "Default" (characters, items),
// "Foreground" (overhangs, effects over everything). Other names sort after these, in the order
// they are first used.
int sortingLayerIndex(std::string_view name);

// Draws one sprite at its object's position, centred on the sheet's pivot. A negative world scale
// mirrors it; the colour tints it and its alpha fades it. Within a sorting layer and order, lower
// objects (smaller y) are drawn later, so they stand in front: top-down depth.
class SpriteRenderer : public Component {
public:
    Sprite sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayer = "Default";
    int order = 0;
    // Drop shadows are a quality setting; this lets flat things (decals, glows) opt out.
    bool castShadow = true;
    // Where a sprite drawn later stands in front of this one (a statue before the player), the
    // sprite's outline is drawn over it in this colour, so the player is never lost behind the
    // scenery. Alpha 0: none. Sprites of the same parent object (its own swing) do not count.
    Color outlineColor{1, 1, 1, 0};

    static void describe(Fields<SpriteRenderer>& f);
};

}  // namespace engine
