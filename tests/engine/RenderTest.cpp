// The renderer on a software surface: what ends up on which pixel, in which order, at which scale,
// and what the quality levels change.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/formats/TiledMap.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const fs::path fixtures = DEEPCAVE_FIXTURE_DIR "/render";

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// A world drawn by a Renderer into a software surface of the given size. The camera's default
// view is 320 x 180 art pixels, so a 320 x 180 surface shows it at scale 1 with world (0, 0) on
// pixel (160, 90).
class Scene {
public:
    explicit Scene(int w = 320, int h = 180) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<Renderer>(sdl, fixtures);
        world.templates().setContentRoot(fixtures);
        camera = &world.create("Main Camera").add<Camera>([](Camera& c) { c.backgroundColor = {0, 0, 0, 1}; });
    }
    ~Scene() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    SpriteRenderer& sprite(int frame, Vec2 at, const std::function<void(SpriteRenderer&)>& setup = {}) {
        auto& o = world.create("Sprite " + std::to_string(frame));
        o.setPosition(at);
        return o.add<SpriteRenderer>([&](SpriteRenderer& s) {
            s.sprite = {"grid.png", frame};
            if (setup) setup(s);
        });
    }
    void quality(int level) {
        auto d = std::make_shared<Display>();
        d->setQualityLevel(level);
        world.setService<Display>(d);
    }
    void draw() { renderer->draw(world); }
    Rgb at(int x, int y) const {
        auto px = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
        return {static_cast<int>((px >> 16) & 0xff), static_cast<int>((px >> 8) & 0xff), static_cast<int>(px & 0xff)};
    }

    World world;
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    std::unique_ptr<Renderer> renderer;
    Camera* camera;
};

// grid.png: 8 x 8 cells; cell i has its left half (30 i, 0, 200) and its right half (0, 200, 30 i).
Rgb left(int frame) { return {30 * frame, 0, 200}; }
Rgb right(int frame) { return {0, 200, 30 * frame}; }

TEST(Renderer, SpriteSitsOnItsPivotInArtPixels) {
    Scene s;
    s.quality(0);
    s.sprite(3, {1, 1});  // 16 art pixels right of and above the camera
    s.draw();
    EXPECT_EQ(s.at(160 + 16 - 4, 90 - 16 - 4), left(3)) << "top-left pixel of the cell";
    EXPECT_EQ(s.at(160 + 16 + 3, 90 - 16 + 3), right(3)) << "bottom-right pixel of the cell";
    EXPECT_EQ(s.at(160 + 16 - 5, 90 - 16), (Rgb{0, 0, 0})) << "nothing outside it";
    EXPECT_EQ(s.at(160 + 16 + 4, 90 - 16), (Rgb{0, 0, 0}));
}

TEST(Renderer, DrawOrderIsLayerThenOrderThenDepth) {
    struct Side { std::string layer; int order; float y; };
    struct Case { Side a, b; bool aInFront; const char* why; };
    const Case cases[] = {
        {{"Default", 0, 0}, {"Default", 0, -0.01f}, false, "the lower one stands in front"},
        {{"Default", 0, -0.01f}, {"Default", 0, 0}, true, "the lower one stands in front"},
        {{"Default", 1, 0}, {"Default", 0, -0.01f}, true, "order beats depth"},
        {{"Foreground", 0, 0}, {"Default", 9, -0.01f}, true, "the sorting layer beats order"},
        {{"Background", 9, -0.01f}, {"Default", 0, 0}, false, "the sorting layer beats order"},
        {{"Default", 0, 0}, {"Default", 0, 0}, false, "a full tie keeps creation order"},
    };
    for (auto& c : cases) {
        Scene s;
        for (auto [side, frame] : {std::pair{c.a, 1}, std::pair{c.b, 2}})
            s.sprite(frame, {0, side.y}, [&](SpriteRenderer& r) {
                r.sortingLayer = side.layer;
                r.order = side.order;
            });
        s.draw();
        EXPECT_EQ(s.at(157, 90), c.aInFront ? left(1) : left(2)) << c.why;
    }
}

