// The user interface drawn over the game view on a software surface: placement, group alpha,
// tint and labels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

using namespace engine;

namespace {

// Colour channels run from 0 to 255 and alpha is left out. The defaulted comparison is what lets
// EXPECT_EQ match whole colours.
struct Rgba {
    int r, g, b;
    bool operator==(const Rgba&) const = default;
};
// GoogleTest finds this operator through the type's namespace and prints a failed comparison as
// (r,g,b).
std::ostream& operator<<(std::ostream& o, const Rgba& c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// 640 x 360 output: the canvas at scale 1, canvas point (x, y) on pixel (320 + x, 180 - y).
struct Drawn : ::testing::Test {
    // Members are built in the order they are declared, and that order matters here: the SDL
    // renderer needs the surface, and the engine's renderer needs both the SDL renderer and the
    // world's content root.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    World world;
    std::shared_ptr<Renderer> renderer = std::make_shared<Renderer>(sdl, world.templates().contentRoot());
    SceneObject* canvas = nullptr;

    Drawn() {
        world.setService<Renderer>(renderer);
        world.create("Main Camera").add<Camera>([](Camera& c) { c.backgroundColor = {0, 0, 0, 1}; });
        canvas = &world.create("Canvas");
        canvas->add<Canvas>();
    }
    // The SDL renderer is destroyed before the surface, because it draws into that surface's
    // pixels.
    ~Drawn() override {
        world.destroyNow(*canvas);
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    SceneObject& box(SceneObject* parent, Vec2 at, Vec2 size, Color c) {
        auto& o = world.create("Box", parent ? parent : canvas);
        o.add<UIRect>([&](UIRect& r) {
            r.anchoredPosition = at;
            r.size = size;
        });
        o.add<UIImage>([&](UIImage& i) { i.color = c; });
        return o;
    }
    // Draws a whole new frame before reading, so a test can change a component and see the effect
    // in its next call. Canvas point (100, 50) is read at pixel (420, 130).
    Rgba at(Vec2 canvasPoint) {
        renderer->draw(world);
        int x = 320 + static_cast<int>(canvasPoint.x), y = 180 - static_cast<int>(canvasPoint.y);
        // The pitch is in bytes, so dividing by 4 turns the row offset into a count of 32-bit
        // pixels. In ARGB8888 red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
        Uint32 px = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
        return {static_cast<int>((px >> 16) & 0xff), static_cast<int>((px >> 8) & 0xff), static_cast<int>(px & 0xff)};
    }
};

}  // namespace

// The red box spans x 80 to 120 and y 40 to 60, so (119, 59) is just inside its corner and (122,
// 50) just outside. The blue one starts at x 90 and shares the point (115, 50) with it.
TEST_F(Drawn, ImagesLandOnTheirRectanglesLaterOnesOnTop) {
    box(nullptr, {100, 50}, {40, 20}, {1, 0, 0, 1});
    EXPECT_EQ(at({100, 50}), (Rgba{255, 0, 0}));
    EXPECT_EQ(at({119, 59}), (Rgba{255, 0, 0}));
    EXPECT_EQ(at({122, 50}), (Rgba{0, 0, 0}));
    box(nullptr, {110, 50}, {40, 20}, {0, 0, 1, 1});
    EXPECT_EQ(at({115, 50}), (Rgba{0, 0, 255}));
}

TEST_F(Drawn, GroupAlphaFadesEverythingBelowIt) {
    auto& cover = box(nullptr, {0, 0}, {100, 100}, {1, 1, 1, 1});
    auto& group = cover.add<UIGroup>();
    box(&cover, {0, 0}, {10, 10}, {0, 1, 0, 1});
    group.alpha = 0.5f;
    Rgba half = at({30, 30});
    EXPECT_NEAR(half.r, 128, 2);
    // The child is faded too, over its faded parent: half green over half white.
    EXPECT_NEAR(at({0, 0}).g, 191, 2);
    // Half of the parent's 128 shows through the child, which gives red 64. Green adds its own
    // half of 255 to that, about 191.
    EXPECT_NEAR(at({0, 0}).r, 64, 2);
    group.alpha = 0;
    EXPECT_EQ(at({0, 0}), (Rgba{0, 0, 0}));
    canvas->get<Canvas>()->setEnabled(false);
    // Alpha goes back to 1 so that the black pixel can come from the disabled canvas alone, not
    // from the group.
    group.alpha = 1;
    EXPECT_EQ(at({30, 30}), (Rgba{0, 0, 0})) << "a disabled canvas draws nothing";
}

TEST_F(Drawn, LabelsDrawInTheShippedFont) {
    auto& o = world.create("Label", canvas);
    o.add<UIRect>([](UIRect& r) { r.size = {200, 40}; });
    auto& text = o.add<UIText>([](UIText& t) {
        t.text = "MMMMMMMM";
        t.fontSize = 30;
        t.color = {1, 1, 0, 1};
    });
    renderer->draw(world);
    int lit = 0;
    // Samples one row of pixels across the label's full width of 200. Yellow text on a black
    // background makes the red channel a measure of how well a letter covers the pixel.
    for (int x = -100; x < 100; ++x)
        if (at({static_cast<float>(x), 0}).r > 128) ++lit;
    EXPECT_GT(lit, 20) << "the letters' strokes cross the middle line";
    text.text = "";
    EXPECT_EQ(at({0, 0}), (Rgba{0, 0, 0}));
}

TEST_F(Drawn, WorldTextStandsOnADarkPlateThatFadesWithIt) {
    world.require("Main Camera").require<Camera>().backgroundColor = {1, 1, 1, 1};
    auto& words = world.create("Words").add<WorldText>([](WorldText& t) {
        t.text = "MMMM MMMM";
        t.color = {1, 1, 0, 1};
    });
    renderer->draw(world);
    int white = 0;
    // The comparison adds 0 or 1 per column, so a single pure white pixel among these 25 fails the
    // test. The yellow letters have no blue and cannot be counted as white.
    for (int x = -12; x <= 12; ++x) white += at({static_cast<float>(x), 0}) == Rgba{255, 255, 255};
    EXPECT_EQ(white, 0) << "between the strokes lies the plate, not the bright floor";
    EXPECT_EQ(at({150, 0}), (Rgba{255, 255, 255})) << "the plate is the size of the words";
    words.color.a = 0;
    EXPECT_EQ(at({0, 0}), (Rgba{255, 255, 255})) << "hidden text leaves no plate behind";
}
