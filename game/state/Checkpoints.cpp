#include "game/state/Checkpoints.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "game/rooms/Covers.h"
#include "game/rooms/SceneController.h"
#include "game/state/GameData.h"
#include "game/state/RoomMemory.h"
#include "game/state/SaveManager.h"

namespace game {

namespace {

// Both reloads finish the same way: full health, back where the checkpoint was, the room's
// remembered objects as the checkpoint recorded them.
void rebuildFromCheckpoint(engine::World& world, const Checkpoint& cp, engine::SceneObject& player) {
    auto& p = player.require<Player>();
    p.hp = p.hpMax;
    p.startGrace();
    player.setPosition({cp.psa.pos.x, cp.psa.pos.y, 0});
    world.requireFirst<SceneController>().updateScene = true;
    rebuildRoom(world, cp, Memory::Checkpoint);
}

// The death menu fades for longer than the cover takes to close: it must not show over the room
// the player comes back to.
void hideClosedMenus(engine::World& world) {
    if (auto* gm = world.findFirst<GameManager>()) world.guarded(gm, "respawn", [gm] { gm->hideClosedMenus(); });
}

}  // namespace

void createCheckPoint(const std::shared_ptr<Checkpoint>& checkpoint, engine::SceneObject& player, bool save) {
    engine::World& world = player.world();
    player.require<Player>().checkPoint = checkpoint;
    checkpoint->psa.scene = world.scenes().activeName();
    if (auto* body = player.get<engine::RigidBody>()) checkpoint->psa.pos = body->position();
    else checkpoint->psa.pos = player.position().xy();
    captureRoom(world, *checkpoint, Memory::Checkpoint);
    if (save) GameData::saveGame(world, player);
}

engine::Sequence LoadRoom(std::shared_ptr<Checkpoint> checkpoint, engine::SceneObject& player,
                          engine::SceneObject& /*sc*/) {
    engine::World& world = player.world();
    // Alive again from the first step (`Player::revive`); until the room is rebuilt, what still
    // touches the body in the room being left cannot hurt it, so the respawn is never a death.
    auto& p = player.require<Player>();
    p.hp = p.hpMax;
    p.isRespawning = true;
    raiseCover(world, "Blackout");
    co_await engine::waitSeconds(0.05);
    for (double limit = world.time.time + CoverWaitLimit; !coverWhole(world, "Blackout") && world.time.time < limit;)
        co_await engine::nextFrame();
    hideClosedMenus(world);

    auto load = world.scenes().loadAsync(*checkpoint->psa.scene);
    co_await engine::until(load);
    p.isRespawning = false;
    if (!load->failed) {
        // A rebuild that fails part way says so; the cover still comes off.
        world.guarded(&player.require<Player>(), "respawn", [&] { rebuildFromCheckpoint(world, *checkpoint, player); });
        co_await engine::waitSeconds(0.05);
    }

    lowerCover(world, "Blackout");
    player.require<Player>().startGrace();  // counted from when the room shows again
}

engine::Sequence LoadRoom(std::shared_ptr<Checkpoint> checkpoint, engine::SceneObject& player,
                          engine::SceneObject& /*sc*/, bool /*animation*/) {
    engine::World& world = player.world();
    auto load = world.scenes().loadAsync(*checkpoint->psa.scene);
    co_await engine::until(load);
    if (!load->failed)
        world.guarded(&player.require<Player>(), "loading the saved game",
                      [&] { rebuildFromCheckpoint(world, *checkpoint, player); });
    world.requireFirst<GameManager>().gameState = GameState::InGame;
}

engine::Sequence restartFromFirstRoom(engine::SceneObject& player) {
    engine::World& world = player.world();
    auto& p = player.require<Player>();
    p.isRespawning = true;  // as in the respawn at a checkpoint
    raiseCover(world, "Blackout");
    co_await engine::waitSeconds(0.05);
    for (double limit = world.time.time + CoverWaitLimit; !coverWhole(world, "Blackout") && world.time.time < limit;)
        co_await engine::nextFrame();
    hideClosedMenus(world);

    if (auto* memory = world.findFirst<SaveManager>()) memory->rooms.clear();
    world.requireFirst<SceneController>().aimAtStart();
    auto load = world.scenes().loadAsync("Room 1");
    co_await engine::until(load);
    p.isRespawning = false;
    p.hp = p.hpMax;
    p.startGrace();
    co_await engine::waitSeconds(0.05);

    lowerCover(world, "Blackout");
    p.startGrace();  // counted from when the room shows again
}

}  // namespace game