TEST(Renderer, NegativeScaleAndFlipMirror) {
    struct Case { float scaleX; bool flipX; bool mirrored; };
    for (auto [scaleX, flipX, mirrored] : {Case{1, false, false}, {-1, false, true}, {1, true, true}, {-1, true, false}}) {
        Scene s;
        auto& r = s.sprite(4, {0, 0}, [&](SpriteRenderer& sr) { sr.flipX = flipX; });
        r.object().localScale = {scaleX, 1, 1};
        s.draw();
        EXPECT_EQ(s.at(157, 90), mirrored ? right(4) : left(4)) << "scale " << scaleX << " flip " << flipX;
    }
}

TEST(Renderer, DisabledOrTransparentSpritesDrawNothing) {
    Scene s;
    auto& off = s.sprite(1, {0, 0});
    off.setEnabled(false);
    s.sprite(2, {0, 0}, [](SpriteRenderer& r) { r.color.a = 0; });
    s.draw();
    EXPECT_EQ(s.at(157, 90), (Rgb{0, 0, 0}));
    EXPECT_EQ(s.renderer->lastFrameStats().sprites, 0);
}

TEST(Renderer, TintMultipliesTheArt) {
    Scene s;
    s.sprite(6, {0, 0}, [](SpriteRenderer& r) { r.color = {0.5f, 1, 0, 1}; });
    s.draw();
    Rgb c = s.at(157, 90);
    EXPECT_NEAR(c.r, 90, 1);
    EXPECT_EQ(c.b, 0);
}

// A sprite with an outline colour that another object's sprite stands in front of shows its
// outline over that sprite, only where the two overlap; its own parts and see-through pieces
// hide nothing.
TEST(Renderer, AnOutlinedSpriteShowsThroughWhatStandsInFrontOfIt) {
    enum Front { None, Other, SeeThrough, OwnPart };
    struct Case { Front front; float outlineAlpha; bool outlined; const char* why; };
    const Case cases[] = {
        {Other, 1, true, "a sprite of another object in front"},
        {Other, 0, false, "no outline colour"},
        {SeeThrough, 1, false, "a see-through piece shows what is behind it already"},
        {OwnPart, 1, false, "the sprite's own parts (a swing) are no scenery"},
        {None, 1, false, "nothing in front"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.why);
        Scene s;
        auto& owner = s.world.create("Player");
        s.world.create("Player Sprite", &owner).add<SpriteRenderer>([&](SpriteRenderer& r) {
            r.sprite = {"grid.png", 1};
            r.outlineColor = {1, 1, 1, c.outlineAlpha};
        });
        // In front: 4 art pixels lower, so it is drawn later and covers the lower half.
        if (c.front != None) {
            auto& o = s.world.create("Statue", c.front == OwnPart ? &owner : nullptr);
            o.setPosition({0, -0.25f});
            o.add<SpriteRenderer>([&](SpriteRenderer& r) {
                r.sprite = {"grid.png", 2};
                if (c.front == SeeThrough) r.color.a = 0.4f;
            });
        }
        s.draw();
        // The hidden cell covers pixels 156..163 x 86..93; the front one rows 90..97.
        const Rgb edge = s.at(156, 91), inside = s.at(158, 91);
        if (c.outlined) {
            EXPECT_EQ(edge, (Rgb{255, 255, 255})) << "the hidden sprite's edge, over the front one";
            EXPECT_GT(inside.r, left(2).r + 30) << "its inside, faintly";
            EXPECT_LT(inside.r, 200);
        } else if (c.front == Other || c.front == OwnPart) {
            EXPECT_EQ(edge, left(2));
            EXPECT_EQ(inside, left(2));
        }
        EXPECT_EQ(s.at(156, 87), left(1)) << "where nothing hides it, the sprite as it is";
    }
}

