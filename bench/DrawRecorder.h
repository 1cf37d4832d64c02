#pragma once
// The SDL drawing calls the engine makes, written down as they happen and played back later with
// nothing of the engine in between: the bare-SDL side of the drawing benchmarks. The benchmarks
// binary is linked with --wrap for each of these calls, so the engine's own code is unchanged.
#include <SDL.h>

#include <vector>

namespace bench {

struct DrawCall {
    enum class Kind { SetTarget, SetClip, Clear, Copy, CopyEx, Fill, ReadBack } kind;
    SDL_Texture* texture = nullptr;  // the texture drawn, or the target set
    bool hasSrc = false, hasDst = false, hasClip = false;
    SDL_Rect src{}, clip{};  // a read-back's src is the whole view read
    SDL_FRect dst{};
    double angle = 0;
    SDL_FPoint centre{};
    bool hasCentre = false;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;  // texture mods, or the draw colour
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint32 format = 0;  // of a read-back
};

// Records every wrapped call while alive (one at a time).
class DrawRecording {
public:
    DrawRecording();
    ~DrawRecording();
    DrawRecording(const DrawRecording&) = delete;
    DrawRecording& operator=(const DrawRecording&) = delete;
    std::vector<DrawCall> calls;
};

// A read-back of the game view marks where the picture is scaled up into the output; `scaleUp`
// then gets the pixels read.
struct ScaleUp {
    SDL_Surface* output = nullptr;
    int x0 = 0, y0 = 0, scale = 1;  // where the view's top-left corner lands, and output pixels per art pixel
    SDL_Rect clip{};
};
void scaleUp(const ScaleUp& how, const std::vector<Uint32>& view, int viewW);

// Plays the calls back on `sdl` through SDL alone, scaling up as `how` says at the read-back.
void replay(SDL_Renderer* sdl, const std::vector<DrawCall>& calls, const ScaleUp& how, std::vector<Uint32>& scratch);

}  // namespace bench
