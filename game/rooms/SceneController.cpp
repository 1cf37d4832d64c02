/*
 * Loads rooms and moves the player and camera into place in them. A load only records which spawn
 * point is sought, in `spawnID`; the placing happens when a SpawnPoint is created and calls
 * FindSpawnPoints, which ends in MovePlayerToSpawn. `spawnID` must therefore be set before the
 * load starts.
 */
#include "game/rooms/SceneController.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/menus/ContinueButton.h"
#include "game/player/Player.h"
#include "game/rooms/CameraController.h"
#include "game/rooms/Covers.h"
#include "game/rooms/SetUpSingleton.h"
#include "game/rooms/SpawnPoint.h"

namespace game {

using engine::RigidBody;

void SceneController::onCreate() { SetUpSingleton<SceneController>(*this, isPersistent); }

void SceneController::LoadNextRoom() {
    // The body stays out of the simulation during the load; lowerCover puts it back.
    world().requireFirst<Player>().object().require<RigidBody>().setSimulated(false);
    updateScene = true;
    // Door 3 gives "SP3", the name a SpawnPoint with id 3 takes on creation.
    spawnID = "SP" + std::to_string(doorID);
    start(LoadNextRoom(roomID));
}

// The name is taken by value because the sequence outlives the caller's string once it waits.
engine::Sequence SceneController::LoadNextRoom(std::string Name) {
    raiseCover(world(), "Room Transition");
    co_await engine::waitSeconds(0.05);
    // The time limit lets the load go ahead even if the cover never becomes whole.
    for (double limit = world().time.time + CoverWaitLimit; !coverWhole(world(), "Room Transition") && world().time.time < limit;)
        co_await engine::nextFrame();
    auto load = world().scenes().loadAsync(Name);
    co_await engine::until(load);
    co_await engine::waitSeconds(0.05);
    lowerCover(world(), "Room Transition");
}

engine::Sequence SceneController::LoadNextRoomNoTrans(std::string Name) {
    auto load = world().scenes().loadAsync(Name);
    co_await engine::until(load);
}

void SceneController::LoadRoomCoroutine(const std::string& roomid) {
    updateScene = true;
    start(LoadNextRoom(roomid));
}

// Choosing this overload is what skips the cover; the flag's value is not read.
void SceneController::LoadRoomCoroutine(const std::string& roomid, bool /*animations: never fades*/) {
    updateScene = true;
    start(LoadNextRoomNoTrans(roomid));
}

// Leaves `spawnID` alone, so the spawn point sought before is sought again.
void SceneController::LoadRoom(const std::string& id) {
    world().scenes().load(id);
    updateScene = true;
}

void SceneController::FindSpawnPoints() {
    // There is no early exit, so the last match wins, and no match leaves `sp` as it was.
    for (auto* point : world().findAll<SpawnPoint>())
        if (point->object().name == spawnID) sp = &point->object();
    MovePlayerToSpawn();
}

void SceneController::MovePlayerToSpawn() {
    player = world().find("Player");
    // `sp` only decides whether to move; the position comes from a fresh lookup by name.
    if (player && sp)
        if (auto* target = world().find(spawnID)) player->setPosition(target->position());
    cam = world().find("Main Camera");
    // Cleared before the throw, so a missing camera does not leave it set.
    updateScene = false;
    if (!cam) throw engine::MissingObject("'Main Camera'");
    // Comes after the player's move, so a camera that follows the player snaps to the new place.
    cam->require<CameraController>().resetCamera();
}

void SceneController::LoadFirstScene() {
    world().scenes().load("Room 1");
    world().require("Continue").require<ContinueButton>().Continue();
}

void SceneController::LoadFirstScene(bool /*newgame*/) { world().scenes().load("Room 1"); }

void SceneController::aimAtStart() { spawnID = "SP" + std::to_string(startSpawnID); }

void SceneController::describe(engine::Fields<SceneController>& f) {
    f.field("roomID", &SceneController::roomID)
        .field("doorID", &SceneController::doorID)
        .field("spawnID", &SceneController::spawnID)
        .field("sp", &SceneController::sp)
        .field("player", &SceneController::player)
        .field("cam", &SceneController::cam)
        .field("updateScene", &SceneController::updateScene)
        .field("isPersistent", &SceneController::isPersistent);
}

}  // namespace game
