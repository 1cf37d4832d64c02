#pragma once
// The least of the game a room needs to play headless: a game manager in play and the player.
#include "engine/Headless.h"
#include "engine/physics/RigidBody.h"
#include "game/CollisionLayers.h"
#include "game/GameComponents.h"
#include "game/flow/GameManager.h"
#include "game/player/Player.h"

namespace bench {

struct Arena {
    engine::Headless h;
    engine::SceneObject* player = nullptr;

    Arena() {
        game::registerGameComponents();
        game::setUpCollisionLayers(h.world);
        h.world.create("Game Manager").add<game::GameManager>([](game::GameManager& g) {
            g.gameState = game::GameState::InGame;
        });
        player = &h.world.templates().instantiate("Prefabs/Player", engine::Vec3{0, 0, 0});
        player->require<game::Player>().untouchable = true;
        player->require<engine::RigidBody>().bodyType = engine::BodyType::Static;  // nothing pushes it away
    }
};

}  // namespace bench
