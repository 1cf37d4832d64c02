#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/formats/TiledMap.h"
#include "engine/platform/AtomicFile.h"
#include "engine/render/Camera.h"
#include "engine/render/MotionInterpolation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Quality.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"

namespace engine {

namespace {
// std::round of a float, to the bit, without a call into the maths library: asked several times
// for each of a crowd's sprites and shadows.
float roundPixel(float x) {
    if (!(std::fabs(x) < 8388608.0f)) return x;  // 2^23 and past: already whole (or no number)
    float r = static_cast<float>(static_cast<int>(x));
    const float rest = x - r;
    if (rest >= 0.5f) r += 1;
    else if (rest <= -0.5f) r -= 1;
    return std::copysign(r, x);  // -0.3 rounds to -0
}

// Rounded half away from zero, as lround would: asked four times a tint, twice a sprite.
Uint8 byte(float v) {
    const float x = clamp01(v) * 255.0f;
    if (!(x >= 0)) return static_cast<Uint8>(std::lround(x));  // no number: whatever lround makes of it
    const int whole = static_cast<int>(x);
    return static_cast<Uint8>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

// SDL turns float rectangles into whole pixels. Past this a rectangle lies far off any screen or is
// larger than one could show, and the conversion would overflow, so it is not drawn at all.
constexpr float MaxPixel = 1 << 24;
bool onPixelGrid(const SDL_FRect& r) {
    return std::fabs(r.x) < MaxPixel && std::fabs(r.y) < MaxPixel && std::fabs(r.w) < MaxPixel && std::fabs(r.h) < MaxPixel;
}
void copyWithin(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
    if (onPixelGrid(*dst)) SDL_RenderCopyF(r, t, src, dst);
}
void copyExWithin(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst, double angle,
                  const SDL_FPoint* center, SDL_RendererFlip flip) {
    if (onPixelGrid(*dst) && std::fabs(angle) < MaxPixel) SDL_RenderCopyExF(r, t, src, dst, angle, center, flip);
}
void fillWithin(SDL_Renderer* r, const SDL_FRect* rect) {
    if (onPixelGrid(*rect)) SDL_RenderFillRectF(r, rect);
}

// PNG bytes in memory: SDL_image writes through a stream that only appends.
bool encodePng(SDL_Surface* surface, std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->hidden.unknown.data1 = &out;
    rw->write = [](SDL_RWops* ctx, const void* bytes, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(bytes), size * count);
        return count;
    };
    rw->size = [](SDL_RWops* ctx) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size()); };
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        const auto end = static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
        return (whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0 ? end : SDL_SetError("cannot seek");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return IMG_SavePNG_RW(surface, rw, 1) == 0;
}

// A tile column or row index from a pixel offset of any size, kept within [lo, hi] before it
// becomes an int. Far off, the offset can come out as inf - inf, which is no index at all.
int cellIndex(float v, int lo, int hi) {
    if (std::isnan(v)) return lo;
    return static_cast<int>(std::clamp(std::floor(v), static_cast<float>(lo), static_cast<float>(hi)));
}

void tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(c.a));
}

void copy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, bool flipX, bool flipY,
          double angle, const SDL_FPoint* center = nullptr) {
    // The plain copy is much faster on the software renderer; only pay for the general one when needed.
    if (!flipX && !flipY && angle == 0) {
        copyWithin(r, t, src, &dst);
        return;
    }
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    copyExWithin(r, t, src, &dst, angle, center, static_cast<SDL_RendererFlip>(flip));
}

// Tiled stores a tile's orientation as flips plus an anti-diagonal flip; SDL draws flips then a
// clockwise turn. Both are among the eight symmetries of a square, so look the match up once.
struct TileOrientation {
    double angle;
    bool flipX;
};
TileOrientation orientationOf(bool h, bool v, bool d) {
    struct M { int a, b, c, e; };
    auto mul = [](M x, M y) { return M{x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.e, x.c * y.a + x.e * y.c, x.c * y.b + x.e * y.e}; };
    const M I{1, 0, 0, 1}, H{-1, 0, 0, 1}, V{1, 0, 0, -1}, D{0, 1, 1, 0}, R{0, -1, 1, 0};
    M want = I;
    if (d) want = mul(D, want);
    if (h) want = mul(H, want);
    if (v) want = mul(V, want);
    M rot = I;
    for (int quarter = 0; quarter < 4; ++quarter, rot = mul(R, rot))
        for (bool fx : {false, true}) {
            M got = mul(rot, fx ? H : I);
            if (got.a == want.a && got.b == want.b && got.c == want.c && got.e == want.e) return {90.0 * quarter, fx};
        }
    return {0, false};
}

SDL_Texture* textureFromPixels(SDL_Renderer* r, int w, int h, const std::function<Uint32(int, int)>& argb, bool smooth) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = argb(x, y);
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    return t;
}
}  // namespace

struct Renderer::Item {
    int layer;
    int order;
    float y;
    int seq;
    Vec2 at{};  // where a sprite is drawn, in world units
    const SpriteRenderer* sprite = nullptr;
    SheetImage* image = nullptr;  // the sprite's sheet; null when it has none that loads
    Vec2 scale{};                 // its object's world scale
    float rotation = 0;           // and rotation, found with its place
    bool outlined = false;        // it has an outline colour (few do: the outline pass skips the rest)
    const ParticleSystem* particles = nullptr;
    TileMap* map = nullptr;
    const TiledLayer* tileLayer = nullptr;
};

