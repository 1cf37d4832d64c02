#include "engine/ui/PointerClick.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRect.h"

namespace engine::ui {

ClickResult click(World& world, std::string_view name) {
    auto& events = EventSystem::of(world);
    events.layoutAll();
    for (auto* c : world.allComponents()) {
        auto* rect = dynamic_cast<UIRect*>(c);
        if (!rect || rect->object().name != name || !rect->object().activeInHierarchy()) continue;
        Canvas* canvas = rect->canvas();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        Vec2 screen = canvas->canvasToScreen(rect->visibleRect().center());
        return events.click(screen) ? ClickResult::Handled : ClickResult::Ignored;
    }
    return ClickResult::NoSuchElement;
}

bool clickByName(World& world, std::string_view name) { return click(world, name) == ClickResult::Handled; }

}  // namespace engine::ui
