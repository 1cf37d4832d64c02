#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Math.h"
#include "engine/ui/UIRect.h"

namespace engine {

class World;

// The root of a screen-space user interface. Its elements are laid out in canvas units; the canvas
// covers the whole screen and scales so that the reference resolution always fits (by whole
// numbers from twice the reference size up when `pixelPerfect`, so the pixel art stays crisp), so one canvas unit is one art pixel
// at the reference size. Canvases with a higher `sortOrder` draw on top and are hit first.
class Canvas : public Component {
public:
    float referenceWidth = 640;
    float referenceHeight = 360;
    int sortOrder = 0;
    bool pixelPerfect = true;

    // Output pixels (y down) of the screen the canvas covers, and output pixels per canvas unit.
    Vec2 screenSize() const;
    float scale() const;
    // The canvas in its own units: centred on the origin.
    CanvasRect rect() const;
    Vec2 screenToCanvas(Vec2 screen) const;
    Vec2 canvasToScreen(Vec2 point) const;

    // Lays out every element under the canvas, inactive ones included, so their transforms hold
    // canvas positions even before they are first shown.
    void layout();

    // Active canvases at the top of their tree, lowest sortOrder first (later ones draw on top).
    static std::vector<Canvas*> active(World& world);

    static void describe(Fields<Canvas>& f);
    void onCreate() override;
    void onDestroy() override;

private:
    int overlay_ = 0;
};

// The size of the screen the user interface covers, in output pixels: the renderer's output once it
// has drawn, else the display's window size.
Vec2 uiScreenSize(World& world);

}  // namespace engine