Renderer::Renderer(SDL_Renderer* target, std::filesystem::path contentRoot)
    : sdl_(target), root_(std::move(contentRoot)) {}

Renderer::~Renderer() {
    for (auto& [path, t] : textures_)
        if (t) SDL_DestroyTexture(t);
    forgetStaticArt();
    for (SDL_Texture* t : {target_, shadow_, glow_, vignette_})
        if (t) SDL_DestroyTexture(t);
    for (auto& [file, t] : outlines_)
        if (t) SDL_DestroyTexture(t);
}

SDL_Texture* Renderer::texture(const std::filesystem::path& file) {
    auto key = file.lexically_normal().string();
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    SDL_Texture* t = nullptr;
    const std::string problem = imageHeaderProblem(key);
    if (problem.empty()) {
        if (SDL_Surface* s = IMG_Load(key.c_str())) {
            t = SDL_CreateTextureFromSurface(sdl_, s);
            SDL_FreeSurface(s);
        }
    }
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    } else {
        logError(problem.empty() ? "cannot load image " + key + ": " + SDL_GetError() : "cannot load image: " + problem);
    }
    textures_[key] = t;
    return t;
}

const SheetInfo* Renderer::sheet(std::string_view name) {
    try {
        return &SpriteSheets::forContent(root_).info(name);
    } catch (const DataError& e) {
        auto key = "sheet:" + std::string(name);
        if (!textures_.count(key)) {
            logError(e.what());
            textures_[key] = nullptr;
        }
        return nullptr;
    }
}

SDL_Texture* Renderer::sheetTexture(std::string_view name) {
    SheetImage* image = sheetImage(name);
    return image ? textureOf(*image) : nullptr;
}

Renderer::SheetImage* Renderer::sheetImage(std::string_view name) {
    auto it = sheetImages_.find(name);
    if (it == sheetImages_.end()) it = sheetImages_.emplace(std::string(name), SheetImage{sheet(name)}).first;
    return it->second.info ? &it->second : nullptr;
}

SDL_Texture* Renderer::textureOf(SheetImage& image) {
    if (!image.loaded) {
        image.texture = texture(image.info->file);
        image.loaded = true;
    }
    return image.texture;
}

int Renderer::addOverlay(Overlay overlay, int order) {
    int id = nextOverlay_++;
    overlays_.push_back({id, order, std::move(overlay)});
    std::stable_sort(overlays_.begin(), overlays_.end(), [](auto& a, auto& b) { return a.order < b.order; });
    return id;
}

void Renderer::removeOverlay(int id) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](auto& o) { return o.id == id; }), overlays_.end());
}

void Renderer::layout(int viewW, int viewH) {
    viewW_ = viewW;
    viewH_ = viewH;
    float fit = std::min(static_cast<float>(outW_) / static_cast<float>(viewW), static_cast<float>(outH_) / static_cast<float>(viewH));
    // Whole-number scaling keeps every art pixel the same size; only a tiny window shrinks it.
    scale_ = fit >= 1 ? std::floor(fit) : fit;
    float w = static_cast<float>(viewW) * scale_, h = static_cast<float>(viewH) * scale_;
    viewport_ = {std::floor((static_cast<float>(outW_) - w) / 2), std::floor((static_cast<float>(outH_) - h) / 2), w, h};
}

Vec2 Renderer::worldToScreen(Vec2 world) const {
    return {viewport_.x + (world.x * pixelsPerUnit - cameraPx_.x + static_cast<float>(viewW_ / 2)) * scale_,
            viewport_.y + (-world.y * pixelsPerUnit - cameraPx_.y + static_cast<float>(viewH_ / 2)) * scale_};
}

Vec2 Renderer::screenToWorld(Vec2 screen) const {
    float s = scale_ > 0 ? scale_ : 1;
    return {((screen.x - viewport_.x) / s - static_cast<float>(viewW_ / 2) + cameraPx_.x) / pixelsPerUnit,
            -((screen.y - viewport_.y) / s - static_cast<float>(viewH_ / 2) + cameraPx_.y) / pixelsPerUnit};
}

Vec2 Renderer::toTarget(Vec2 world) const {
    return {world.x * pixelsPerUnit - originPx_.x, -world.y * pixelsPerUnit - originPx_.y};
}

