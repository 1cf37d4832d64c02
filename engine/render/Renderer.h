#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/render/MotionInterpolation.h"
#include "engine/render/Sprite.h"

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class World;
class Camera;
class SpriteRenderer;
class ParticleSystem;
class TileMap;
struct TiledLayer;
struct TiledMap;
struct QualitySettings;

// A rectangle of output (window) pixels, y down.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
};

// Draws the world through the first active Camera, then the overlays (the user interface).
// The world is drawn at art resolution into an off-screen image one pixel larger on each side,
// then scaled up by a whole number (letterboxed) when the output allows it, shifted by the
// camera's sub-pixel position so that scrolling stays smooth while the art stays crisp.
// Works the same on a window and on a software surface (headless runs, screenshots, benchmarks).
class Renderer : public System {
public:
    // Draws into `target`, which it does not own.
    Renderer(SDL_Renderer* target, std::filesystem::path contentRoot);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void draw(World& world) override;

    // The surface a software renderer draws into, when known (headless runs, benchmarks): the game
    // view is then scaled up straight into it, far cheaper than SDL's general scaled copy.
    void setSoftwareOutput(SDL_Surface* surface) { output_ = surface; }

    // Whether tile layers and the vignette come from pictures made once (the default) or are drawn
    // anew each frame. Both give the same pixels; tests compare them.
    void setStaticArtCached(bool cached) { staticArtCached_ = cached; }
    // The pictures made once are made again: a renderer can lose what its target textures held
    // (SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET).
    void forgetStaticArt();

    SDL_Renderer* sdl() const { return sdl_; }
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }
    // Where the game view lies on the output, and output pixels per art pixel, as of the last draw.
    ScreenRect viewport() const { return viewport_; }
    float pixelScale() const { return scale_; }
    Vec2 worldToScreen(Vec2 world) const;
    Vec2 screenToWorld(Vec2 screen) const;

    // Images under the content folder, loaded once; null (and one logged line) when unreadable.
    SDL_Texture* texture(const std::filesystem::path& file);
    SDL_Texture* sheetTexture(std::string_view sheet);
    const SheetInfo* sheet(std::string_view sheet);
    const std::filesystem::path& contentRoot() const { return root_; }

    // Draws a sprite frame into a rectangle of output pixels, for the user interface.
    void drawSprite(const Sprite& sprite, ScreenRect dst, Color tint, bool flipX = false, bool flipY = false,
                    float degreesClockwise = 0);
    void fillRect(ScreenRect rect, Color color);

    // Drawn after the game view, at output resolution, lowest order first.
    using Overlay = std::function<void(World&, Renderer&)>;
    int addOverlay(Overlay overlay, int order = 0);
    void removeOverlay(int id);

    // Reads back the last frame drawn; call before the frame is presented.
    bool saveScreenshot(const std::filesystem::path& file, std::string& error);

    struct Stats {
        int sprites = 0, tiles = 0, particles = 0, shadows = 0;
    };
    const Stats& lastFrameStats() const { return stats_; }

