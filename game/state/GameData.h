#pragma once
#include <optional>
#include <string>

#include "game/state/SaveRecords.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {

// The game's saving and rebuilding services. No state of its own: the checkpoint lives with the
// player, the room memory with the SaveManager, the save file on disk.
class GameData {
public:
    // Makes the enemy or corpse a record describes, its values written before it starts; null for
    // a kind the game has no template for. Callers add the key a record carries.
    static engine::SceneObject* createEnemy(engine::World& world, const enemySaveData& esa);

    // Writes the player's checkpoint and every remembered room to the save file, crash-safely.
    static void saveGame(engine::World& world, engine::SceneObject& player);

    // Reads the save file and, when it passes every check, replaces the checkpoint and the room
    // memory and starts the reload of the checkpoint's room; false when there was nothing to load.
    // A damaged file changes nothing: the reason goes to stderr and the player is told the save
    // could not be read.
    static bool loadGame(engine::World& world);
    // The two halves of loadGame, for a caller that acts between them: the save file when it
    // passes every check (nothing, told as above, when it does not), and the start of its game.
    static std::optional<SaveFile> readSavedGame(engine::World& world);
    static void startSavedGame(engine::World& world, SaveFile save);

    // The template an enemy kind is rebuilt from; empty when it is not rebuilt.
    static std::string templateFor(Enemy_Type kind);
};

}  // namespace game
