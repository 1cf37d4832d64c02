#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Sequence.h"
#include "game/flow/GameState.h"

namespace engine {
class SceneObject;
}

namespace game {

class UIFader;

// The game's spine: holds the game state, opens and closes the four menus by name with a fade
// (freezing the player while any but the death menu is shown), turns Escape into the pause menu
// and back, gives the controller's B and left stick to the menus while one is shown, and on phones
// pauses play when the application goes to the background.
class GameManager : public engine::Component {
public:
    GameState gameState{};
    bool hasStarted = false;

    void openMenu(const std::string& name);
    void openMenu(const std::string& name, float speed);
    void closeMenu(const std::string& name);
    void closeMenu(const std::string& name, float speed);
    void CloseAllMenus();
    // A menu closed but still fading out turns see-through at once. Called under a whole cover, where no one
    // sees it go, so that it never shows over the room the cover lifts from.
    void hideClosedMenus();
    // The first object of that name in `parent`'s subtree, `parent` and inactive objects included.
    static engine::SceneObject* FindObject(engine::SceneObject& parent, std::string_view name);
    engine::Sequence disableMenu(UIFader& fader, engine::SceneObject& menu);

    static void describe(engine::Fields<GameManager>& f);
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onApplicationPause(bool paused) override;
    void onDestroy() override;

private:
    void open(const std::string& name, std::optional<float> speed);
    void close(const std::string& name, std::optional<float> speed);
    engine::SceneObject* menu(const std::string& name);
    void resetCursor(engine::SceneObject& menu);
    void setPlayerFrozen(bool frozen);
    void showMobileSupport(bool shown);
    bool returnFromMainMenu();
    void takeMenuInput();
    std::map<std::string, int, std::less<>> opened_;  // times each menu was opened
};

}  // namespace game
