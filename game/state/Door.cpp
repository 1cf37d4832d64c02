#include "game/state/Door.h"

#include "engine/core/World.h"
#include "engine/input/FixedJoystick.h"
#include "engine/platform/Display.h"
#include "game/flow/MobileSupport.h"
#include "game/player/Player.h"
#include "game/rooms/SceneController.h"
#include "game/state/SaveManager.h"

namespace game {

void Door::onTriggerEnter(engine::SceneObject& other) {
    if (other.tag != "Player") return;
    auto& controller = world().requireFirst<SceneController>();
    controller.doorID = doorID;
    controller.roomID = goToScene;

    if (auto* display = world().service<engine::Display>(); display && display->isPhone()) rebuildJoystick();

    auto& memory = world().requireFirst<SaveManager>();
    const std::string leaving = world().scenes().activeName();
    if (memory.isThisRoomVisited(leaving)) memory.updateCurrentRoom();
    else memory.addCurrentRoom();

    if (memory.isThisRoomVisited(goToScene)) memory.loadRoomCoroutine(goToScene);
    else controller.LoadNextRoom();
}

// The on-screen joystick is remade at every door so no touch held in the old room carries over.
void Door::rebuildJoystick() {
    auto& player = world().requireFirst<Player>();
    if (player.fixedJoystick) world().destroy(player.fixedJoystick->object());
    auto& support = world().requireFirst<MobileSupport>();
    auto& joystick = world().templates().instantiate("Prefabs/Fixed Joystick", support.object());
    joystick.name = "Fixed Joystick";
    player.fixedJoystick = joystick.get<engine::FixedJoystick>();
}

void Door::describe(engine::Fields<Door>& f) {
    f.field("doorID", &Door::doorID).field("goToScene", &Door::goToScene);
}

}  // namespace game