void Renderer::draw(World& world) {
    stats_ = {};
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_GetRendererOutputSize(sdl_, &outW_, &outH_);
    const Camera* camera = nullptr;
    for (auto* c : world.findAll<Camera>())
        if (c->enabled()) { camera = c; break; }
    const QualitySettings& q = qualitySettings(world);
    if (camera) layout(camera->viewWidthPixels(), camera->viewHeightPixels());
    // The game view covers a window of the right shape whole; only bars need clearing.
    const bool covered = camera && viewport_.x <= 0 && viewport_.y <= 0 &&
                         viewport_.w >= static_cast<float>(outW_) && viewport_.h >= static_cast<float>(outH_);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    if (!covered) {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
    }

    if (camera) {
        int tw = viewW_ + 2, th = viewH_ + 2;
        if (!target_ || tw != targetW_ || th != targetH_) {
            if (target_) SDL_DestroyTexture(target_);
            target_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
            targetW_ = tw;
            targetH_ = th;
            if (!target_) logError(std::string("cannot create the game view image: ") + SDL_GetError());
            else SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
        }
        Vec3 p = MotionInterpolation::drawnPosition(world, camera->object());
        cameraPx_ = {p.x * pixelsPerUnit, -p.y * pixelsPerUnit};
        Vec2 snapped{std::floor(cameraPx_.x), std::floor(cameraPx_.y)};
        Vec2 frac = cameraPx_ - snapped;
        originPx_ = {snapped.x - static_cast<float>(viewW_ / 2) - 1, snapped.y - static_cast<float>(viewH_ / 2) - 1};
        if (target_) {
            const SDL_Rect clip{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y),
                                static_cast<int>(viewport_.w), static_cast<int>(viewport_.h)};
            SDL_SetRenderTarget(sdl_, target_);
            Color bg = camera->backgroundColor;
            SDL_SetRenderDrawColor(sdl_, byte(bg.r), byte(bg.g), byte(bg.b), 255);
            SDL_RenderClear(sdl_);
            drawWorld(world, *camera, q);
            if (q.vignette) {
                if (!vignette_) vignette_ = makeVignetteTexture();
                if (SDL_Texture* v = staticArtCached_ ? vignetteView() : vignette_) SDL_RenderCopy(sdl_, v, nullptr, nullptr);
            }
            SDL_FRect dst{viewport_.x - (frac.x + 1) * scale_, viewport_.y - (frac.y + 1) * scale_,
                          static_cast<float>(tw) * scale_, static_cast<float>(th) * scale_};
            if (!scaleViewIntoOutput(dst.x, dst.y)) {
                SDL_SetRenderTarget(sdl_, nullptr);
                SDL_RenderSetClipRect(sdl_, &clip);
                copyWithin(sdl_, target_, nullptr, &dst);
                SDL_RenderSetClipRect(sdl_, nullptr);
            }
        }
    } else {
        viewport_ = {0, 0, static_cast<float>(outW_), static_cast<float>(outH_)};
        scale_ = 1;
    }

    for (auto& o : std::vector<OverlayEntry>(overlays_)) world.guarded(nullptr, "draw overlay", [&] { o.fn(world, *this); });
}

namespace {
// `runs` view pixels, K output pixels each; a K known to the compiler lets it store them as vectors.
template <int K>
std::uint32_t* widen(const std::uint32_t*& source, std::uint32_t* to, int runs) {
    for (int i = 0; i < runs; ++i, to += K) {
        const std::uint32_t v = *source++;
        for (int j = 0; j < K; ++j) to[j] = v;
    }
    return to;
}
}  // namespace

void scaleUp(const std::uint32_t* view, int viewW, int k, int x0, int y0, std::uint32_t* out, int pitch, OutputArea area) {
    const int left = area.x, right = area.x + area.w, top = area.y, bottom = area.y + area.h;
    const std::size_t rowBytes = static_cast<std::size_t>(area.w) * 4;
    int widened = -1;
    const std::uint32_t* first = nullptr;
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) + static_cast<std::ptrdiff_t>(y) * pitch) + left;
        const int sourceRow = (y - y0) / k;
        if (sourceRow == widened) {
            std::memcpy(row, first, rowBytes);
            continue;
        }
        const std::uint32_t* in = view + static_cast<std::size_t>(sourceRow) * static_cast<std::size_t>(viewW);
        // Each view pixel k times; the first may be cut by the left edge, the last by the right.
        const std::uint32_t* source = in + (left - x0) / k;
        std::uint32_t* to = row;
        const int lead = std::min(k - (left - x0) % k, right - left);
        to = std::fill_n(to, lead, *source++);
        const int runs = (right - left - lead) / k;
        switch (k) {
            case 2: to = widen<2>(source, to, runs); break;
            case 3: to = widen<3>(source, to, runs); break;
            case 4: to = widen<4>(source, to, runs); break;
            case 5: to = widen<5>(source, to, runs); break;
            case 6: to = widen<6>(source, to, runs); break;
            default:
                for (int i = 0; i < runs; ++i) to = std::fill_n(to, k, *source++);
        }
        if (to < row + area.w) std::fill(to, row + area.w, *source);
        widened = sourceRow;
        first = row;
    }
}

// A view that reaches past the output's edges, as it always does by its margin pixel, is scaled
// by SDL's software renderer into a temporary picture of the whole scaled size, each pixel worked
// out alone, and then copied where it shows. This makes the same pixels in place: each row of the
// view is widened once and copied down. Called with the view as the render target.
bool Renderer::scaleViewIntoOutput(float dstX, float dstY) {
    const int k = static_cast<int>(scale_);
    if (!output_ || output_->format->BytesPerPixel != 4 || k < 1 || static_cast<float>(k) != scale_) return false;
    const int x0 = static_cast<int>(dstX), y0 = static_cast<int>(dstY);  // SDL truncates, as here
    const int w = targetW_ * k, h = targetH_ * k;
    if (x0 >= 0 && y0 >= 0 && x0 + w <= output_->w && y0 + h <= output_->h) return false;
    viewPixels_.resize(static_cast<std::size_t>(targetW_) * static_cast<std::size_t>(targetH_));
    if (SDL_RenderReadPixels(sdl_, nullptr, output_->format->format, viewPixels_.data(), targetW_ * 4) != 0)
        return false;
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_RenderFlush(sdl_);  // what was asked of the output before lands first

    const int left = std::max({static_cast<int>(viewport_.x), 0, x0});
    const int top = std::max({static_cast<int>(viewport_.y), 0, y0});
    const int right = std::min({static_cast<int>(viewport_.x) + static_cast<int>(viewport_.w), output_->w, x0 + w});
    const int bottom = std::min({static_cast<int>(viewport_.y) + static_cast<int>(viewport_.h), output_->h, y0 + h});
    if (left >= right || top >= bottom) return true;
    if (SDL_MUSTLOCK(output_) && SDL_LockSurface(output_) != 0) return true;
    scaleUp(viewPixels_.data(), targetW_, k, x0, y0, static_cast<std::uint32_t*>(output_->pixels), output_->pitch,
            {left, top, right - left, bottom - top});
    if (SDL_MUSTLOCK(output_)) SDL_UnlockSurface(output_);
    return true;
}

