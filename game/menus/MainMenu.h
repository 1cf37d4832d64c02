#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "game/state/SaveRecords.h"

namespace engine {
class AudioSource;
class SceneObject;
class UIButton;
class UISelectable;
class World;
}  // namespace engine

namespace game {

// The title screen, also reached from the pause menu during play. Keeps its labels in step with
// the save file, starts play (at once on the title screen; behind "Blackout" with the world reset
// and "Room 1" loaded when reached from the pause menu), loads the saved game, and returns to play.
class MainMenu : public engine::Component {
public:
    engine::ObjectRef selector;
    bool NewGame = false;
    std::string previousMenu;
    std::vector<engine::AudioClip> audioHover;
    std::vector<engine::AudioClip> audioSelect;
    engine::AudioSource* a = nullptr;

    void newGame();
    void loadGame();
    void returnButton();
    void quitGame();
    void enableGame();
    static engine::SceneObject* FindObject(engine::SceneObject& parent, std::string_view name);
    void updateSelector(engine::UISelectable& button);
    engine::Sequence BlackoutTransitionNewGame();
    engine::Sequence BlackoutTransitionLoadGame();
    void stopTakingInput();

    static void describe(engine::Fields<MainMenu>& f);
    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;

private:
    std::filesystem::path dataDir() const;
    bool saveFileExists() const;
    void bindButtons();
    void startNewGame();
    // Calls into the world state, kept apart so they can be wired to it in one place each.
    void forgetWorldForNewGame();
    std::optional<SaveFile> readSavedGame();
    void startSavedGame(SaveFile save);
    void keepPlaceAfterFailedLoad();
};

}  // namespace game
