/*
 * Keeps a list of the SDL drawing calls a frame makes and can play that list back without the code
 * that made them. The linker sends each wrapped SDL call to its __wrap_ function, which adds an
 * entry while a recording is on and then forwards to the real SDL function, so the frame is drawn
 * as usual. Colours and blend modes are set by calls that are not wrapped, so they are read at
 * each draw and stored with it. Playback goes straight to the real functions, and does its own
 * scaling where the frame read its view back.
 */
#include "bench/DrawRecorder.h"

#include <algorithm>
#include <cstring>

extern "C" {
// With the linker's --wrap option for a name, __real_NAME is SDL's own function and calls to NAME
// land in __wrap_NAME. Each function declared here needs that option, or the link fails.
int __real_SDL_SetRenderTarget(SDL_Renderer*, SDL_Texture*);
int __real_SDL_RenderSetClipRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_RenderClear(SDL_Renderer*);
int __real_SDL_RenderCopy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
int __real_SDL_RenderCopyF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
int __real_SDL_RenderCopyExF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double, const SDL_FPoint*,
                             SDL_RendererFlip);
int __real_SDL_RenderFillRectF(SDL_Renderer*, const SDL_FRect*);
int __real_SDL_RenderReadPixels(SDL_Renderer*, const SDL_Rect*, Uint32, void*, int);
}

namespace bench {

namespace {
// Null while nothing records. It points into the live DrawRecording, owns nothing and has no lock,
// so recording and drawing belong on one thread.
std::vector<DrawCall>* recording = nullptr;

DrawCall drawState(SDL_Renderer* r, DrawCall::Kind kind) {
    DrawCall c{kind};
    SDL_GetRenderDrawColor(r, &c.r, &c.g, &c.b, &c.a);
    SDL_GetRenderDrawBlendMode(r, &c.blend);
    return c;
}

// The rectangles are copied because the caller's may be gone by playback, and the flags remember a
// null one, which means the whole texture or target. The texture is only pointed at, so it must
// outlive the recorded calls.
DrawCall copyOf(DrawCall::Kind kind, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
    DrawCall c{kind, t};
    SDL_GetTextureColorMod(t, &c.r, &c.g, &c.b);
    SDL_GetTextureAlphaMod(t, &c.a);
    SDL_GetTextureBlendMode(t, &c.blend);
    if (src) c.src = *src;
    if (dst) c.dst = *dst;
    c.hasSrc = src != nullptr;
    c.hasDst = dst != nullptr;
    return c;
}

void setDrawState(SDL_Renderer* r, const DrawCall& c) {
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(r, c.blend);
}

void setTextureState(const DrawCall& c) {
    SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(c.texture, c.a);
    SDL_SetTextureBlendMode(c.texture, c.blend);
}
}  // namespace

// The address of the member is kept, so the object must stay in place while it lives. One
// recording at a time: a second would take over the pointer, and its end would clear it.
DrawRecording::DrawRecording() { recording = &calls; }
DrawRecording::~DrawRecording() { recording = nullptr; }

// Writes each view pixel as a block of k by k output pixels, limited to the clip. The view's
// corner (x0, y0) may lie left of or above the clip but not past its start, and both sides use
// 4-byte pixels.
void scaleUp(const ScaleUp& how, const std::vector<Uint32>& view, int viewW) {
    const int k = how.scale;
    const std::size_t rowBytes = static_cast<std::size_t>(how.clip.w) * 4;
    for (int y = how.clip.y; y < how.clip.y + how.clip.h; ++y) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(how.output->pixels) + y * how.output->pitch) + how.clip.x;
        // Rows of one block are alike, so later ones copy the output row above. The clip's first
        // row is built even in mid-block, since the row above it is outside the clip. With k 4, y0
        // -6 and clip.y 0, row 0 is built from view row 1, row 1 is copied and row 2 starts view
        // row 2.
        if (y > how.clip.y && (y - how.y0) % k != 0) {
            std::memcpy(out, reinterpret_cast<Uint8*>(out) - how.output->pitch, rowBytes);
            continue;
        }
        const Uint32* in = view.data() + static_cast<std::size_t>((y - how.y0) / k) * static_cast<std::size_t>(viewW);
        const int skipped = how.clip.x - how.x0;  // output pixels of the view left of the clip
        const Uint32* pixel = in + skipped / k;
        // The first block may be cut by the clip. With k 4, x0 -6 and a clip from 0 of width 20, 6
        // pixels are skipped: view pixel 1 fills 2, four whole runs reach 18, and view pixel 6
        // fills the last 2.
        int x = std::min(k - skipped % k, how.clip.w);
        std::fill_n(out, x, *pixel++);
        // Whole runs with the scale known to the compiler, so that it stores them as vectors.
        const int runs = (how.clip.w - x) / k;
        if (k == 4) {
            for (int i = 0; i < runs; ++i, x += 4, ++pixel) out[x] = out[x + 1] = out[x + 2] = out[x + 3] = *pixel;
        } else {
            for (int i = 0; i < runs; ++i, x += k) std::fill_n(out + x, k, *pixel++);
        }
        std::fill(out + x, out + how.clip.w, *pixel);
    }
}

