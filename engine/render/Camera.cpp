/*
 * Turns a camera's orthographic size into a view in whole art pixels, clamping the height to 8 to
 * 4096 and deriving the width from it.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/render/Sprite.h"

namespace engine {

int Camera::viewHeightPixels() const {
    int h = static_cast<int>(std::lround(2.0f * orthographicSize * pixelsPerUnit));
    return h < 8 ? 8 : (h > 4096 ? 4096 : h);
}

// Rounds up: height 181 gives 2904 / 9 = 322.
int Camera::viewWidthPixels() const { return (viewHeightPixels() * 16 + 8) / 9; }

void Camera::describe(Fields<Camera>& f) {
    f.field("orthographicSize", &Camera::orthographicSize).field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
