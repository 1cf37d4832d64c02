// Menus and button navigation: the script components this folder makes known to data files by class name.
#include "engine/core/Fields.h"
#include "game/GameComponents.h"
#include "game/menus/ButtonNavigation.h"
#include "game/menus/ConfirmDialog.h"
#include "game/menus/ContinueButton.h"
#include "game/menus/MainMenu.h"
#include "game/menus/OptionsMenu.h"
#include "game/menus/PauseButton.h"
#include "game/menus/PauseMenu.h"

namespace game {

void registerMenuComponents() {
    using engine::registerComponent;
    registerComponent<MainMenu>("MainMenu");
    registerComponent<PauseButton>("PauseButton");
    registerComponent<PauseMenu>("PauseMenu");
    registerComponent<OptionsMenu>("OptionsMenu");
    registerComponent<ContinueButton>("ContinueButton");
    registerComponent<ButtonNavigation>("ButtonNavigation");
    registerComponent<ConfirmDialog>("ConfirmDialog");
}

}  // namespace game