bool Renderer::spriteCacheHolds(const World& world, const Camera& camera) const {
    // The camera's object stands for the world: a world made where the last one was has other objects.
    return sprites_.world == &world && sprites_.version == world.structureVersion() &&
           sprites_.anchor.get() == &camera.object();
}

void Renderer::makeSpriteCache(const World& world, const Camera& camera) {
    SpriteCache made;
    made.world = &world;
    made.version = world.structureVersion();
    made.anchor = &camera.object();
    std::size_t old = 0;
    for (SpriteRenderer* sr : world.everyOfKind<SpriteRenderer>()) {
        SpriteEntry e;
        e.sprite = sr;
        e.firstMover = made.movers.size();
        MotionInterpolation::appendMovers(sr->object(), made.movers);
        e.movers = made.movers.size() - e.firstMover;
        // Sheets found before stay found: both lists are in creation order.
        while (old < sprites_.entries.size() && sprites_.entries[old].sprite != sr) ++old;
        if (old < sprites_.entries.size()) {
            e.sheet = std::move(sprites_.entries[old].sheet);
            e.image = sprites_.entries[old].image;
        }
        made.entries.push_back(std::move(e));
    }
    sprites_ = std::move(made);
}

void Renderer::drawWorld(World& world, const Camera& camera, const QualitySettings& q) {
    std::vector<Item>& items = items_;
    items.clear();
    if (!spriteCacheHolds(world, camera)) makeSpriteCache(world, camera);
    const MotionInterpolation* motion = world.service<MotionInterpolation>();
    const float stepFraction = world.time.physicsStepFraction;
    int seq = 0;
    for (SpriteEntry& e : sprites_.entries) {
        const SpriteRenderer& sr = *e.sprite;
        if (!sr.isActiveAndEnabled() || sr.sprite.empty() || sr.color.a <= 0) continue;
        if (e.sheet != sr.sprite.sheet) {
            e.sheet = sr.sprite.sheet;
            e.image = sheetImage(e.sheet);
        }
        const SceneObject& o = sr.object();
        const Vec2 at = (motion ? motion->drawnPosition(o, sprites_.movers.data() + e.firstMover, e.movers, stepFraction)
                                : o.position()).xy();
        const Vec3 scale = o.lossyScale();
        Item it{sortingLayerIndex(sr.sortingLayer), sr.order, at.y, seq++, at, &sr, e.image, scale.xy()};
        if (farOffView(it)) continue;
        it.rotation = o.rotation();
        it.outlined = sr.outlineColor.a > 0;
        items.push_back(it);
    }
    for (auto* ps : world.findAll<ParticleSystem>()) {
        if (!ps->enabled() || ps->particleCount() == 0) continue;
        Item it{sortingLayerIndex(ps->sortingLayer), ps->order, ps->object().position().y, seq++};
        it.particles = ps;
        items.push_back(it);
    }
    for (auto* tm : world.findAll<TileMap>()) {
        if (!tm->enabled() || !tm->loaded()) continue;
        const TiledMap& m = *tm->dataIfLoaded();
        int index = 0;
        for (auto& l : m.layers) {
            if (l.kind != TiledLayer::Kind::Tiles || !l.visible || l.opacity <= 0) continue;
            std::string layerName = tm->sortingLayer;
            int order = tm->order + index++;
            try {
                layerName = l.properties.getString("sortingLayer", layerName);
                order = static_cast<int>(l.properties.getInt("order", order));
            } catch (const DataError& e) {
                world.guarded(tm, "draw", [&] { throw e; });
            }
            // Tile layers carry no depth of their own: they go below the sprites of their order.
            Item it{sortingLayerIndex(layerName), order, 1e30f, seq++};
            it.map = tm;
            it.tileLayer = &l;
            items.push_back(it);
        }
    }
    // Sorted as small keys, then put in their order once: the items are four times their size.
    keys_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        // A y that is no number would leave the order undefined, which can send a sort past its ends.
        keys_.push_back({it.layer, it.order, std::isnan(it.y) ? 0.0f : it.y, it.seq, static_cast<std::uint32_t>(i)});
    }
    std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.y != b.y) return a.y > b.y;  // lower on screen is nearer: drawn later
        return a.seq < b.seq;
    });
    sorted_.clear();
    for (const SortKey& k : keys_) sorted_.push_back(items[k.item]);
    items.swap(sorted_);

    const int shadowLayer = sortingLayerIndex("Default");
    bool shadowsDone = !q.dropShadows;
    for (auto& it : items) {
        if (!shadowsDone && it.layer >= shadowLayer) {
            // Every shadow lies on the floor, so all of them go under every standing thing.
            shadowsDone = true;
            for (auto& s : items)
                if (s.sprite && s.layer == shadowLayer && s.sprite->castShadow) drawShadow(s);
        }
        if (it.sprite) drawSpriteItem(it);
        else if (it.particles) drawParticles(*it.particles, q.particleGlow);
        else if (it.tileLayer) drawTileLayer(*it.map, *it.tileLayer);
    }
    dropUnusedLayerPictures();
    drawOutlinesThrough(items);
}

