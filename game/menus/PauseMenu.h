#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioSource;
class UIButton;
class UISelectable;
}  // namespace engine

namespace game {

// The pause menu: resume, back to the main menu, options, quit; shows the current room's name.
class PauseMenu : public engine::Component {
public:
    engine::ObjectRef selector;
    std::vector<engine::AudioClip> audioHover;
    std::vector<engine::AudioClip> audioSelect;
    engine::AudioSource* a = nullptr;

    void openMenu();
    void closeMenu();
    void loadMainMenu();
    void quitGame();
    void updateSelector(engine::UISelectable& button);

    static void describe(engine::Fields<PauseMenu>& f);
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
};

}  // namespace game