// Calling the real functions keeps playback out of any recording, which could otherwise grow the
// list being walked. The renderer and textures are left with the last state set here.
void replay(SDL_Renderer* sdl, const std::vector<DrawCall>& calls, const ScaleUp& how, std::vector<Uint32>& scratch) {
    using K = DrawCall::Kind;
    for (const DrawCall& c : calls) {
        switch (c.kind) {
            case K::SetTarget: __real_SDL_SetRenderTarget(sdl, c.texture); break;
            case K::SetClip: __real_SDL_RenderSetClipRect(sdl, c.hasClip ? &c.clip : nullptr); break;
            case K::Clear:
                setDrawState(sdl, c);
                __real_SDL_RenderClear(sdl);
                break;
            case K::Fill:
                setDrawState(sdl, c);
                __real_SDL_RenderFillRectF(sdl, &c.dst);
                break;
            // Copies with whole-number rectangles are recorded as this kind too, and play back
            // through the float function.
            case K::Copy:
                setTextureState(c);
                __real_SDL_RenderCopyF(sdl, c.texture, c.hasSrc ? &c.src : nullptr, c.hasDst ? &c.dst : nullptr);
                break;
            case K::CopyEx:
                setTextureState(c);
                __real_SDL_RenderCopyExF(sdl, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst, c.angle,
                                         c.hasCentre ? &c.centre : nullptr, c.flip);
                break;
            case K::ReadBack:
                // The buffer is the caller's, so its memory is reused from one playback to the
                // next. Its rows are packed, hence a pitch of width times 4.
                scratch.resize(static_cast<std::size_t>(c.src.w) * static_cast<std::size_t>(c.src.h));
                __real_SDL_RenderReadPixels(sdl, nullptr, c.format, scratch.data(), c.src.w * 4);
                scaleUp(how, scratch, c.src.w);
                break;
        }
    }
}

}  // namespace bench

using bench::DrawCall;
using bench::recording;

extern "C" {
int __wrap_SDL_SetRenderTarget(SDL_Renderer* r, SDL_Texture* t) {
    if (recording) recording->push_back({DrawCall::Kind::SetTarget, t});
    return __real_SDL_SetRenderTarget(r, t);
}

int __wrap_SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* clip) {
    if (recording) {
        DrawCall c{DrawCall::Kind::SetClip};
        if (clip) c.clip = *clip;
        c.hasClip = clip != nullptr;
        recording->push_back(c);
    }
    return __real_SDL_RenderSetClipRect(r, clip);
}

int __wrap_SDL_RenderClear(SDL_Renderer* r) {
    if (recording) recording->push_back(bench::drawState(r, DrawCall::Kind::Clear));
    return __real_SDL_RenderClear(r);
}

int __wrap_SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
    // A fill without a rectangle is forwarded but not recorded, as playback passes dst without a
    // flag for a missing one.
    if (recording && rect) {
        DrawCall c = bench::drawState(r, DrawCall::Kind::Fill);
        c.dst = *rect;
        recording->push_back(c);
    }
    return __real_SDL_RenderFillRectF(r, rect);
}

int __wrap_SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst) {
    if (recording) {
        SDL_FRect d{};
        if (dst) d = {static_cast<float>(dst->x), static_cast<float>(dst->y), static_cast<float>(dst->w), static_cast<float>(dst->h)};
        recording->push_back(bench::copyOf(DrawCall::Kind::Copy, t, src, dst ? &d : nullptr));
    }
    return __real_SDL_RenderCopy(r, t, src, dst);
}

int __wrap_SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
    if (recording) recording->push_back(bench::copyOf(DrawCall::Kind::Copy, t, src, dst));
    return __real_SDL_RenderCopyF(r, t, src, dst);
}

int __wrap_SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst, double angle,
                             const SDL_FPoint* centre, SDL_RendererFlip flip) {
    if (recording && dst) {
        DrawCall c = bench::copyOf(DrawCall::Kind::CopyEx, t, src, dst);
        c.angle = angle;
        c.flip = flip;
        if (centre) c.centre = *centre;
        c.hasCentre = centre != nullptr;
        recording->push_back(c);
    }
    return __real_SDL_RenderCopyExF(r, t, src, dst, angle, centre, flip);
}

int __wrap_SDL_RenderReadPixels(SDL_Renderer* r, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch) {
    SDL_Texture* view = SDL_GetRenderTarget(r);
    if (recording && view) {  // the game view being read for scaling, not a screenshot of the output
        DrawCall c{DrawCall::Kind::ReadBack};
        int w = 0, h = 0;
        SDL_QueryTexture(view, nullptr, nullptr, &w, &h);
        // Here src holds the view's size, which playback needs for its buffer. The caller's pixels
        // and pitch are not kept, because playback reads into its own memory.
        c.src = {0, 0, w, h};
        c.format = format;
        recording->push_back(c);
    }
    return __real_SDL_RenderReadPixels(r, rect, format, pixels, pitch);
}
}
