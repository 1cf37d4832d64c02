/*
 * Draws canvases and world-space labels with SDL. A canvas is laid out, then a painter walks its
 * tree parent first, multiplying group alphas on the way down and setting open dropdown lists
 * aside to be painted last. Text of both kinds goes through one cache, kept as a World service,
 * that holds a white image per line and pixel size and has it tinted at each draw.
 */
#include "engine/ui/UIDraw.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MotionInterpolation.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIDropdown.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UIText.h"

namespace engine {

namespace {
// Clamps before scaling, so a channel out of range saturates instead of wrapping: 0.5 gives 128
// and 1.7 gives 255.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

// Text images by string and pixel size, made with the shipped font and kept while they are used.
class TextCache {
public:
    explicit TextCache(SDL_Renderer* sdl, FontSearch font) : sdl_(sdl), font_(std::move(font)) {}
    ~TextCache() {
        for (auto& [key, e] : entries_)
            if (e.texture) SDL_DestroyTexture(e.texture);
        for (auto& [size, f] : fonts_)
            if (f) TTF_CloseFont(f);
    }
    // The cache owns its textures and fonts; a copy would destroy them a second time.
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // A borrowed view: the cache keeps the texture and may destroy it in a later call of line, so
    // draw it before asking for another. A null texture means there is nothing to draw, as for an
    // empty line.
    struct Image {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    SDL_Renderer* renderer() const { return sdl_; }

    // Opens a font once per pixel size. A failure is stored as null as well, so a missing font is
    // not searched for again at every draw of that size.
    TTF_Font* font(int px) {
        if (auto it = fonts_.find(px); it != fonts_.end()) return it->second;
        if (!TTF_WasInit() && TTF_Init() != 0) {
            failOnce(std::string("ui: cannot start the font library: ") + TTF_GetError());
            return fonts_[px] = nullptr;
        }
        if (!font_.ok()) {
            failOnce("ui: " + font_.error);
            return fonts_[px] = nullptr;
        }
        TTF_Font* f = TTF_OpenFont(font_.file.string().c_str(), px);
        if (!f) failOnce("ui: cannot open the font " + font_.file.string() + ": " + TTF_GetError());
        return fonts_[px] = f;
    }

    // Drawn in white so that one image serves every colour, since tinting multiplies. Lines
    // without an image are cached too.
    Image line(const std::string& text, int px) {
        auto key = std::make_pair(text, px);
        if (auto it = entries_.find(key); it != entries_.end()) return it->second;
        if (entries_.size() > 512) clear();  // menus hold a few dozen labels; a flood of new ones starts over
        Image img;
        if (TTF_Font* f = font(px); f && !text.empty()) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
            if (s) {
                img.texture = SDL_CreateTextureFromSurface(sdl_, s);
                img.w = s->w;
                img.h = s->h;
                // The texture has its own copy of the pixels, so the surface can go whether or not
                // the texture was made.
                SDL_FreeSurface(s);
            }
        }
        return entries_[key] = img;
    }

    // Falls back to the pixel size without a font, so callers still get a usable line step.
    int lineHeight(int px) {
        TTF_Font* f = font(px);
        return f ? TTF_FontLineSkip(f) : px;
    }

private:
    void clear() {
        for (auto& [key, e] : entries_)
            if (e.texture) SDL_DestroyTexture(e.texture);
        entries_.clear();
    }
    // One flag covers every kind of failure: the first is logged and later ones stay silent, or a
    // label drawn each frame would flood the log.
    void failOnce(const std::string& line) {
        if (failed_) return;
        failed_ = true;
        logError(line);
    }
    SDL_Renderer* sdl_;
    FontSearch font_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, Image> entries_;
    bool failed_ = false;
};

}  // namespace

namespace {

TextCache& textCache(World& world, Renderer& r) {
    auto* c = world.service<TextCache>();
    // SDL textures belong to the renderer that made them, so a cache built for another renderer is
    // replaced.
    if (!c || c->renderer() != r.sdl()) {
        auto made = std::make_shared<TextCache>(r.sdl(), findUiFont(r.contentRoot()));
        world.setService<TextCache>(made);
        c = made.get();
    }
    return *c;
}

// Keeps empty parts, so the result has at least one entry: two words with two newlines between
// them give three parts, the middle one empty.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) return out;
        start = nl + 1;
    }
}

