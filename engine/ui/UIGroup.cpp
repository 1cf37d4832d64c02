/*
 * Combines group settings by walking from an object up through its parents. The three queries
 * share that walk and differ only in how they fold each enabled group into a result, starting from
 * the value that means no restriction.
 */
#include "engine/ui/UIGroup.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
template <class Fn>
void forEachGroup(const SceneObject& object, Fn fn) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* g = dynamic_cast<const UIGroup*>(c.get()); g && g->enabled()) fn(*g);
}
}  // namespace

float UIGroup::alphaAt(const SceneObject& object) {
    float a = 1;
    // Clamping each alpha first keeps a group from brightening what another fades: 0.5 and 2 give
    // 0.5, not 1.
    forEachGroup(object, [&](const UIGroup& g) { a *= clamp01(g.alpha); });
    return a;
}

bool UIGroup::interactableAt(const SceneObject& object) {
    bool on = true;
    forEachGroup(object, [&](const UIGroup& g) { on = on && g.interactable; });
    return on;
}

bool UIGroup::blocksPointerAt(const SceneObject& object) {
    bool on = true;
    forEachGroup(object, [&](const UIGroup& g) { on = on && g.blocksPointer; });
    return on;
}

void UIGroup::describe(Fields<UIGroup>& f) {
    f.field("alpha", &UIGroup::alpha).field("interactable", &UIGroup::interactable).field("blocksPointer", &UIGroup::blocksPointer);
}

}  // namespace engine