TEST(Renderer, ScalesByWholeNumbersAndLetterboxes) {
    struct Case { int w, h; float scale; ScreenRect view; };
    const Case cases[] = {
        {320, 180, 1, {0, 0, 320, 180}},
        {1280, 720, 4, {0, 0, 1280, 720}},
        {1366, 768, 4, {43, 24, 1280, 720}},
        {1920, 1200, 6, {0, 60, 1920, 1080}},
        {720, 1280, 2, {40, 460, 640, 360}},  // a phone held upright
        {160, 90, 0.5f, {0, 0, 160, 90}},      // too small for one pixel each: shrinks
    };
    for (auto& c : cases) {
        Scene s(c.w, c.h);
        s.camera->object().setPosition({3, -2});
        s.draw();
        EXPECT_FLOAT_EQ(s.renderer->pixelScale(), c.scale) << c.w << "x" << c.h;
        ScreenRect v = s.renderer->viewport();
        EXPECT_EQ((std::array{v.x, v.y, v.w, v.h}), (std::array{c.view.x, c.view.y, c.view.w, c.view.h})) << c.w << "x" << c.h;
        Vec2 centre = s.renderer->worldToScreen({3, -2});
        EXPECT_FLOAT_EQ(centre.x, c.view.x + c.view.w / 2);
        EXPECT_FLOAT_EQ(centre.y, c.view.y + c.view.h / 2);
        Vec2 back = s.renderer->screenToWorld(s.renderer->worldToScreen({5.25f, -7.5f}));
        EXPECT_NEAR(back.x, 5.25f, 1e-4);
        EXPECT_NEAR(back.y, -7.5f, 1e-4);
    }
    Scene wide(1366, 768);
    wide.draw();
    EXPECT_EQ(wide.at(20, 384), (Rgb{0, 0, 0})) << "the bars stay black";
}

TEST(Renderer, CameraMovesSmoothlyBetweenArtPixels) {
    // At scale 4 a camera half an art pixel to the right moves the picture two window pixels left.
    Scene s(1280, 720);
    s.sprite(5, {0, 0});
    auto leftEdge = [&] {
        for (int x = 0; x < 1280; ++x)
            if (s.at(x, 360) == left(5)) return x;
        return -1;
    };
    s.draw();
    const int before = leftEdge();
    EXPECT_EQ(before, 640 - 16);
    s.camera->object().setPosition({0.5f / 16, 0});
    s.draw();
    EXPECT_EQ(leftEdge(), before - 2);
}

TEST(Renderer, ScalingIntoTheSoftwareOutputMakesSdlsPixels) {
    // Tiles, sprites and sub-pixel camera places, drawn once through SDL's scaled copy and once
    // scaled straight into the surface: every pixel must agree, bars and letterboxes included.
    struct Case { int w, h; Vec2 camera; };
    const Case cases[] = {
        {1280, 720, {0.5f, -0.5f}},  {1280, 720, {3.3f, -2.71f}}, {1280, 720, {-0.01f, 0.99f}},
        {1366, 768, {2.06f, -1.5f}}, {1920, 1200, {1.77f, -3.1f}}, {720, 1280, {0.4f, -0.2f}},
        {640, 360, {5.55f, -4.45f}}, {320, 180, {0.3f, -0.3f}},    {160, 90, {0.5f, -0.5f}},
    };
    for (auto& c : cases) {
        auto draw = [&](Scene& s, bool direct) {
            auto& o = s.world.create("Tilemap");
            o.add<TileMap>([](TileMap& t) { t.setMap(loadTiledMap(fixtures / "rooms" / "Walls.tmj")); });
            s.sprite(2, {0.5f, -0.5f});
            s.sprite(6, {1.7f, -1.2f});
            s.camera->object().setPosition(c.camera);
            if (direct) s.renderer->setSoftwareOutput(s.surface);
            s.draw();
            SDL_RenderFlush(s.sdl);
        };
        Scene viaSdl(c.w, c.h), direct(c.w, c.h);
        draw(viaSdl, false);
        draw(direct, true);
        int differing = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) differing += !(viaSdl.at(x, y) == direct.at(x, y));
        EXPECT_EQ(differing, 0) << c.w << "x" << c.h << " camera " << c.camera.x << ", " << c.camera.y;
    }
}

