/*
 * Builds the save a room would give at its start and tries whether it can be read back. The world
 * is captured twice, into a checkpoint and into a room record. The save then becomes JSON text, is
 * decoded against the content under check and is held to the limits, and a DataError on the way
 * becomes an entry in the check's problem list.
 */
#include "game/state/SaveableRoom.h"

#include <memory>

#include "engine/core/ContentCheck.h"
#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/state/RoomMemory.h"
#include "game/state/RoomNumber.h"
#include "game/state/SaveFileFormat.h"
#include "game/state/SaveLimits.h"

namespace game {

TemplateKinds templateKindsIn(engine::World& world) {
    auto carries = [&world](const char* kind) {
        // The predicate copies the pointer `kind`, here a literal, but refers to the world, so it
        // must not outlive that world.
        return [&world, kind](std::string_view path) { return world.templates().rootCarries(path, kind); };
    };
    return {carries("HealthItem"), carries("ParticleSystem")};
}

void checkRoomCanBeSaved(engine::World& room, const std::string& sceneName, engine::ContentCheck& check,
                         const std::string& file) {
    if (!roomNumber(sceneName)) {
        check.problems.push_back(file + ": \"" + sceneName +
                                 "\" is not a room name (\"Room \" and a number); the save cannot hold this room");
        return;
    }
    SaveFile save(sceneName);
    save.playerData.scene = sceneName;
    auto checkpoint = std::make_shared<Checkpoint>();
    checkpoint->psa.scene = sceneName;
    // A room without a player is still checked, with the position left as the checkpoint was
    // constructed.
    if (auto* player = room.findFirst<Player>()) checkpoint->psa.pos = player->object().position().xy();
    captureRoom(room, *checkpoint, Memory::Checkpoint);
    save.playerData.checkpoint = checkpoint;
    roomSaveData left;
    left.roomID = sceneName;
    captureRoom(room, left, Memory::RoomSnapshot);
    save.rooms.push_back(std::move(left));

    const SaveFileContent content{[&check](std::string_view s) { return check.sceneExists(s); },
                                  [&check](std::string_view p) { return check.templateExists(p); }};
    try {
        checkSaveLimits(decodeSaveJson(saveFileJson(save), content), templateKindsIn(room));
    } catch (const engine::DataError& e) {
        check.problems.push_back(file + ": a save taken in this room would be refused: " + e.what());
    }
}

}  // namespace game