// A crowd off screen costs no sorting. The reach is generous: a cell lies within its size of its
// pivot, and a drop shadow reaches under it by at most about half its width more.
bool Renderer::farOffView(const Item& item) const {
    if (!item.image) return false;  // left to the drawing, which reports it
    const SheetInfo& info = *item.image->info;
    const float reach = 2 * std::max(static_cast<float>(info.cellWidth) * std::fabs(item.scale.x),
                                     static_cast<float>(info.cellHeight) * std::fabs(item.scale.y)) + 8;
    const Vec2 at = toTarget(item.at);
    return at.x + reach < 0 || at.y + reach < 0 || at.x - reach > static_cast<float>(targetW_) ||
           at.y - reach > static_cast<float>(targetH_);
}

bool Renderer::spriteRect(const Item& item, SDL_FRect& out) const {
    if (!item.image || item.sprite->sprite.frame >= item.image->info->frameCount()) return false;
    const SheetInfo* info = item.image->info;
    const float w = static_cast<float>(info->cellWidth) * std::fabs(item.scale.x);
    const float h = static_cast<float>(info->cellHeight) * std::fabs(item.scale.y);
    if (w <= 0 || h <= 0) return false;
    const Vec2 at = toTarget(item.at);
    out = {roundPixel(at.x - info->pivot.x * w), roundPixel(at.y - (1 - info->pivot.y) * h), w, h};
    return true;
}

void Renderer::drawSpriteItem(const Item& item) {
    SDL_FRect dst;
    if (!spriteRect(item, dst)) return;
    const float w = dst.w, h = dst.h;
    if (dst.x > static_cast<float>(targetW_) || dst.y > static_cast<float>(targetH_) || dst.x + w < 0 || dst.y + h < 0) return;
    const SheetInfo* info = item.image->info;
    SDL_Texture* tex = textureOf(*item.image);
    if (!tex) return;
    const SpriteRenderer& sr = *item.sprite;
    SDL_FPoint pivot{info->pivot.x * w, (1 - info->pivot.y) * h};
    PixelRect c = info->cell(sr.sprite.frame);
    SDL_Rect src{c.x, c.y, c.w, c.h};
    tint(tex, sr.color);
    copy(sdl_, tex, &src, dst, sr.flipX != (item.scale.x < 0), sr.flipY != (item.scale.y < 0), -item.rotation, &pivot);
    ++stats_.sprites;
}

// Each sprite with an outline colour, wherever a sprite drawn after it overlaps it: its outline
// again, cut to the overlap, over what hides it. Only sprites of other objects count, and only
// ones that hide (a see-through piece of scenery already shows what is behind it).
void Renderer::drawOutlinesThrough(const std::vector<Item>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].outlined) continue;
        const SpriteRenderer* hidden = items[i].sprite;
        SDL_FRect box;
        if (!spriteRect(items[i], box)) continue;
        const SceneObject* owner = hidden->object().parent() ? hidden->object().parent() : &hidden->object();
        SheetImage* image = items[i].image;
        SDL_Texture* outline = image ? outlineTexture(*image) : nullptr;
        if (!outline) continue;
        const Vec2 scale = items[i].scale;
        const PixelRect c = image->info->cell(hidden->sprite.frame);
        const SDL_Rect src{c.x, c.y, c.w, c.h};
        SDL_FPoint pivot{image->info->pivot.x * box.w, (1 - image->info->pivot.y) * box.h};
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const SpriteRenderer* front = items[j].sprite;
            if (!front || front->color.a < 0.5f) continue;
            bool own = false;
            for (const SceneObject* o = &front->object(); o && !own; o = o->parent()) own = o == owner;
            SDL_FRect over;
            if (own || !spriteRect(items[j], over)) continue;
            const float x0 = std::max(box.x, over.x), y0 = std::max(box.y, over.y);
            const float x1 = std::min(box.x + box.w, over.x + over.w), y1 = std::min(box.y + box.h, over.y + over.h);
            if (x1 <= x0 || y1 <= y0) continue;
            const SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
            SDL_RenderSetClipRect(sdl_, &clip);
            tint(outline, hidden->outlineColor);
            copy(sdl_, outline, &src, box, hidden->flipX != (scale.x < 0), hidden->flipY != (scale.y < 0),
                 -items[i].rotation, &pivot);
            SDL_RenderSetClipRect(sdl_, nullptr);
        }
    }
}