TEST(Renderer, SpritesFarOffTheViewAreLeftOutWithTheirShadows) {
    // The view is 20 x 11.25 units around the camera; grid.png cells are 8 art pixels (half a unit).
    Scene s(1280, 720);
    s.quality(3);  // drop shadows
    auto shadowed = [](SpriteRenderer& r) { r.castShadow = true; };
    s.sprite(1, {0, 0}, shadowed);
    s.sprite(2, {-10.1f, 0}, shadowed);  // its pivot just past the left edge: half of it shows
    s.sprite(3, {40, 0}, shadowed);
    s.sprite(4, {0, -30}, shadowed);
    s.draw();
    EXPECT_EQ(s.renderer->lastFrameStats().sprites, 2);
    EXPECT_EQ(s.renderer->lastFrameStats().shadows, 2);
    EXPECT_EQ(s.at(0, 360), right(2)) << "the right half of the sprite at the edge is drawn";
}

TEST(Renderer, TileLayersDrawUnderSpritesWhereTheMapSays) {
    Scene s;
    auto& o = s.world.create("Tilemap");
    o.add<TileMap>([](TileMap& t) { t.setMap(loadTiledMap(fixtures / "rooms" / "Walls.tmj")); });
    s.camera->object().setPosition({0.5f, -0.5f});  // the centre of tile (0, 0), a wall
    s.draw();
    EXPECT_EQ(s.at(160, 90), (Rgb{220, 220, 220})) << "wall tile (0, 0)";
    EXPECT_EQ(s.at(160 + 16, 90 + 16), (Rgb{100, 100, 100})) << "floor tile (1, 1)";
    EXPECT_EQ(s.at(160 - 16, 90), (Rgb{0, 0, 0})) << "left of the map: the camera's background";
    s.sprite(2, {0.5f, -0.5f});
    s.draw();
    EXPECT_EQ(s.at(157, 90), left(2)) << "sprites stand on the tiles";
}

// A forged save once put a sprite at 3e38 and another at scale 1e20, and SDL crashed on the
// rectangles; a tile map that far off overflowed its cell index. What is drawable is still drawn.
TEST(Renderer, AnyFiniteValueIsDrawnOrSkippedWithoutOverflow) {
    constexpr float huge = 3e38f;
    Scene s;
    s.quality(3);  // shadows and glow too
    for (Vec2 at : {Vec2{huge, huge}, Vec2{-huge, huge}, Vec2{0, -huge}, Vec2{1e9f, 0}})
        s.sprite(1, at);
    for (float scale : {1e20f, huge, -huge, 1e7f}) {
        auto& big = s.sprite(1, {0, 0});
        big.object().localScale = {scale, scale, 1};
        big.object().localRotation = 45;
    }
    for (Vec2 at : {Vec2{huge, -huge}, Vec2{-huge, huge}, Vec2{1e9f, 1e9f}}) {
        auto& map = s.world.create("Far tilemap");
        map.setPosition(at);
        map.add<TileMap>([](TileMap& t) { t.setMap(loadTiledMap(fixtures / "rooms" / "Walls.tmj")); });
    }
    s.sprite(2, {1, 1});
    s.draw();
    s.camera->object().setPosition({huge, huge});
    s.draw();
    s.camera->object().setPosition({0, 0});
    s.draw();
    EXPECT_EQ(s.at(160 + 16 - 4, 90 - 16 - 4), left(2)) << "the sprite in view is drawn";
}

TEST(Renderer, QualityLevelsChangeWhatIsDrawn) {
    struct Case { int level; bool shadows; bool vignette; };
    Rgb plainCorner{};
    for (auto [level, shadows, vignette] : {Case{0, false, false}, {2, false, false}, {3, true, false}, {4, true, true},
                                             {5, true, true}}) {
        Scene s;
        s.quality(level);
        s.camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
        s.sprite(1, {0, 0});
        s.sprite(1, {2, 0}, [](SpriteRenderer& r) { r.castShadow = false; });
        s.draw();
        EXPECT_EQ(s.renderer->lastFrameStats().shadows, shadows ? 1 : 0) << "level " << level;
        Rgb corner = s.at(1, 1);
        if (level == 0) plainCorner = corner;
        if (vignette) {
            EXPECT_LT(corner.r, plainCorner.r - 40) << "level " << level;
        } else {
            EXPECT_EQ(corner, plainCorner) << "level " << level;
        }
    }
}

