#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// What UI images and labels share: a colour (multiplied by the groups' alpha when drawn) and
// whether the element catches the pointer.
class UIGraphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
};

}  // namespace engine
