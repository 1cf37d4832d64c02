#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "game/CollisionLayers.h"
#include "game/enemies/Enemy.h"
#include "game/hazards/EnemyLock.h"
#include "game/player/Player.h"
#include "tests/game/ShippedGame.h"

using namespace engine;
using namespace game;
using testing_support::ShippedGame;

namespace {

// Room 5 with its enemies and locks gone: the gap of the lock on the way on is the one-tile opening
// at x 31 to 32, y -7 to -6, in a wall that runs north and south.
struct OpenGap : ShippedGame {
    OpenGap() {
        setUpCollisionLayers(h.world);
        startPlaying();
        walkInto("Room 5", 45);
        for (auto* e : h.world.findAll<Enemy>()) h.world.destroyNow(e->object());
        for (auto* l : h.world.findAll<EnemyLock>()) h.world.destroyNow(l->object());
        player().require<Player>().untouchable = true;
        h.step();
    }
    // Walks right from three tiles short of the wall, `off` above the gap's middle; true when
    // the player is through within two seconds.
    bool walkThrough(float off) {
        player().setPosition({28, -6.5f + off, 0});
        player().require<RigidBody>().setVelocity({0, 0});
        h.step();
        h.input.keyDown("Right");
        const bool through = h.stepUntil([&] { return player().position().x > 33.5f; }, 120);
        h.input.keyUp("Right");
        h.step();
        return through;
    }
};

}  // namespace

// The sprite a little high or low of a one-tile opening still goes through: the player slides off
// the corner into the gap. Half a tile off or more, it walks into the wall and stays there.
TEST(CornerSlide, ANearMissAtALocksGapSlidesIntoIt) {
    OpenGap room;
    for (float off : {0.0f, -0.3f, -0.45f, 0.3f, 0.5f, 0.6f}) {
        SCOPED_TRACE(off);
        EXPECT_TRUE(room.walkThrough(off));
        EXPECT_NEAR(room.player().position().y, -6.5f, 0.4f) << "through the middle of the gap";
    }
    for (float off : {-0.9f, 1.1f}) {
        SCOPED_TRACE(off);
        EXPECT_FALSE(room.walkThrough(off));
        EXPECT_LT(room.player().position().x, 31) << "stopped at the wall";
    }
}

// Walking along an open floor or into a plain wall face moves the player only where it is pressed.
TEST(CornerSlide, NoDriftAlongOpenFloorOrIntoAWall) {
    OpenGap room;
    auto walkRightFrom = [&](Vec2 at) {
        room.player().setPosition({at.x, at.y, 0});
        room.h.step();
        room.h.input.keyDown("Right");
        room.h.step(60);
        room.h.input.keyUp("Right");
        return room.player().position().xy();
    };
    Vec2 open = walkRightFrom({20, -10.5f});
    EXPECT_NEAR(open.y, -10.5f, 1e-3f);
    EXPECT_NEAR(open.x, 24, 0.1f);

    Vec2 wall = walkRightFrom({29, -10.5f});  // the wall at x 31 runs from y -7 down to the floor's end
    EXPECT_NEAR(wall.y, -10.5f, 1e-3f);
    EXPECT_NEAR(wall.x, 30.7f, 0.05f);
}
