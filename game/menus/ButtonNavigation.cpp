/*
 * Keeps three things in step for one menu: the event system's selection, `current`, and the
 * visible cursor. Each frame first adopts a selection made elsewhere, then applies key presses, so
 * a move starts from what is really selected. Opening a menu places the cursor at once, while
 * later changes go through showCursorOn with sound and a slide.
 */
#include "game/menus/ButtonNavigation.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISelectable.h"
#include "game/flow/GameManager.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuUi.h"
#include "game/menus/PauseMenu.h"

namespace game {

using engine::SceneObject;
using engine::UISelectable;

namespace {
UISelectable* controlOn(SceneObject* o) {
    // Yields a control only if its object is active in the hierarchy and the control is enabled;
    // null is accepted, so callers need no check of their own.
    auto* c = o && o->activeInHierarchy() ? o->get<UISelectable>() : nullptr;
    return c && c->enabled() ? c : nullptr;
}
}  // namespace

// The cursor goes onto `start` too: where the template left it is wherever the rows were once.
void ButtonNavigation::onStart() { selectOnOpen(); }

void ButtonNavigation::selectOnOpen(SceneObject* resumeAt) {
    // `start` is taken without the test that resumeAt must pass. It is selected even if it cannot
    // be shown, but the cursor is then left where it was.
    SceneObject* first = controlOn(resumeAt) ? resumeAt : start.get();
    current = first;
    engine::EventSystem::of(world()).setSelected(first);
    if (auto* control = controlOn(first)) placeMenuCursor(object(), *control);
}

bool ButtonNavigation::menuShown() const {
    // menuNameOf may give null for a state, which counts as this menu not being shown.
    const char* shown = menuNameOf(world().requireFirst<GameManager>().gameState);
    return shown && object().name == shown;
}

void ButtonNavigation::onFrame() {
    if (!menuShown()) return;
    followSelection();
    auto* input = world().service<engine::Input>();
    if (!input) return;
    const bool shift = input->getKey("Left Shift") || input->getKey("Right Shift");
    const bool tab = input->getKeyDown("Tab");
    // Keys for one direction are joined into one test, so W and Up pressed in the same frame move
    // one step, not two.
    if (input->getKeyDown("W") || input->getKeyDown("Up") || (tab && shift)) move(true);
    if (input->getKeyDown("S") || input->getKeyDown("Down") || (tab && !shift)) move(false);
}

// The mouse, a click or a dialog may have selected another control of this menu.
void ButtonNavigation::followSelection() {
    SceneObject* selected = engine::EventSystem::of(world()).selected();
    // A selection outside this menu's subtree is ignored, so `current` keeps its place while
    // another object has the selection.
    if (!selected || selected == current.get() || !selected->isDescendantOf(object())) return;
    if (auto* control = controlOn(selected)) {
        current = selected;
        showCursorOn(*control);
    }
}

void ButtonNavigation::move(bool up) {
    auto* control = controlOn(current.get());
    // A control that uses up and down itself keeps those keys, so the selection stays on it.
    if (!control || control->takesUpDown()) return;
    UISelectable* next = up ? control->findSelectableOnUp() : control->findSelectableOnDown();
    if (!next) return;
    current = &next->object();
    auto& events = engine::EventSystem::of(world());
    events.setSelected(current.get());
    // The cursor goes to what the event system now reports, not to `next` directly, so it shows
    // the actual selection.
    if (auto* selected = controlOn(events.selected())) showCursorOn(*selected);
}

void ButtonNavigation::showCursorOn(UISelectable& control) {
    if (auto* mainMenu = object().get<MainMenu>()) mainMenu->updateSelector(control);
    else if (auto* pauseMenu = object().get<PauseMenu>()) pauseMenu->updateSelector(control);
    else updateMenuSelector(*this, nullptr, audioHover, menuCursor(object()), control);
}

void ButtonNavigation::describe(engine::Fields<ButtonNavigation>& f) {
    f.field("start", &ButtonNavigation::start)
        .field("current", &ButtonNavigation::current)
        .field("buttons", &ButtonNavigation::buttons)
        .field("audioHover", &ButtonNavigation::audioHover);
}

}  // namespace game