// Centres the block of lines vertically in the box and aligns each line by itself. Nothing is
// wrapped or clipped, so long text runs past the box.
void drawText(TextCache& cache, const std::string& text, float pixelSize, ScreenRect box, TextAlignment align,
              Color color) {
    if (text.empty() || color.a <= 0) return;
    int px = std::max(1, static_cast<int>(std::lround(pixelSize)));
    auto parts = lines(text);
    int lh = cache.lineHeight(px);
    // Two lines of 15 pixels in a box 40 high start 5 below its top; a block taller than the box
    // sticks out equally above and below.
    float y = box.y + (box.h - static_cast<float>(lh * static_cast<int>(parts.size()))) / 2;
    for (auto& part : parts) {
        auto img = cache.line(part, px);
        if (img.texture) {
            float x = box.x;
            if (align == TextAlignment::Center) x = box.x + (box.w - static_cast<float>(img.w)) / 2;
            else if (align == TextAlignment::Right) x = box.x + box.w - static_cast<float>(img.w);
            // Labels with the same words and size share this texture, so blend mode, tint and
            // alpha are set anew before every copy.
            SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(img.texture, byte(color.r), byte(color.g), byte(color.b));
            SDL_SetTextureAlphaMod(img.texture, byte(color.a));
            // Centring can land on half pixels; whole ones keep the glyphs sharp.
            SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(img.w), static_cast<float>(img.h)};
            SDL_RenderCopyF(cache.renderer(), img.texture, nullptr, &dst);
        }
        // Moves on for lines without an image too, so blank lines keep their height.
        y += static_cast<float>(lh);
    }
}

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Borders keep their art size (times the canvas scale); edges and centre stretch.
void drawSliced(Renderer& r, const Sprite& sprite, ScreenRect dst, Color color, int border, float scale) {
    const SheetInfo* info = r.sheet(sprite.sheet);
    if (!info || sprite.frame >= info->frameCount()) return;
    SDL_Texture* tex = r.texture(info->file);
    if (!tex) return;
    PixelRect c = info->cell(sprite.frame);
    // At most half the cell, so opposite borders cannot overlap in the art.
    int b = std::min({border, c.w / 2, c.h / 2});
    // The same limit on screen: a border of 8 at scale 3 wants 24 pixels, but a box 40 high allows
    // 20.
    float bs = std::min({static_cast<float>(b) * scale, dst.w / 2, dst.h / 2});
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, byte(color.r), byte(color.g), byte(color.b));
    SDL_SetTextureAlphaMod(tex, byte(color.a));
    // Four cuts per axis make nine patches, patch (i, j) lying between cuts i and i + 1, j and j +
    // 1. A cell 12 wide with border 4 is cut at 0, 4, 8, 12; in a box 60 wide at scale 2 these map
    // to 0, 8, 52, 60.
    const int sx[4] = {c.x, c.x + b, c.x + c.w - b, c.x + c.w};
    const int sy[4] = {c.y, c.y + b, c.y + c.h - b, c.y + c.h};
    const float dx[4] = {dst.x, dst.x + bs, dst.x + dst.w - bs, dst.x + dst.w};
    const float dy[4] = {dst.y, dst.y + bs, dst.y + dst.h - bs, dst.y + dst.h};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            SDL_Rect s{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            SDL_FRect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            // Patches without area are skipped: a zero border leaves only the centre, and a box
            // just two borders wide has no middle.
            if (s.w > 0 && s.h > 0 && d.w > 0 && d.h > 0) SDL_RenderCopyF(r.sdl(), tex, &s, &d);
        }
}

