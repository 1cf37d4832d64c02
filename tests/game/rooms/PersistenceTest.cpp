/*
 * Loads small made-up rooms in a headless engine to check which objects outlive a change of room,
 * then checks how the camera trails the player. The fixture's two rooms hold the same cast, so
 * going from one to the other brings in duplicates that must remove themselves. A room asked for
 * with loadNow can be searched at once, while load needs a step before its objects are counted.
 * The camera tests compare smoothDamp with its formula worked out separately, then run it through
 * real frames.
 */
#include <gtest/gtest.h>

#include "engine/Headless.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/GameComponents.h"
#include "game/player/Player.h"
#include "game/rooms/CameraController.h"
#include "game/rooms/CanvasController.h"
#include "game/rooms/PersistentObject.h"
#include "game/rooms/SceneController.h"

using namespace engine;
using namespace game;

namespace {

struct Rooms : ::testing::Test {
    Headless h;
    Rooms() {
        // Both rooms hold the same persistent cast; only the first copies may live on.
        auto cast = [](World& w) {
            w.create("Player").add<Player>();
            auto& cam = w.create("Main Camera");
            cam.add<Camera>();
            cam.add<CameraController>();
            w.create("Scene Controller").add<SceneController>();
            auto& canvas = w.create("Canvas");
            canvas.add<Canvas>();
            canvas.add<CanvasController>();
            // The door has no component to keep it, so it goes with its room and the next room
            // brings its own.
            w.create("Door");
        };
        h.world.scenes().define("Room 1", cast);
        h.world.scenes().define("Room 2", cast);
    }
};

}  // namespace

TEST_F(Rooms, FirstCopiesSurviveAndLaterCopiesDestroyThemselves) {
    h.world.scenes().loadNow("Room 1");
    // These pointers are used again after the second load, which is sound only because the objects
    // they point to survive it.
    auto* player = h.world.find("Player");
    auto* camera = h.world.find("Main Camera");
    auto* controller = h.world.find("Scene Controller");
    auto* canvas = h.world.find("Canvas");
    ASSERT_TRUE(player && camera && controller && canvas);
    for (auto* o : {player, camera, controller, canvas}) EXPECT_TRUE(o->survivesSceneLoads) << o->name;

    h.world.scenes().load("Room 2");
    h.step();  // the copies arrive and are gone by the end of this frame
    EXPECT_EQ(h.world.count<Player>(), 1);
    EXPECT_EQ(h.world.count<CameraController>(), 1);
    // A count of one would also hold if the newcomer had replaced the original, so the addresses
    // are compared as well.
    EXPECT_EQ(h.world.findFirst<Player>(), player->get<Player>());
    EXPECT_EQ(h.world.findFirst<CameraController>(), camera->get<CameraController>());
    EXPECT_EQ(h.world.findFirst<SceneController>(), controller->get<SceneController>());
    EXPECT_EQ(h.world.findFirst<CanvasController>(), canvas->get<CanvasController>());
    EXPECT_EQ(h.world.count<Canvas>(), 1);
    // Four kept objects and one door make 5. Had the four copies stayed it would be 9; had Room
    // 1's door outlived its room, 6.
    EXPECT_EQ(h.world.findAllWithTag("Untagged").size(), 5u);  // the four kept ones and the new door
}

TEST_F(Rooms, SurplusCopiesAreGoneBeforeTheNextFrameCanRunThem) {
    h.world.scenes().loadNow("Room 1");
    h.step();
    h.world.scenes().load("Room 2");
    h.step();  // the load frame: its copies must not start, move or draw in the next one
    EXPECT_EQ(h.world.count<Player>(), 1);
    EXPECT_EQ(h.world.count<SceneController>(), 1);
    EXPECT_EQ(h.world.count<Canvas>(), 1);
    EXPECT_EQ(h.world.count<Camera>(), 1);
}

// The camera destroyed here has the room's sole CameraController, so it gives way to a plain
// Camera, not to a rival controller.
TEST_F(Rooms, ControlledCameraBesideASecondCameraDestroysItself) {
    h.world.scenes().define("Split", [](World& w) {
        w.create("View Camera").add<Camera>();
        auto& main = w.create("Main Camera");
        main.add<Camera>();
        main.add<CameraController>();
    });
    h.world.scenes().loadNow("Split");
    h.step();
    EXPECT_EQ(h.world.find("Main Camera"), nullptr);
    ASSERT_NE(h.world.find("View Camera"), nullptr);
    EXPECT_FALSE(h.world.find("View Camera")->survivesSceneLoads);
}