private:
    struct Item;
    // A sheet's description and image together, so that a sprite costs one lookup.
    struct SheetImage {
        const SheetInfo* info = nullptr;
        SDL_Texture* texture = nullptr;  // loaded on first use, once the sprite is known to be in view
        bool loaded = false;
    };
    SheetImage* sheetImage(std::string_view sheet);
    SDL_Texture* textureOf(SheetImage& image);
    bool scaleViewIntoOutput(float dstX, float dstY);
    void layout(int viewW, int viewH);
    void drawWorld(World& world, const Camera& camera, const QualitySettings& q);
    // What a sprite needs found before it is drawn, kept from frame to frame: the bodies that
    // move it (a search of its object and parents) and its sheet (a lookup by name).
    struct SpriteEntry {
        const SpriteRenderer* sprite = nullptr;
        std::size_t firstMover = 0, movers = 0;  // in SpriteCache::movers
        std::string sheet;                        // the name `image` was found for
        SheetImage* image = nullptr;
    };
    // Every sprite of the world, active or not, in creation order (the order of World::findAll).
    // Holds while no component came or went and no object changed parent in the world it was
    // made for.
    struct SpriteCache {
        const World* world = nullptr;
        unsigned long long version = 0;
        ObjectRef anchor;  // the camera's object: an object of that world, gone with it
        std::vector<SpriteEntry> entries;
        std::vector<MotionInterpolation::Mover> movers;
    };
    bool spriteCacheHolds(const World& world, const Camera& camera) const;
    void makeSpriteCache(const World& world, const Camera& camera);
    bool farOffView(const Item& item) const;
    // Each with the item's place (where its object is drawn this frame, between physics steps),
    // sheet and scale found once.
    void drawSpriteItem(const Item& item);
    void drawShadow(const Item& item);
    // The output rectangle of a sprite item, in the game view's pixels; false when it has no size
    // or no frame.
    bool spriteRect(const Item& item, SDL_FRect& out) const;
    void drawOutlinesThrough(const std::vector<Item>& items);
    SDL_Texture* outlineTexture(SheetImage& image);
    void drawTileLayer(TileMap& map, const TiledLayer& layer);
    // A tile layer composed once into one picture, drawn whole each frame until its tiles change.
    struct LayerPicture {
        SDL_Texture* texture = nullptr;  // null: the layer is drawn tile by tile
        std::vector<std::uint8_t> drawn;  // per cell, whether a tile of it is in the picture
        bool used = false;                // drawn this frame; pictures of layers no longer drawn go
    };
    LayerPicture& layerPicture(TileMap& map, const TiledLayer& layer);
    // Calls visit(column, row, cell, image, rectangle in the image) for each cell within the
    // columns and rows given that has a tile whose image loaded, until it returns false.
    template <class Visit>
    void eachTile(const TiledMap& m, const TiledLayer& layer, int c0, int c1, int r0, int r1, Visit&& visit);
    SDL_Texture* composeLayer(const TiledMap& m, const TiledLayer& layer, std::vector<std::uint8_t>& drawn);
    void dropUnusedLayerPictures();
    SDL_Texture* vignetteView();
    void drawParticles(const ParticleSystem& ps, bool glow);
    SDL_Texture* makeShadowTexture();
    SDL_Texture* makeGlowTexture();
    SDL_Texture* makeVignetteTexture();
    Vec2 toTarget(Vec2 world) const;

    SDL_Renderer* sdl_;
    std::filesystem::path root_;
    std::map<std::string, SDL_Texture*> textures_;
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, SheetImage, StringHash, std::equal_to<>> sheetImages_;
    SDL_Surface* output_ = nullptr;
    std::vector<std::uint32_t> viewPixels_;  // the game view read back for scaling
    SDL_Texture* target_ = nullptr;
    int targetW_ = 0, targetH_ = 0;
    SDL_Texture* shadow_ = nullptr;
    SDL_Texture* glow_ = nullptr;
    SDL_Texture* vignette_ = nullptr;
    SDL_Texture* vignetteView_ = nullptr;  // the vignette stretched to the view, once per view size
    int vignetteW_ = 0, vignetteH_ = 0;
    bool staticArtCached_ = true;
    std::map<std::pair<const TiledLayer*, std::uint64_t>, LayerPicture> layerPictures_;
    std::map<std::string, SDL_Texture*> outlines_;  // by sheet file: each cell's edge, white
    int outW_ = 0, outH_ = 0;
    ScreenRect viewport_;
    float scale_ = 1;
    int viewW_ = 0, viewH_ = 0;
    Vec2 cameraPx_;   // camera position in art pixels, y down
    Vec2 originPx_;   // art-pixel position of the off-screen image's top-left corner, y down
    struct OverlayEntry {
        int id, order;
        Overlay fn;
    };
    std::vector<OverlayEntry> overlays_;
    int nextOverlay_ = 1;
    Stats stats_;
    SpriteCache sprites_;
    // This frame's, kept for their room.
    struct SortKey {
        int layer, order;
        float y;
        int seq;
        std::uint32_t item;
    };
    std::vector<Item> items_, sorted_;
    std::vector<SortKey> keys_;
};

// The whole-number scale-up of a view of 32-bit pixels (`viewW` a row) into `out` (`pitch` bytes a
// row): view pixel (i, j) covers output pixels [x0 + i k, x0 + (i + 1) k) by [y0 + j k, ...), and
// only those inside `area` are written. Each view row is widened once and copied down.
struct OutputArea {
    int x = 0, y = 0, w = 0, h = 0;
};
void scaleUp(const std::uint32_t* view, int viewW, int k, int x0, int y0, std::uint32_t* out, int pitch, OutputArea area);

}  // namespace engine