// The state of one pass over one canvas, k being output pixels per canvas unit. drawCanvas fills
// it by position, so the order of the fields matters.
struct CanvasPainter {
    Canvas& canvas;
    Renderer& r;
    TextCache& text;
    float k;
    Vec2 screen;
    // Open lists met on the walk, each with the alpha in force at its dropdown.
    std::vector<std::pair<UIDropdown*, float>> popups;

    // Canvas rectangles start at their lower edge and screen boxes at the top, hence c.y + c.h. At
    // 1280x720 and k = 2, {-50, 10, 100, 20} becomes {540, 300, 200, 40}.
    ScreenRect toScreen(const CanvasRect& c) const {
        return {std::round(screen.x / 2 + c.x * k), std::round(screen.y / 2 - (c.y + c.h) * k), std::round(c.w * k),
                std::round(c.h * k)};
    }

    void focusFrame(ScreenRect box, float alpha) {
        // The line is at least one pixel thick and lies outside the box: at k = 3 it is 3 thick
        // and starts 6 out, leaving a gap of 3.
        const float t = std::max(1.0f, std::round(k)), m = 2 * t;
        const ScreenRect outer{box.x - m, box.y - m, box.w + 2 * m, box.h + 2 * m};
        const Color gold{1, 0.84f, 0.4f, alpha};
        r.fillRect({outer.x, outer.y, outer.w, t}, gold);
        r.fillRect({outer.x, outer.y + outer.h - t, outer.w, t}, gold);
        r.fillRect({outer.x, outer.y, t, outer.h}, gold);
        r.fillRect({outer.x + outer.w - t, outer.y, t, outer.h}, gold);
    }

    // Paints back to front: image, focus frame, text, then the dropdown caption. An object without
    // a UIRect draws nothing itself, but subtree still visits its children.
    void element(SceneObject& o, float alpha) {
        auto* rect = o.get<UIRect>();
        if (!rect) return;
        ScreenRect box = toScreen(rect->visibleRect());
        auto* selectable = o.get<UISelectable>();
        // A disabled control is treated as absent: no state tint, no state sprite and no focus
        // frame.
        if (selectable && !selectable->enabled()) selectable = nullptr;
        Color fade{1, 1, 1, alpha};
        if (auto* image = o.get<UIImage>(); image && image->enabled()) {
            Color c = times(image->color, fade);
            if (selectable) c = times(c, selectable->stateTint());
            Sprite s = selectable ? selectable->displayedSprite(image->sprite) : image->sprite;
            if (c.a > 0) {
                if (s.empty()) r.fillRect(box, c);
                else if (image->slice > 0) drawSliced(r, s, box, c, image->slice, k);
                else r.drawSprite(s, box, c);
            }
        }
        // A control with no highlighted art of its own (a slider, a switch, a list) shows it is
        // selected by a frame around it.
        if (selectable && selectable->isSelected() && selectable->highlightedSprite.empty()) focusFrame(box, alpha);
        if (auto* label = o.get<UIText>(); label && label->enabled())
            drawText(text, label->text, label->fontSize * k, box, label->alignment, times(label->color, fade));
        if (auto* dd = o.get<UIDropdown>(); dd && dd->enabled()) {
            ScreenRect inner{box.x + 4 * k, box.y, box.w - 8 * k, box.h};
            drawText(text, dd->caption(), dd->fontSize * k, inner, TextAlignment::Left, times(dd->textColor, fade));
            // Only noted here, since elements drawn later would cover the list. The raycast
            // likewise tries open lists before the other elements of the canvas.
            if (dd->isOpen()) popups.emplace_back(dd, alpha);
        }
    }