// The two have different names and arrive in the same load. Neither counts as the first, so each
// gives way to the other and none is left.
TEST(Persistence, TwoMarkedObjectsCreatedTogetherBothGo) {
    Headless h;
    h.world.scenes().define("Room 1", [](World& w) {
        for (const char* name : {"Lantern", "Banner"})
            w.create(name).add<PersistentObject>([](PersistentObject& p) { p.isPersistent = true; });
        w.create("Unmarked").add<PersistentObject>();
    });
    h.world.scenes().loadNow("Room 1");
    h.step();
    EXPECT_EQ(h.world.find("Lantern"), nullptr);
    EXPECT_EQ(h.world.find("Banner"), nullptr);
    ASSERT_NE(h.world.find("Unmarked"), nullptr);  // not persistent: takes no part
    EXPECT_FALSE(h.world.find("Unmarked")->survivesSceneLoads);
}

TEST(Camera, SmoothDampMatchesTheClosedForm) {
    struct Case { Vec3 current, goal, velocity; float smoothTime; };
    const Case cases[] = {
        {{0, 0, -10}, {3, 1, -10}, {0, 0, 0}, 0.1f},
        {{5, -2, -10}, {4, -2, -10}, {2, 0, 0}, 0.3f},
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 0.0f},  // 0 counts as 0.0001 s
        {{0, 0, 0}, {-2, 2, 0}, {-1, 1, 0}, -1.0f},
    };
    const float dt = 0.02f;
    for (auto& c : cases) {
        // The max lifts both 0 and -1 to 0.0001, which keeps w finite at 20000. In the first case
        // T = 0.1 gives w = 20, x = 0.4 and e of about 0.670, so x moves from 0 to 3 - 4.2 *
        // 0.670, about 0.185, with a velocity of about 16.1.
        float T = std::max(c.smoothTime, 0.0001f), w = 2 / T, x = w * dt;
        float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
        Vec3 d = c.current - c.goal, t = (c.velocity + d * w) * dt;
        Vec3 expectVel = (c.velocity - t * w) * e, expectPos = c.goal + (d + t) * e;
        // A positive dot product means the step went past the goal as seen from the start; the
        // result is then the goal itself, at rest.
        if (Vec3::dot(c.goal - c.current, expectPos - c.goal) > 0) { expectPos = c.goal; expectVel = {}; }

        // smoothDamp writes the new velocity back through this argument, so it needs a copy that
        // can change.
        Vec3 vel = c.velocity;
        Vec3 got = CameraController::smoothDamp(c.current, c.goal, vel, c.smoothTime, dt);
        EXPECT_NEAR(got.x, expectPos.x, 1e-5f);
        EXPECT_NEAR(got.y, expectPos.y, 1e-5f);
        EXPECT_NEAR(vel.x, expectVel.x, 1e-4f);
        EXPECT_NEAR(vel.y, expectVel.y, 1e-4f);
    }
}

TEST_F(Rooms, CameraFollowsPlayerEachPhysicsStepAndResetKeepsZAndVelocity) {
    h.world.scenes().loadNow("Room 1");
    auto& cam = *h.world.find("Main Camera");
    cam.localPosition = {0, 0, -10};
    auto& cc = cam.require<CameraController>();
    auto& player = *h.world.find("Player");
    // The controller has found its target by the end of this frame; the player is moved only
    // afterwards, so the camera has a distance to cover.
    h.step();
    ASSERT_EQ(cc.target, &player);

    player.localPosition = {4, 3, 0};
    h.step(3);  // 0.05 s: two physics steps
    Vec3 pos = cam.position();
    EXPECT_GT(pos.x, 0);
    EXPECT_LT(pos.x, 4);
    EXPECT_FLOAT_EQ(pos.z, -10);
    // Taken before the reset, to show that snapping the camera leaves its velocity alone.
    Vec3 vel = cc.velocity;
    EXPECT_GT(vel.x, 0);

    cc.resetCamera();
    EXPECT_EQ(cam.position(), (Vec3{4, 3, -10}));
    EXPECT_EQ(cc.velocity, vel);
    // The camera already stands on its goal, so the kept velocity alone carries it past x = 4; a
    // velocity cleared by the reset would leave it there. The overshoot rule does not step in, as
    // the distance to the goal is zero.
    Vec3 expected = CameraController::smoothDamp(cam.position(), {4, 3, -10}, vel, cc.smoothTime, 0.02f);
    h.step(1);  // one physics step falls in this frame; it starts from the kept velocity
    EXPECT_NEAR(cam.position().x, expected.x, 1e-5f);
}

TEST(Camera, WithoutAPlayerTheCameraStaysPut) {
    Headless h;
    auto& cam = h.world.create("Main Camera");
    cam.localPosition = {1, 2, -10};
    cam.add<Camera>();
    auto& cc = cam.add<CameraController>();
    h.step(10);
    // With no target, ten frames of following and a direct reset must both leave the camera where
    // it was put.
    cc.resetCamera();
    EXPECT_EQ(cam.position(), (Vec3{1, 2, -10}));
}
