// Drawn positions between physics steps: bodies and cameras move 50 times a second, frames come at
// any rate, and what is drawn must still move evenly while the rules keep the stepped positions.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Headless.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MotionInterpolation.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

SceneObject& movingBody(Headless& h, Vec2 velocity) {
    auto& o = h.world.create("Mover");
    o.add<RigidBody>();
    o.require<RigidBody>().setVelocity(velocity);
    return o;
}

Vec3 drawn(Headless& h, const SceneObject& o) { return MotionInterpolation::drawnPosition(h.world, o); }

// Moves its camera along x at a steady speed in physics steps, as the game's camera follows.
class CameraDolly : public Component {
public:
    float speed = 2;
    void onPhysicsStep() override {
        Vec3 p = object().position();
        object().setPosition({p.x + speed * world().time.fixedDeltaTime, p.y, p.z});
    }
};

}  // namespace

TEST(MotionInterpolation, DrawnPositionAdvancesEvenlyAtAnyFrameRate) {
    for (double fps : {60.0, 144.0, 75.0, 30.0}) {
        SCOPED_TRACE(fps);
        Headless h;
        h.frameTime = 1.0 / fps;
        auto& o = movingBody(h, {3, 0});
        h.step(10);
        float lastDrawn = drawn(h, o).x, lastReal = o.position().x;
        int framesWithoutStep = 0;
        for (int i = 0; i < 60; ++i) {
            h.step();
            EXPECT_NEAR(drawn(h, o).x - lastDrawn, 3 / fps, 1e-4) << "frame " << i;
            // Behind the picture the body still moves in whole steps (and stands still in between).
            if (o.position().x == lastReal) ++framesWithoutStep;
            lastDrawn = drawn(h, o).x;
            lastReal = o.position().x;
        }
        if (fps > 50) {
            EXPECT_GT(framesWithoutStep, 0);
        }
        // One step behind the simulation at most, never ahead of it.
        EXPECT_LE(drawn(h, o).x, o.position().x);
        EXPECT_GE(drawn(h, o).x, o.position().x - 3 * h.world.time.fixedDeltaTime - 1e-4f);
    }
}

TEST(MotionInterpolation, ChildrenAreDrawnWithTheirBody) {
    Headless h;
    auto& body = movingBody(h, {0, -2});
    auto& sprite = h.world.create("Sprite", &body);
    sprite.localPosition = {0, 1, 0};
    h.step(7);
    ASSERT_NE(drawn(h, body).y, body.position().y) << "a frame between two steps";
    EXPECT_FLOAT_EQ(drawn(h, sprite).y, drawn(h, body).y + 1);
    EXPECT_FLOAT_EQ(drawn(h, sprite).x, drawn(h, body).x);
}

TEST(MotionInterpolation, PlacedByHandIsDrawnWhereItIs) {
    // A spawn or a respawn puts the body somewhere new between steps: no streak across the room.
    Headless h;
    auto& o = movingBody(h, {3, 0});
    h.step(7);
    o.setPosition({20, 5, 0});
    EXPECT_EQ(drawn(h, o), o.position());
    h.step();
    EXPECT_GE(drawn(h, o).x, 20);
    EXPECT_LT(drawn(h, o).x, 20.1f);
}

TEST(MotionInterpolation, CamerasMovedInPhysicsStepsAreDrawnEvenly) {
    Headless h;
    auto& cam = h.world.create("Main Camera");
    cam.add<Camera>();
    cam.add<CameraDolly>();
    h.step(3);
    float last = drawn(h, cam).x;
    for (int i = 0; i < 30; ++i) {
        h.step();
        EXPECT_NEAR(drawn(h, cam).x - last, 2.0f / 60, 1e-4) << "frame " << i;
        last = drawn(h, cam).x;
    }
}

TEST(MotionInterpolation, WithoutTheServiceTheRealPositionIsDrawn) {
    World w;
    auto& o = w.create("Thing");
    o.setPosition({1, 2, 0});
    EXPECT_EQ(MotionInterpolation::drawnPosition(w, o), (Vec3{1, 2, 0}));
}

// A headless world drawn at 320 x 180, the camera at the origin and scale 1.
struct DrawnWorld {
    Headless h;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::shared_ptr<Renderer> renderer = std::make_shared<Renderer>(sdl, DEEPCAVE_FIXTURE_DIR "/render");

    DrawnWorld() {
        h.world.templates().setContentRoot(DEEPCAVE_FIXTURE_DIR "/render");
        h.world.setService<Renderer>(renderer);
        h.world.addSystem(renderer.get());
        h.world.create("Main Camera").add<Camera>([](Camera& c) { c.backgroundColor = {0, 0, 0, 1}; });
    }
    ~DrawnWorld() {
        h.world.removeSystem(renderer.get());
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    DrawnWorld(const DrawnWorld&) = delete;
    DrawnWorld& operator=(const DrawnWorld&) = delete;

    // The first column of row y showing the left half of grid.png's cell 5, or -1.
    int leftEdge(int y = 90) const {
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        for (int x = 0; x < 320; ++x)
            if ((px[y * surface->pitch / 4 + x] & 0xffffffu) == ((150u << 16) | 200u)) return x;
        return -1;
    }
};

void showCell5(SpriteRenderer& s) { s.sprite = {"grid.png", 5}; }

TEST(MotionInterpolation, TheRendererDrawsOneArtPixelEachFrameAtSixtyArtPixelsASecond) {
    // 60 art pixels a second is 1.2 pixels a physics step: drawn at the stepped positions the
    // sprite would stand still one frame in six.
    DrawnWorld d;
    auto& o = movingBody(d.h, {60.0f / pixelsPerUnit, 0});
    o.setPosition({-4, 0, 0});
    o.add<SpriteRenderer>(showCell5);
    d.h.step(5);
    int last = d.leftEdge();
    ASSERT_GE(last, 0);
    for (int i = 0; i < 24; ++i) {
        d.h.step();
        EXPECT_EQ(d.leftEdge() - last, 1) << "frame " << i;
        last = d.leftEdge();
    }
}

// The renderer keeps what moves each sprite from frame to frame: a sprite handed to another body
// between frames is drawn with that body's motion from the next frame on, as one that was always
// its child (a row of art below it).
TEST(MotionInterpolation, ASpriteHandedToAnotherBodyIsDrawnWithIt) {
    DrawnWorld d;
    auto& right = movingBody(d.h, {60.0f / pixelsPerUnit, 0});
    auto& left = movingBody(d.h, {-60.0f / pixelsPerUnit, 0});
    right.setPosition({-4, 0, 0});
    left.setPosition({4, 0, 0});
    auto& handed = d.h.world.create("Handed", &right);
    handed.add<SpriteRenderer>(showCell5);
    auto& witness = d.h.world.create("Witness", &left);
    witness.localPosition = {0, -1, 0};
    witness.add<SpriteRenderer>(showCell5);
    d.h.step(5);
    handed.setParent(&left, false);
    handed.localPosition = {};
    bool between = false;  // a frame where the drawn and stepped places differ, or the test shows nothing
    for (int i = 0; i < 12; ++i) {
        d.h.step();
        ASSERT_GE(d.leftEdge(106), 0);
        EXPECT_EQ(d.leftEdge(90), d.leftEdge(106)) << "frame " << i;
        between = between || MotionInterpolation::drawnPosition(d.h.world, left).x != left.position().x;
    }
    EXPECT_TRUE(between);
}