    void subtree(SceneObject& o, float alpha) {
        for (auto* child : o.children()) {
            if (!child->activeSelf()) continue;
            float a = alpha;
            // Several groups multiply, on one object as well as down the tree: 0.5 inside 0.5
            // shows at 0.25.
            for (auto& c : child->components())
                if (auto* g = dynamic_cast<UIGroup*>(c.get()); g && g->enabled()) a *= clamp01(g->alpha);
            if (a <= 0) continue;  // alphas multiply: nothing below is visible either
            element(*child, a);
            subtree(*child, a);
        }
    }

    void popupLists() {
        for (auto [dd, alpha] : popups) {
            ScreenRect list = toScreen(dd->listRect());
            r.fillRect(list, times(dd->listColor, {1, 1, 1, alpha}));
            // Rounded once and used as both height and step, so rows are evenly spaced on whole
            // pixels: 15 units at k = 1.5 make 23.
            float ih = std::round(dd->itemHeight * k);
            for (std::size_t i = 0; i < dd->options.size(); ++i) {
                ScreenRect row{list.x + 4 * k, list.y + static_cast<float>(i) * ih, list.w - 8 * k, ih};
                Color c = static_cast<int>(i) == dd->highlighted() ? Color{1, 0.84f, 0.4f, alpha} : times(dd->textColor, {1, 1, 1, alpha});
                drawText(text, dd->options[i], dd->fontSize * k, row, TextAlignment::Left, c);
            }
        }
    }
};
}  // namespace

void drawCanvas(Canvas& canvas, Renderer& r) {
    for (SceneObject* p = canvas.object().parent(); p; p = p->parent())
        if (p->get<Canvas>()) return;  // a nested canvas is drawn as part of its parent
    // Laid out again right before drawing, as objects may have changed since the start of the
    // frame.
    canvas.layout();
    // The walk reads groups on the children only, so the alpha at the canvas object has to be the
    // starting value.
    float alpha = UIGroup::alphaAt(canvas.object());
    if (alpha <= 0) return;
    CanvasPainter painter{canvas, r, textCache(canvas.world(), r), canvas.scale(), canvas.screenSize(), {}};
    painter.subtree(canvas.object(), alpha);
    painter.popupLists();
}

void drawWorldText(WorldText& t, Renderer& r) {
    if (t.text.empty()) return;
    Vec3 at = MotionInterpolation::drawnPosition(t.world(), t.object());
    Vec2 p = r.worldToScreen(at.xy());
    float px = t.fontSize * r.pixelScale();
    auto& cache = textCache(t.world(), r);
    // A dark plate behind the words keeps them readable on any art, a boss's glow included.
    const int ipx = std::max(1, static_cast<int>(std::lround(px)));
    const auto parts = lines(t.text);
    float textW = 0;
    // Measured on the cached images at the size drawText rounds to, so the plate fits the very
    // lines drawn on it. A width of 0 means no line has an image, and no plate is drawn.
    for (auto& part : parts) textW = std::max(textW, static_cast<float>(cache.line(part, ipx).w));
    const float textH = static_cast<float>(cache.lineHeight(ipx) * static_cast<int>(parts.size()));
    // At 20 pixels the padding is 8: the plate reaches 8 beyond the text left and right, and 4
    // above and below.
    const float pad = std::round(px * 0.4f);
    if (textW > 0)
        r.fillRect({std::round(p.x - textW / 2 - pad), std::round(p.y - textH / 2 - pad / 2), std::round(textW + 2 * pad),
                    std::round(textH + pad)},
                   {0.04f, 0.03f, 0.07f, 0.72f * clamp01(t.color.a)});
    float w = 4096;  // wide enough for any label; the text is centred on the point
    // The box is centred on the point in both directions, so text with more lines grows evenly up
    // and down from it.
    drawText(cache, t.text, px, {p.x - w / 2, p.y - px, w, 2 * px}, TextAlignment::Center, t.color);
}

}  // namespace engine
