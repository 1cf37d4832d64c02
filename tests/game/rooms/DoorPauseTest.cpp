// Paused means still, whenever the pause comes: at every frame of a door transition, with the way
// on held down all the while, the player does not walk, whichever way the room comes back.
#include <optional>

#include "engine/physics/RigidBody.h"
#include "engine/ui/UIGroup.h"
#include "game/rooms/StartInRoom.h"
#include "tests/game/ShippedGame.h"

using namespace engine;
using namespace game;

namespace {

// Room 2's first spawn point stands a few steps east of its door back to Room 1: holding Left walks
// into it.
struct AtRoom2sWestDoor {
    testing_support::ShippedGame g;
    AtRoom2sWestDoor() {
        game::startPlayIn(g.h.world, "Room 2");
        EXPECT_TRUE(g.h.stepUntil([&] { return g.state() == GameState::InGame; }, 60));
        g.h.step(5);
        g.h.input.keyDown("Left");
    }
    UIGroup& cover() { return g.h.world.require("Room Transition").require<UIGroup>(); }
    bool transitionStarted() { return cover().interactable; }
};

// The frames, counted from the first held Left, at which the door's cover went up.
int framesToTheDoor() {
    AtRoom2sWestDoor t;
    int n = 0;
    while (!t.transitionStarted() && n < 300) t.g.h.step(), ++n;
    return n;
}

}  // namespace

TEST(DoorPause, APausePressedAtAnyFrameOfADoorTransitionLeavesThePlayerStill) {
    const int door = framesToTheDoor();
    ASSERT_LT(door, 300) << "the door was never reached";
    // From just before the touch until well after the room has come and its cover gone (0.2 s up,
    // the load, 0.05 s, 0.2 s down: some 30 frames).
    for (int k = door - 1; k <= door + 32; ++k) {
        SCOPED_TRACE("Escape " + std::to_string(k - door) + " frames after the door");
        AtRoom2sWestDoor t;
        t.g.h.step(k - 1);
        t.g.press("Escape");  // Left stays held throughout
        ASSERT_EQ(t.g.state(), GameState::PauseMenu);
        const std::string room = t.g.h.world.scenes().activeName();
        const Vec3 atPause = t.g.player().position();
        std::optional<Vec3> placed;
        for (int f = 0; f < 90; ++f) {
            t.g.h.step();
            const Vec3 now = t.g.player().position();
            if (t.g.h.world.scenes().activeName() != room && !placed) placed = now;  // set down at the spawn point
            EXPECT_EQ(now, placed ? *placed : atPause) << f << " frames into the pause";
        }
        EXPECT_EQ(t.g.state(), GameState::PauseMenu);
        // Paused the frame before, the player never reaches the door; from the touch on, the
        // transition goes on under the menu.
        EXPECT_EQ(t.g.h.world.scenes().activeName(), k < door ? "Room 2" : "Room 1");
        EXPECT_FALSE(t.g.player().require<RigidBody>().simulated()) << "frozen until the menu closes";
        EXPECT_FLOAT_EQ(t.cover().alpha, 0);
    }
}
