#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Math.h"

namespace engine {

// The orthographic view of the world. The game view is as many art pixels high as
// 2 * orthographicSize * 16 and 16:9 wide; it follows its object's position.
class Camera : public Component {
public:
    float orthographicSize = 5.625f;  // 180 pixels high: a 1280 x 720 window shows it 4 times over
    Color backgroundColor{0.07f, 0.055f, 0.11f, 1};

    // Width and height of the view in art pixels.
    int viewHeightPixels() const;
    int viewWidthPixels() const;

    static void describe(Fields<Camera>& f);
};

}  // namespace engine
