#pragma once
#include <utility>
#include <vector>

#include "engine/core/FieldsFwd.h"

namespace game {

// What the game is doing; stored as a 32-bit integer. 0 has no name: a scene that sets no state.
enum class GameState : int {
    InGame = 1,
    Menu = 2,
    MainMenu = 3,
    PauseMenu = 4,
    OptionsMenu = 5,
    DeathMenu = 6,
    Transition = 7,
    CutScene = 8,
};

// The menu shown in a menu state, by its name under "Menu_UIPanel"; none for the other states.
inline const char* menuNameOf(GameState s) {
    switch (s) {
        case GameState::MainMenu: return "Main_menu";
        case GameState::PauseMenu: return "Pause_menu";
        case GameState::OptionsMenu: return "Options_menu";
        case GameState::DeathMenu: return "Death_menu";
        default: return nullptr;
    }
}

}  // namespace game

template <>
struct engine::EnumNames<game::GameState> {
    static const std::vector<std::pair<game::GameState, const char*>>& values() {
        using game::GameState;
        static const std::vector<std::pair<GameState, const char*>> v = {
            {GameState::InGame, "InGame"},         {GameState::Menu, "Menu"},
            {GameState::MainMenu, "MainMenu"},     {GameState::PauseMenu, "PauseMenu"},
            {GameState::OptionsMenu, "OptionsMenu"}, {GameState::DeathMenu, "DeathMenu"},
            {GameState::Transition, "Transition"}, {GameState::CutScene, "CutScene"}};
        return v;
    }
};
