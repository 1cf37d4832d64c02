#include "game/rooms/Covers.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UIGroup.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIFader.h"
#include "game/player/Player.h"

namespace game {

UIFader& raiseCover(engine::World& world, std::string_view name) {
    auto& cover = world.require(name).require<UIFader>();
    cover.lerpTime = 0.2f;
    cover.FadeIn();
    return cover;
}

bool coverWhole(engine::World& world, std::string_view name) {
    auto& cover = world.require(name).require<UIFader>();
    return cover.uiElement && cover.uiElement->alpha >= 1;
}

void lowerCover(engine::World& world, std::string_view name) {
    world.require(name).require<UIFader>().FadeOut();
    auto& player = world.requireFirst<Player>();
    player.leaveDoor();  // set down in the next room, or kept in this one: either way free to walk
    auto* gm = world.findFirst<GameManager>();
    if (gm && gm->gameState != GameState::InGame) return;  // the menu that froze it frees it
    player.object().require<engine::RigidBody>().setSimulated(true);
}

}  // namespace game
