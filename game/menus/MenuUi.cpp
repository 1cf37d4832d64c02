/*
 * Free functions that the menus call for sound, cursor and lookups. A keyboard move goes through
 * updateMenuSelector, which plays the hover sound, tints the cursor and slides it; opening a menu
 * goes through placeMenuCursor, which jumps there silently. Lookups that a menu cannot do without
 * throw MissingObject, whereas a missing button is only logged.
 */
#include "game/menus/MenuUi.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/flow/Selector.h"

namespace game {

using engine::SceneObject;

void playInterfaceSound(engine::Component& menu, engine::AudioSource* a, const std::vector<engine::AudioClip>& clips) {
    auto& w = menu.world();
    const engine::AudioClip* clip = w.random.pick(clips);
    if (!clip) return;
    auto* camera = w.findFirst<engine::Camera>();
    // With no camera in the world the sound is placed at the origin.
    const engine::Vec3 at = camera ? camera->object().position() : engine::Vec3{};
    // `a` only receives the clip and lends its volume; playClipAtPoint makes the sound. With a
    // null `a` the volume is 1.
    if (a) a->clip = *clip;
    engine::playClipAtPoint(w, *clip, at, a ? a->volume : 1.0f);
}

namespace {
void tintCursor(SceneObject& selector, const engine::UISelectable& control) {
    // Tests the control's own `interactable` flag and writes the colour both ways, so a cursor
    // greyed by one control turns white again on the next usable one.
    selector.require<engine::UIImage>().color =
        control.interactable ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1};
}
}  // namespace

void updateMenuSelector(engine::Component& menu, engine::AudioSource* a, const std::vector<engine::AudioClip>& audioHover,
                        SceneObject* selector, engine::UISelectable& button) {
    playInterfaceSound(menu, a, audioHover);
    // A missing cursor is an error here, unlike in placeMenuCursor, which returns quietly for a
    // menu that has none.
    if (!selector) throw engine::MissingObject("the cursor of '" + menu.object().name + "'");
    tintCursor(*selector, button);
    auto& cursor = selector->require<Selector>();
    // The target must be set before Move, which takes no argument.
    cursor.targetPosition = button.object().position();
    cursor.Move();
}

SceneObject* menuCursor(SceneObject& menu) {
    auto* cursor = menu.getInChildren<Selector>(true);
    return cursor ? &cursor->object() : nullptr;
}

void placeMenuCursor(SceneObject& menu, engine::UISelectable& control) {
    SceneObject* selector = menuCursor(menu);
    if (!selector) return;
    // A menu that was hidden has not been laid out since it showed last.
    engine::EventSystem::of(menu.world()).layoutAll();
    tintCursor(*selector, control);
    auto& cursor = selector->require<Selector>();
    cursor.targetPosition = control.object().position();
    // Position and target are set to the same point, so no slide is left over from an earlier
    // target.
    selector->setPosition(cursor.targetPosition);
}

void bindButton(SceneObject& root, std::string_view name, std::function<void()> action) {
    SceneObject* o = SceneObject::findObject(root, name);
    auto* button = o ? o->get<engine::UIButton>() : nullptr;
    if (!button) {
        engine::logError("'" + root.name + "': no button called '" + std::string(name) + "' to bind");
        return;
    }
    button->onClick.push_back(std::move(action));
}

SceneObject& requireMenu(engine::World& world, std::string_view name) {
    // The search starts at "Menu_UIPanel", so an object of the same name elsewhere in the world is
    // not picked up.
    SceneObject* m = SceneObject::findObject(world.require("Menu_UIPanel"), name);
    if (!m) throw engine::MissingObject("'" + std::string(name) + "' under 'Menu_UIPanel'");
    return *m;
}

engine::UIText& requireLabel(SceneObject& root, std::string_view name) {
    SceneObject* o = SceneObject::findObject(root, name);
    // Passing true includes inactive objects, so a label can be changed while its menu is hidden.
    auto* label = o ? o->getInChildren<engine::UIText>(true) : nullptr;
    if (!label) throw engine::MissingObject("the label of '" + std::string(name) + "' under '" + root.name + "'");
    return *label;
}

}  // namespace game
