#include "game/state/Door.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "game/flow/MobileSupport.h"
#include "game/player/Player.h"
#include "game/rooms/SceneController.h"
#include "game/state/SaveManager.h"

namespace game {

void Door::onTriggerEnter(engine::SceneObject& other) {
    if (other.tag != "Player") return;
    // A body shoved in behind the death menu, or behind the cover of its respawn, stays in its room.
    // A second door touched in the same step as the first is not taken too.
    auto* player = other.get<Player>();
    if (player && (player->isDead || player->isRespawning || player->passingDoor)) return;
    auto& controller = world().requireFirst<SceneController>();
    controller.doorID = doorID;
    controller.roomID = goToScene;

    if (auto* display = world().service<engine::Display>(); display && display->isPhone()) rebuildFixedJoystick(world());

    if (player) player->enterDoor();

    auto& memory = world().requireFirst<SaveManager>();
    const std::string leaving = world().scenes().activeName();
    if (memory.isThisRoomVisited(leaving)) memory.updateCurrentRoom();
    else memory.addCurrentRoom();

    if (memory.isThisRoomVisited(goToScene)) memory.loadRoomCoroutine(goToScene);
    else controller.LoadNextRoom();
}

void Door::checkContent(engine::ContentCheck& check) const {
    // The template leaves it empty for each placed door to fill in.
    if (!goToScene.empty() && !check.sceneExists(goToScene)) check.problem("goToScene", "no room '" + goToScene + "'");
}

void Door::describe(engine::Fields<Door>& f) {
    f.field("doorID", &Door::doorID).field("goToScene", &Door::goToScene);
}

}  // namespace game
