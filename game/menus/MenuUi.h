#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
class Component;
class SceneObject;
class UISelectable;
class UIText;
class World;
}  // namespace engine

namespace game {

// What the menus share: their interface sound, their cursor, and wiring their buttons.

// Sets `a`'s clip to a random one of `clips` and plays it once at the camera. No clips: silence.
void playInterfaceSound(engine::Component& menu, engine::AudioSource* a, const std::vector<engine::AudioClip>& clips);

// The cursor work of a menu's keyboard move: hover sound, grey tint on a control that cannot be
// used (its own flag only: a fading group does not count), and a slide onto the control.
void updateMenuSelector(engine::Component& menu, engine::AudioSource* a, const std::vector<engine::AudioClip>& audioHover,
                        engine::SceneObject* selector, engine::UISelectable& button);

// The menu's cursor: the object with a `Selector` in its subtree, hidden ones included; none
// when the menu has no cursor.
engine::SceneObject* menuCursor(engine::SceneObject& menu);

// Puts the menu's cursor on `control` at once, tinted as a move would, with no sound: a menu that
// opens shows where the selection is.
void placeMenuCursor(engine::SceneObject& menu, engine::UISelectable& control);

// Adds `action` to the clicks of the button called `name` in `root`'s subtree. A missing button
// is reported in one line and the menu goes on without it.
void bindButton(engine::SceneObject& root, std::string_view name, std::function<void()> action);

// One of the four menus, found under "Menu_UIPanel" whether shown or not.
engine::SceneObject& requireMenu(engine::World& world, std::string_view name);

// The first label in the subtree of `name` under `root`, inactive objects included.
engine::UIText& requireLabel(engine::SceneObject& root, std::string_view name);

}  // namespace game