TEST(Renderer, FantasticParticlesGlow) {
    int lit[2] = {};
    for (int i = 0; i < 2; ++i) {
        Scene s;
        s.quality(i == 0 ? 4 : 5);
        auto& ps = s.world.create("Sparks").add<ParticleSystem>([](ParticleSystem& p) {
            p.sprite = {"grid.png", 0};
            p.bursts = {{0, 1}};
            p.speedMin = p.speedMax = 0;
            p.sizeStart = p.sizeEnd = 0.5f;
        });
        ps.update(0.01f);
        s.draw();
        lit[i] = s.at(160 + 4, 90).r + s.at(160 + 4, 90).g + s.at(160 + 4, 90).b;  // just outside the 4-pixel particle
    }
    EXPECT_EQ(lit[0], 0);
    EXPECT_GT(lit[1], 0);
}

// What the renderer finds of a sprite (its sheet, what moves it) is kept from frame to frame; a
// change between frames shows in the next one all the same.
TEST(Renderer, EachFrameDrawsTheSpritesAsTheyAreNow) {
    Scene s;
    auto& a = s.sprite(3, {0, 0});
    auto& b = s.sprite(5, {2, 0});
    LogCapture log;
    struct Step {
        const char* what;
        std::function<void()> change;
        Rgb atA, atB;
    };
    const Rgb none{0, 0, 0};
    const Step steps[] = {
        {"as made", [] {}, left(3), left(5)},
        {"one made inactive", [&] { a.object().setActive(false); }, none, left(5)},
        {"active again", [&] { a.object().setActive(true); }, left(3), left(5)},
        {"a sheet that does not load", [&] { a.sprite.sheet = "nope.png"; }, none, left(5)},
        {"its own sheet again", [&] { a.sprite.sheet = "grid.png"; }, left(3), left(5)},
        {"another frame", [&] { a.sprite.frame = 6; }, left(6), left(5)},
        {"moved under the other, just below it",
         [&] {
             a.object().setParent(&b.object(), false);
             a.object().localPosition = {0, -0.01f, 0};
         },
         none, left(6)},
        {"the other gone", [&] { s.world.destroyNow(b.object()); }, none, none},
        {"a new one", [&] { s.sprite(7, {0, 0}); }, left(7), none},
    };
    for (const Step& step : steps) {
        step.change();
        s.draw();
        EXPECT_EQ(s.at(157, 90), step.atA) << step.what;
        EXPECT_EQ(s.at(157 + 32, 90), step.atB) << step.what;
    }
}

TEST(Renderer, MissingArtIsReportedOnceAndSkipped) {
    Scene s;
    auto& r = s.sprite(0, {0, 0});
    r.sprite = {"nope.png", 0};  // set behind the data readers' back
    LogCapture log;
    s.draw();
    s.draw();
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(s.renderer->lastFrameStats().sprites, 0);
}

// A tile set names its image directly, past the sprite sheets' checks: the header alone once made
// play take 14 GB before failing.
TEST(Renderer, AnImageClaimingHugeSizeIsRefusedFromItsHeader) {
    Scene s;
    const fs::path file = fs::temp_directory_path() / "deepcave-huge.png";
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xea\x60\0\0\xea\x60\x08\x06\0\0\0", 29);
    std::ofstream(file, std::ios::binary) << bytes + std::string(39, '\0');
    LogCapture log;
    EXPECT_EQ(s.renderer->texture(file), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("claims 60000 x 60000 pixels"), std::string::npos) << log.errors()[0];
    fs::remove(file);
}

