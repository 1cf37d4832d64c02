// The menu cursor: a fifth of the remaining distance per frame, stopping within 0.00001.
#include <gtest/gtest.h>

#include "engine/Headless.h"
#include "game/flow/Selector.h"

using namespace engine;
using game::Selector;

namespace {

// Members are built in the order they are declared: the world first, then the object in it, then
// the selector on that object. Moving `h` below the others would leave them reaching into a world
// that does not exist yet.
struct Cursor : ::testing::Test {
    Headless h;
    SceneObject& object = h.world.create("Cursor");
    Selector& selector = object.add<Selector>();

    // Gives up after 1000 frames, so a slide that never ends makes the caller's limit of 100 fail
    // instead of hanging the run.
    int framesUntilStopped() {
        int frames = 0;
        while (selector.isMoving && frames < 1000) {
            h.step();
            ++frames;
        }
        return frames;
    }
};

}  // namespace

TEST_F(Cursor, SlidesAFifthOfTheWayPerFrameAndStopsShortWithoutSnapping) {
    selector.targetPosition = {1, 0.5f, 0};
    selector.Move();
    EXPECT_TRUE(selector.isMoving);
    EXPECT_NEAR(object.position().x, 0.2f, 1e-7) << "the first step runs inside Move";
    h.step();
    // A fifth of the remaining 0.8 is added to 0.2, which gives 0.36.
    EXPECT_NEAR(object.position().x, 0.36f, 1e-6);
    int frames = framesUntilStopped();
    EXPECT_LT(frames, 100);
    float left = (selector.targetPosition - object.position()).magnitude();
    EXPECT_LT(left, 1e-5f);
    EXPECT_GT(left, 0) << "no snap onto the target";
    EXPECT_EQ(h.world.runningSequences(), 0);
}

TEST_F(Cursor, AlreadyOnTheTargetEndsAtOnce) {
    object.setPosition({3, 4, 0});
    selector.targetPosition = {3, 4, 0};
    selector.Move();
    EXPECT_FALSE(selector.isMoving);
    EXPECT_EQ(object.position(), (Vec3{3, 4, 0}));
    EXPECT_EQ(h.world.runningSequences(), 0);
}

TEST_F(Cursor, ANewTargetDuringAMoveTurnsTheRunningSlide) {
    selector.targetPosition = {10, 0, 0};
    selector.Move();
    h.step(2);
    float x = object.position().x;
    // The new target shares the x reached so far, so from here on only y has any distance left.
    // That is why x must stay equal after the next frame while y drops below 0.
    selector.targetPosition = {x, -10, 0};
    selector.Move();
    EXPECT_EQ(h.world.runningSequences(), 1) << "no second slide";
    EXPECT_FLOAT_EQ(object.position().x, x) << "the turn waits for the next frame";
    h.step();
    EXPECT_FLOAT_EQ(object.position().x, x);
    EXPECT_LT(object.position().y, 0);
}

TEST_F(Cursor, AStepThatCannotGetCloserEndsTheMove) {
    // Around 300 one float step is 0.00003: a fifth of it rounds away, so the slide would never end.
    object.setPosition({300, 0, 0});
    selector.targetPosition = {300.00003f, 0, 0};
    // The squared gap is about 9e-10, still above the squared stopping distance of 1e-10. The move
    // therefore has to end for lack of progress and not because it has arrived.
    ASSERT_GE((selector.targetPosition - object.position()).sqrMagnitude(), 1e-10f);
    selector.Move();
    EXPECT_FALSE(selector.isMoving);
    EXPECT_EQ(h.world.runningSequences(), 0);
    // A factor of 0 makes no progress either.
    selector.lerpTime = 0;
    selector.targetPosition = {0, 0, 0};
    selector.Move();
    EXPECT_FALSE(selector.isMoving);
}

TEST_F(Cursor, ClosingItsMenuMidSlideLeavesIsMovingSet) {
    selector.targetPosition = {10, 0, 0};
    selector.Move();
    // Deactivating the object drops the running sequence from the world, but nothing on that path
    // resets the flag.
    object.setActive(false);
    h.step(5);
    EXPECT_TRUE(selector.isMoving);
    EXPECT_EQ(h.world.runningSequences(), 0);
    // Move does nothing until someone clears the flag (opening the menu does).
    object.setActive(true);
    selector.Move();
    EXPECT_EQ(h.world.runningSequences(), 0);
    selector.isMoving = false;
    selector.Move();
    EXPECT_EQ(h.world.runningSequences(), 1);
}
