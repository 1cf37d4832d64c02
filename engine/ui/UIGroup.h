#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"

namespace engine {

class SceneObject;

// A group of UI elements faded and switched together. The group holds for everything below it:
// alphas multiply down the hierarchy, and an element is interactable (or blocks the pointer) only
// when every group above it, its own object's included, says so. A disabled group has no effect.
class UIGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksPointer = true;

    // Through every enabled group on the object and its ancestors.
    static float alphaAt(const SceneObject& object);
    static bool interactableAt(const SceneObject& object);
    static bool blocksPointerAt(const SceneObject& object);

    static void describe(Fields<UIGroup>& f);
};

}  // namespace engine
