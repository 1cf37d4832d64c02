#include "game/state/SaveManager.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/rooms/Covers.h"
#include "game/rooms/SceneController.h"
#include "game/rooms/SetUpSingleton.h"
#include "game/state/RoomMemory.h"

namespace game {

// Counts players, not memories: the memory stays with the one player the game keeps.
void SaveManager::onCreate() { SetUpSingleton<Player>(*this, isPersistent); }

std::shared_ptr<roomSaveData> SaveManager::captureActiveRoom() const {
    auto room = std::make_shared<roomSaveData>();
    room->roomID = world().scenes().activeName();
    captureRoom(world(), *room, Memory::RoomSnapshot);
    return room;
}

void SaveManager::addCurrentRoom() {
    auto room = captureActiveRoom();
    const std::string id = *room->roomID;
    if (!rooms.emplace(id, std::move(room)).second)
        throw engine::DataError("room '" + id + "' is remembered already");
}

void SaveManager::updateCurrentRoom() {
    auto room = captureActiveRoom();
    const std::string id = *room->roomID;
    rooms[id] = std::move(room);
}

void SaveManager::loadRoomCoroutine(const std::string& name) { start(LoadRoom(name)); }

engine::Sequence SaveManager::LoadRoom(std::string Name) {
    raiseCover(world(), "Room Transition");
    co_await engine::waitSeconds(0.05);
    for (double limit = world().time.time + CoverWaitLimit; !coverWhole(world(), "Room Transition") && world().time.time < limit;)
        co_await engine::nextFrame();

    auto load = world().scenes().loadAsync(Name);
    co_await engine::until(load);

    // A room that could not be loaded leaves the current one as it is; a rebuild that fails part
    // way says so. Either way the cover comes off.
    if (!load->failed) {
        world().guarded(this, "room restore", [&] {
            auto& controller = world().requireFirst<SceneController>();
            controller.updateScene = true;
            controller.spawnID = "SP" + std::to_string(controller.doorID);
            controller.FindSpawnPoints();
            auto it = rooms.find(Name);
            if (it == rooms.end()) return;
            auto snapshot = it->second;  // held while rebuilding, whatever happens to the map
            rebuildRoom(world(), *snapshot, Memory::RoomSnapshot);
        });
        co_await engine::waitSeconds(0.05);
    }

    lowerCover(world(), "Room Transition");
}

void SaveManager::describe(engine::Fields<SaveManager>& f) {
    f.field("isPersistent", &SaveManager::isPersistent).field("size", &SaveManager::size);
}

}  // namespace game