// A sheet's outline image: the edge pixels of every cell (solid, with an empty neighbour in the
// cell or the cell's border beside them) in white, the inside faintly, the rest empty.
SDL_Texture* Renderer::outlineTexture(SheetImage& image) {
    const std::string key = image.info->file.string();
    if (auto it = outlines_.find(key); it != outlines_.end()) return it->second;
    SDL_Texture*& made = outlines_[key];
    if (!textureOf(image)) return made = nullptr;  // unreadable: reported by the texture
    SDL_Surface* loaded = IMG_Load(key.c_str());
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!s) return made = nullptr;
    const int cw = std::max(1, image.info->cellWidth), ch = std::max(1, image.info->cellHeight);
    auto alphaAt = [&](int x, int y) -> Uint32 {
        if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;  // a sheet not a whole number of cells
        return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] >> 24;
    };
    made = textureFromPixels(sdl_, s->w, s->h, [&](int x, int y) -> Uint32 {
        if (alphaAt(x, y) < 128) return 0;
        const bool edge = x % cw == 0 || y % ch == 0 || x % cw == cw - 1 || y % ch == ch - 1 || alphaAt(x - 1, y) < 128 ||
                          alphaAt(x + 1, y) < 128 || alphaAt(x, y - 1) < 128 || alphaAt(x, y + 1) < 128;
        return (edge ? 0xff000000u : 0x48000000u) | 0xffffffu;
    }, false);
    SDL_FreeSurface(s);
    return made;
}

void Renderer::drawShadow(const Item& item) {
    const SpriteRenderer& sr = *item.sprite;
    if (sr.color.a < 0.2f || !item.image) return;
    const SheetInfo* info = item.image->info;
    if (!shadow_) shadow_ = makeShadowTexture();
    if (!shadow_) return;
    float w = static_cast<float>(info->cellWidth) * std::fabs(item.scale.x);
    float h = static_cast<float>(info->cellHeight) * std::fabs(item.scale.y);
    Vec2 at = toTarget(item.at);
    float feet = roundPixel(at.y - (1 - info->pivot.y) * h + h);  // the bottom of the cell
    float sw = std::max(4.0f, roundPixel(w * 0.7f)), sh = std::max(3.0f, roundPixel(w * 0.28f));
    SDL_FRect dst{roundPixel(at.x - sw / 2), feet - roundPixel(sh / 2) - 1, sw, sh};
    tint(shadow_, {1, 1, 1, sr.color.a});
    copyWithin(sdl_, shadow_, nullptr, &dst);
    ++stats_.shadows;
}

void Renderer::drawTileLayer(TileMap& map, const TiledLayer& layer) {
    const TiledMap& m = *map.dataIfLoaded();
    if (m.tileWidth <= 0 || m.tileHeight <= 0) return;
    Vec2 base = toTarget(map.object().position().xy());
    base.x = roundPixel(base.x + layer.offsetX);
    base.y = roundPixel(base.y + layer.offsetY);
    const int tw = m.tileWidth, th = m.tileHeight;
    // Only the cells in view, with a margin for tiles taller or wider than the grid.
    int c0 = std::max(0, cellIndex(-base.x / static_cast<float>(tw), -1, layer.width) - 1);
    int c1 = std::min(layer.width - 1, cellIndex((static_cast<float>(targetW_) - base.x) / static_cast<float>(tw), -2, layer.width) + 1);
    int r0 = std::max(0, cellIndex(-base.y / static_cast<float>(th), -1, layer.height) - 1);
    int r1 = std::min(layer.height - 1, cellIndex((static_cast<float>(targetH_) - base.y) / static_cast<float>(th), -3, layer.height) + 2);
    const Uint8 alpha = byte(layer.opacity);
    if (LayerPicture* picture = staticArtCached_ ? &layerPicture(map, layer) : nullptr; picture && picture->texture) {
        if (!onPixelGrid({base.x, base.y, 0, 0})) return;  // far off any view
        const int x0 = std::max(0, static_cast<int>(-base.x)), y0 = std::max(0, static_cast<int>(-base.y));
        const int x1 = std::min(layer.width * tw, targetW_ - static_cast<int>(base.x));
        const int y1 = std::min(layer.height * th, targetH_ - static_cast<int>(base.y));
        if (x0 >= x1 || y0 >= y1) return;
        SDL_SetTextureColorMod(picture->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(picture->texture, alpha);
        const SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
        const SDL_FRect dst{base.x + static_cast<float>(x0), base.y + static_cast<float>(y0), static_cast<float>(src.w),
                            static_cast<float>(src.h)};
        SDL_RenderCopyF(sdl_, picture->texture, &src, &dst);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) stats_.tiles += picture->drawn[static_cast<std::size_t>(r * layer.width + c)];
        return;
    }
    SDL_Texture* tinted = nullptr;
    eachTile(m, layer, c0, c1, r0, r1, [&](int c, int r, const TileCell& cell, SDL_Texture* tex, TileRect s) {
        if (tex != tinted) {
            tinted = tex;
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, alpha);
        }
        SDL_Rect src{s.x, s.y, s.w, s.h};
        // Tiled anchors a tile bigger than the grid at the cell's bottom-left.
        SDL_FRect dst{base.x + static_cast<float>(c * tw), base.y + static_cast<float>((r + 1) * th - s.h),
                      static_cast<float>(s.w), static_cast<float>(s.h)};
        if (cell.flipH || cell.flipV || cell.flipD) {
            TileOrientation t = orientationOf(cell.flipH, cell.flipV, cell.flipD);
            copy(sdl_, tex, &src, dst, t.flipX, false, t.angle);
        } else {
            copyWithin(sdl_, tex, &src, &dst);
        }
        ++stats_.tiles;
        return true;
    });
}

