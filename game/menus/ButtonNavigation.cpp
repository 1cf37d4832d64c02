#include "game/menus/ButtonNavigation.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIButton.h"
#include "game/flow/GameManager.h"
#include "game/menus/MainMenu.h"
#include "game/menus/PauseMenu.h"

namespace game {

void ButtonNavigation::onStart() {
    engine::EventSystem::of(world()).setSelected(start.get());
    current = start;
}

void ButtonNavigation::onFrame() {
    auto& gm = world().requireFirst<GameManager>();
    if (gm.gameState == GameState::MainMenu) {
        if (auto* menu = world().findFirst<MainMenu>()) navigate(*menu);
    } else if (gm.gameState == GameState::PauseMenu) {
        if (auto* menu = world().findFirst<PauseMenu>()) navigate(*menu);
    }
}

template <class Menu>
void ButtonNavigation::navigate(Menu& menu) {
    auto* input = world().service<engine::Input>();
    if (!input) return;
    if (input->getKeyDown("W")) move(menu, true);
    if (input->getKeyDown("S")) move(menu, false);
}

template <class Menu>
void ButtonNavigation::move(Menu& menu, bool up) {
    auto* button = current ? current->get<engine::UIButton>() : nullptr;
    if (!button) return;
    engine::UISelectable* next = up ? button->findSelectableOnUp() : button->findSelectableOnDown();
    if (!next) return;
    current = &next->object();
    auto& events = engine::EventSystem::of(world());
    events.setSelected(current.get());
    if (auto* selected = events.selected() ? events.selected()->get<engine::UIButton>() : nullptr)
        menu.updateSelector(*selected);
}

void ButtonNavigation::describe(engine::Fields<ButtonNavigation>& f) {
    f.field("start", &ButtonNavigation::start).field("current", &ButtonNavigation::current).field("buttons", &ButtonNavigation::buttons);
}

}  // namespace game
