#include "game/rooms/Covers.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/flow/UIFader.h"
#include "game/player/Player.h"

namespace game {

UIFader& raiseCover(engine::World& world, std::string_view name) {
    auto& cover = world.require(name).require<UIFader>();
    cover.lerpTime = 0.2f;
    cover.FadeIn();
    return cover;
}

void lowerCover(engine::World& world, std::string_view name) {
    world.require(name).require<UIFader>().FadeOut();
    world.requireFirst<Player>().object().require<engine::RigidBody>().setSimulated(true);
}

}  // namespace game