// A layer's tiles nearly always come from one tile set: its image is looked up once per run of one.
template <class Visit>
void Renderer::eachTile(const TiledMap& m, const TiledLayer& layer, int c0, int c1, int r0, int r1, Visit&& visit) {
    const TiledTileset* lastSet = nullptr;
    SDL_Texture* tex = nullptr;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const TileCell& cell = layer.cell(c, r);
            if (cell.empty()) continue;
            auto ref = m.resolve(cell.gid);
            if (!ref) continue;
            if (ref->tileset != lastSet) {
                lastSet = ref->tileset;
                tex = texture(lastSet->image);
            }
            if (tex && !visit(c, r, cell, tex, ref->tileset->sourceRect(ref->localId))) return;
        }
    }
}

Renderer::LayerPicture& Renderer::layerPicture(TileMap& map, const TiledLayer& layer) {
    auto [it, made] = layerPictures_.try_emplace({&layer, map.tilesVersion()});
    if (made) it->second.texture = composeLayer(*map.dataIfLoaded(), layer, it->second.drawn);
    it->second.used = true;
    return it->second;
}

// The layer's tiles copied, not blended, into a clear picture: each pixel then holds the tile's own
// colour and alpha, and blending the picture over the view gives what blending each tile did. That
// holds while no tile reaches into another's cell; a layer with tiles larger than the grid, or one
// too large for a picture, is drawn tile by tile.
SDL_Texture* Renderer::composeLayer(const TiledMap& m, const TiledLayer& layer, std::vector<std::uint8_t>& drawn) {
    constexpr int MaxSide = 4096;
    const int tw = m.tileWidth, th = m.tileHeight;
    if (layer.width <= 0 || layer.height <= 0 || layer.width > MaxSide / tw || layer.height > MaxSide / th) return nullptr;
    if (layer.cells.size() != static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height)) return nullptr;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl_, &info) != 0 || (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0) return nullptr;
    const int w = layer.width * tw, h = layer.height * th;
    if ((info.max_texture_width > 0 && w > info.max_texture_width) || (info.max_texture_height > 0 && h > info.max_texture_height))
        return nullptr;
    struct Tile {
        int c, r;
        SDL_Texture* tex;
        SDL_Rect src;
        const TileCell* cell;
    };
    std::vector<Tile> tiles;
    bool fits = true;
    eachTile(m, layer, 0, layer.width - 1, 0, layer.height - 1, [&](int c, int r, const TileCell& cell, SDL_Texture* tex, TileRect s) {
        fits = s.w == tw && s.h == th;
        if (fits) tiles.push_back({c, r, tex, {s.x, s.y, s.w, s.h}, &cell});
        return fits;
    });
    if (!fits) return nullptr;
    SDL_Texture* picture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!picture) return nullptr;
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    SDL_SetRenderTarget(sdl_, picture);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    drawn.assign(layer.cells.size(), 0);
    SDL_Texture* set = nullptr;
    for (const Tile& t : tiles) {
        if (t.tex != set) {
            if (set) SDL_SetTextureBlendMode(set, SDL_BLENDMODE_BLEND);
            set = t.tex;
            SDL_SetTextureBlendMode(set, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(set, 255, 255, 255);
            SDL_SetTextureAlphaMod(set, 255);
        }
        const SDL_FRect dst{static_cast<float>(t.c * tw), static_cast<float>(t.r * th), static_cast<float>(tw), static_cast<float>(th)};
        if (t.cell->flipH || t.cell->flipV || t.cell->flipD) {
            TileOrientation o = orientationOf(t.cell->flipH, t.cell->flipV, t.cell->flipD);
            copy(sdl_, t.tex, &t.src, dst, o.flipX, false, o.angle);
        } else {
            SDL_RenderCopyF(sdl_, t.tex, &t.src, &dst);
        }
        drawn[static_cast<std::size_t>(t.r * layer.width + t.c)] = 1;
    }
    if (set) SDL_SetTextureBlendMode(set, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(sdl_, previous);
    return picture;
}

void Renderer::forgetStaticArt() {
    for (auto& [key, picture] : layerPictures_)
        if (picture.texture) SDL_DestroyTexture(picture.texture);
    layerPictures_.clear();
    if (vignetteView_) SDL_DestroyTexture(vignetteView_);
    vignetteView_ = nullptr;
}

void Renderer::dropUnusedLayerPictures() {
    for (auto it = layerPictures_.begin(); it != layerPictures_.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = layerPictures_.erase(it);
    }
}

// The small vignette stretched (smoothly) to the view once, not every frame: the same pixels, as
// SDL stretches a blended copy into a picture of its own before blending it.
SDL_Texture* Renderer::vignetteView() {
    if (vignetteView_ && vignetteW_ == targetW_ && vignetteH_ == targetH_) return vignetteView_;
    if (!vignette_) vignette_ = makeVignetteTexture();
    if (!vignette_) return nullptr;
    if (vignetteView_) SDL_DestroyTexture(vignetteView_);
    vignetteView_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, targetW_, targetH_);
    vignetteW_ = targetW_;
    vignetteH_ = targetH_;
    if (!vignetteView_) return vignette_;
    SDL_SetTextureBlendMode(vignetteView_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(vignetteView_, SDL_ScaleModeNearest);
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    SDL_SetRenderTarget(sdl_, vignetteView_);
    SDL_SetTextureBlendMode(vignette_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl_, vignette_, nullptr, nullptr);
    SDL_SetTextureBlendMode(vignette_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(sdl_, previous);
    return vignetteView_;
}

void Renderer::drawParticles(const ParticleSystem& ps, bool glow) {
    SheetImage* image = ps.sprite.empty() ? nullptr : sheetImage(ps.sprite.sheet);
    const SheetInfo* info = image ? image->info : nullptr;
    SDL_Texture* tex = image ? textureOf(*image) : nullptr;
    if (glow && !glow_) glow_ = makeGlowTexture();
    for (auto& p : ps.particles()) {
        Color c = ps.colorOf(p);
        float size = ps.sizeOf(p);
        if (c.a <= 0 || size <= 0) continue;
        Vec2 at = toTarget(p.position);
        float w = tex ? static_cast<float>(info->cellWidth) * size : size;
        float h = tex ? static_cast<float>(info->cellHeight) * size : size;
        if (glow && glow_) {
            float g = std::max(w, h) * 3.0f;
            SDL_FRect halo{at.x - g / 2, at.y - g / 2, g, g};
            SDL_SetTextureBlendMode(glow_, SDL_BLENDMODE_ADD);
            tint(glow_, {c.r, c.g, c.b, c.a * 0.45f});
            copyWithin(sdl_, glow_, nullptr, &halo);
        }
        SDL_FRect dst{roundPixel(at.x - w / 2), roundPixel(at.y - h / 2), std::max(1.0f, roundPixel(w)), std::max(1.0f, roundPixel(h))};
        if (tex) {
            int frame = std::min(p.frame, info->frameCount() - 1);
            PixelRect cell = info->cell(frame);
            SDL_Rect src{cell.x, cell.y, cell.w, cell.h};
            tint(tex, c);
            copyWithin(sdl_, tex, &src, &dst);
        } else {
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
            fillWithin(sdl_, &dst);
        }
        ++stats_.particles;
    }
}

void Renderer::drawSprite(const Sprite& sprite, ScreenRect dst, Color color, bool flipX, bool flipY, float degreesClockwise) {
    SheetImage* image = sprite.empty() ? nullptr : sheetImage(sprite.sheet);
    if (!image || sprite.frame >= image->info->frameCount()) return;
    SDL_Texture* tex = textureOf(*image);
    if (!tex) return;
    PixelRect c = image->info->cell(sprite.frame);
    SDL_Rect src{c.x, c.y, c.w, c.h};
    SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    tint(tex, color);
    copy(sdl_, tex, &src, d, flipX, flipY, degreesClockwise);
}

void Renderer::fillRect(ScreenRect rect, Color color) {
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, byte(color.r), byte(color.g), byte(color.b), byte(color.a));
    SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    fillWithin(sdl_, &r);
}

SDL_Texture* Renderer::makeShadowTexture() {
    const int w = 16, h = 6;
    return textureFromPixels(sdl_, w, h, [&](int x, int y) {
        float dx = (static_cast<float>(x) + 0.5f - w / 2.0f) / (w / 2.0f);
        float dy = (static_cast<float>(y) + 0.5f - h / 2.0f) / (h / 2.0f);
        float d = dx * dx + dy * dy;
        float a = d >= 1 ? 0 : 0.55f * (1 - d * d);
        return (static_cast<Uint32>(a * 255) << 24) | 0x0c0814u;
    }, false);
}

SDL_Texture* Renderer::makeGlowTexture() {
    const int n = 16;
    return textureFromPixels(sdl_, n, n, [&](int x, int y) {
        float dx = (static_cast<float>(x) + 0.5f - n / 2.0f) / (n / 2.0f);
        float dy = (static_cast<float>(y) + 0.5f - n / 2.0f) / (n / 2.0f);
        float d = std::sqrt(dx * dx + dy * dy);
        float a = d >= 1 ? 0 : (1 - d) * (1 - d);
        return (static_cast<Uint32>(a * 255) << 24) | 0xffffffu;
    }, true);
}

SDL_Texture* Renderer::makeVignetteTexture() {
    const int w = 64, h = 36;
    return textureFromPixels(sdl_, w, h, [&](int x, int y) {
        float dx = (static_cast<float>(x) + 0.5f - w / 2.0f) / (w / 2.0f);
        float dy = (static_cast<float>(y) + 0.5f - h / 2.0f) / (h / 2.0f);
        float d = std::sqrt(dx * dx * 0.85f + dy * dy);
        float t = clamp01((d - 0.55f) / 0.6f);
        float a = 0.78f * t * t;
        return (static_cast<Uint32>(a * 255) << 24) | 0x0a0612u;
    }, true);
}

bool Renderer::saveScreenshot(const std::filesystem::path& file, std::string& error) {
    SDL_SetRenderTarget(sdl_, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (ok) {
        // The frame is opaque; what the read-back leaves in alpha is not meant to be seen.
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xff000000u;
        }
        std::string png;
        ok = encodePng(s, png);
        if (ok) {
            // Through a temporary beside it, so a full disk leaves no partial picture.
            try {
                writeOutputFile(file, png);
            } catch (const std::exception& e) {
                SDL_FreeSurface(s);
                error = e.what();
                return false;
            }
        }
    }
    if (!ok) error = SDL_GetError();
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
