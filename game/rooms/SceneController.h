#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

namespace game {

// Loads rooms, behind the "Room Transition" cover when a door asks, and places the player at the
// spawn point matching the door used. Kept across loads, so its fields carry from room to room.
class SceneController : public engine::Component {
public:
    std::string roomID;
    int doorID = 0;
    std::string spawnID;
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

    void onCreate() override;
    static void describe(engine::Fields<SceneController>& f);
};

}  // namespace game