TEST(Renderer, ScreenshotIsAPngOfTheOutput) {
    Scene s(200, 120);
    s.sprite(1, {0, 0});
    s.draw();
    const fs::path file = fs::temp_directory_path() / "deepcave-render-test.png";
    std::string error;
    ASSERT_TRUE(s.renderer->saveScreenshot(file, error)) << error;
    int w = 0, h = 0;
    ASSERT_TRUE(readPngSize(file, w, h));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 120);
    fs::remove(file);
}

TEST(SpriteText, ParsesSheetAndFrame) {
    EXPECT_EQ(Sprite::parse("player.png#3"), (Sprite{"player.png", 3}));
    EXPECT_EQ(Sprite::parse("player.png"), (Sprite{"player.png", 0}));
    EXPECT_EQ(Sprite::parse("odd#name.png#12"), (Sprite{"odd#name.png", 12}));
    for (const char* bad : {"player.png#", "player.png#x", "player.png#-1", "#3", "", "p.png#1.5"})
        EXPECT_THROW(Sprite::parse(bad), DataError) << bad;
    EXPECT_EQ((Sprite{"a.png", 7}).toString(), "a.png#7");
}

}  // namespace

// Tile layers and the vignette come from pictures made once. Drawn anew each frame instead, every
// pixel must be the same: the shipped rooms' layers over one another, sub-pixel camera places, and
// after tiles change.
TEST(Renderer, StaticArtMadeOnceDrawsTheSamePixels) {
    const fs::path rooms = fs::path(DEEPCAVE_CONTENT_DIR) / "rooms";
    struct Case { const char* room; Vec2 fromCentre; };
    const Case cases[] = {{"Room 1", {0.3f, -0.6f}}, {"Room 5", {-3.55f, 2.2f}}, {"Room 9", {6.1f, 1.45f}}};
    for (const auto& c : cases) {
        const TiledMap map = loadTiledMap(rooms / (std::string(c.room) + ".tmj"));
        const TiledLayer* layer = nullptr;
        for (auto& l : map.layers)
            if (l.kind == TiledLayer::Kind::Tiles && l.visible && !layer) layer = &l;
        ASSERT_NE(layer, nullptr) << c.room;
        const Vec2 centre{static_cast<float>(map.width) / 2 + c.fromCentre.x, -static_cast<float>(map.height) / 2 + c.fromCentre.y};
        struct Drawn {
            Scene s{1280, 720};
            TileMap* tiles = nullptr;
        };
        auto make = [&](Drawn& d, bool cached) {
            d.s.quality(5);  // with the vignette
            d.s.renderer->setStaticArtCached(cached);
            d.s.renderer->setSoftwareOutput(d.s.surface);
            d.tiles = &d.s.world.create("Tilemap").add<TileMap>([&](TileMap& t) { t.setMap(map); });
            d.s.camera->object().setPosition(centre);
        };
        Drawn once, anew;
        make(once, true);
        make(anew, false);
        auto compare = [&](const std::string& when) {
            for (Drawn* d : {&once, &anew}) {
                d->s.draw();
                SDL_RenderFlush(d->s.sdl);
            }
            int differing = 0;
            for (int y = 0; y < 720; ++y)
                for (int x = 0; x < 1280; ++x) differing += !(once.s.at(x, y) == anew.s.at(x, y));
            EXPECT_EQ(differing, 0) << c.room << ", " << when;
            EXPECT_EQ(once.s.renderer->lastFrameStats().tiles, anew.s.renderer->lastFrameStats().tiles) << c.room << ", " << when;
        };
        compare("first frame");
        compare("second frame");
        // The cell under the camera emptied, and its neighbour given the tile of the map's corner.
        int column = 0, row = 0;
        once.tiles->cellAt(centre, column, row);
        const std::uint32_t corner = once.tiles->tileAt(layer->name, 0, 0);
        for (Drawn* d : {&once, &anew}) {
            d->tiles->setTile(layer->name, column, row, 0);
            d->tiles->setTile(layer->name, column + 1, row, corner == 0 ? 1 : corner);
        }
        compare("after tiles changed");
        once.s.renderer->forgetStaticArt();  // as when the renderer lost its target textures
        compare("after the pictures were made again");
    }
}
