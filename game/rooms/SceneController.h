#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"
#include "game/rooms/SpawnPoint.h"

namespace game {

// Loads rooms, behind the "Room Transition" cover when a door asks, and places the player at the
// spawn point matching the door used. Kept across loads, so its fields carry from room to room.
class SceneController : public engine::Component {
public:
    std::string roomID;
    int doorID = 0;
    std::string spawnID = "SP" + std::to_string(startSpawnID);  // the first room opens at its start place
    engine::ObjectRef sp;
    engine::ObjectRef player;
    engine::ObjectRef cam;
    bool updateScene = false;
    bool isPersistent = true;

    void LoadNextRoom();
    engine::Sequence LoadNextRoom(std::string Name);
    engine::Sequence LoadNextRoomNoTrans(std::string Name);
    void LoadRoomCoroutine(const std::string& roomid);
    void LoadRoomCoroutine(const std::string& roomid, bool animations);
    void LoadRoom(const std::string& id);
    void FindSpawnPoints();
    void MovePlayerToSpawn();
    void LoadFirstScene();
    void LoadFirstScene(bool newgame);
    // Sends the next load of the first room to its start place rather than the last door's spawn point.
    void aimAtStart();

    void onCreate() override;
    static void describe(engine::Fields<SceneController>& f);
};

}  // namespace game
