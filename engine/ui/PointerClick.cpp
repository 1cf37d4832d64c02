/*
 * Clicks or points at a UI element found by its object's name. The name is turned into the pixel
 * at the element's centre; a click goes through the event system's hit test at once, while
 * pointing only queues a mouse move in Input.
 */
#include "engine/ui/PointerClick.h"

#include <optional>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRect.h"

namespace engine::ui {

namespace {
// The centre of the first active element of that name, in output pixels.
std::optional<Vec2> screenCentre(World& world, std::string_view name) {
    // Elements created or moved since the last layout would otherwise be looked for at an old
    // place.
    EventSystem::of(world).layoutAll();
    for (auto* c : world.allComponents()) {
        auto* rect = dynamic_cast<UIRect*>(c);
        if (!rect || rect->object().name != name || !rect->object().activeInHierarchy()) continue;
        Canvas* canvas = rect->canvas();
        // An element on an inactive canvas is passed over, so a later one of the same name can
        // still match.
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        return canvas->canvasToScreen(rect->visibleRect().center());
    }
    return std::nullopt;
}
}  // namespace

ClickResult click(World& world, std::string_view name) {
    auto at = screenCentre(world, name);
    if (!at) return ClickResult::NoSuchElement;
    return EventSystem::of(world).click(*at) ? ClickResult::Handled : ClickResult::Ignored;
}

bool pointAt(World& world, std::string_view name) {
    auto at = screenCentre(world, name);
    auto* input = world.service<Input>();
    if (!at || !input) return false;
    input->pointerMove(Input::mousePointer, *at);
    return true;
}

bool clickByName(World& world, std::string_view name) { return click(world, name) == ClickResult::Handled; }

}  // namespace engine::ui
