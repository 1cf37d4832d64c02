// Drawing the busiest shipped room in play at 1280 x 720 on the software renderer (the room, its
// sprites and particles, the game view scaled up, the user interface over it), against a bare SDL
// program making the same SDL calls: the same frame's calls recorded, then played back with
// nothing of the engine between them, its game view scaled up by its own whole-number loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>

#include "bench/GameInPlay.h"
#include "bench/Ratios.h"
#include "engine/core/Log.h"

namespace {

constexpr int RoomCount = 9;

// The room with the most tiles, sprites, particles and shadows drawn, entered last.
std::string busiestRoom(bench::GameInPlay& g) {
    std::string busiest = "Room 1";
    int most = g.drawn();
    for (int n = 2; n <= RoomCount; ++n) {
        const std::string room = "Room " + std::to_string(n);
        g.enter(room);
        if (int d = g.drawn(); d > most) {
            most = d;
            busiest = room;
        }
    }
    if (busiest != "Room " + std::to_string(RoomCount)) g.enter(busiest);
    return busiest;
}

void counters(benchmark::State& state, bench::GameInPlay& g, const std::string& room) {
    auto s = g.drawing.renderer().lastFrameStats();
    state.counters["tiles"] = s.tiles;
    state.counters["sprites"] = s.sprites;
    state.counters["particles"] = s.particles;
    state.counters["room"] = std::stoi(room.substr(5));
}

// Built once for both sides and every run Google Benchmark makes of them; kept to the end of the
// process, as a game keeps its world.
struct BusiestRoom {
    bench::GameInPlay game;
    std::string room;
    BusiestRoom() {
        engine::LogCapture quiet;
        if (!game.drawing.ok()) game.error = "no software renderer";  // checked before the first draw
        else room = busiestRoom(game);
        // A room that fails somewhere draws less, not faster.
        if (game.error.empty() && !quiet.errors().empty()) game.error = quiet.errors().front();
    }
};
BusiestRoom& busiest() {
    static auto* b = new BusiestRoom;
    return *b;
}

void DrawRoomInPlay(benchmark::State& state) {
    auto& [g, room] = busiest();
    if (!g.error.empty()) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    for (auto _ : state) g.drawing.draw();
    counters(state, g, room);
}

void BareSdlDrawRoom(benchmark::State& state) {
    auto& [g, room] = busiest();
    if (!g.error.empty()) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    const auto calls = g.drawing.record();
    const auto how = g.drawing.scaling();
    // The played-back frame must be the game's frame, pixel for pixel, or it is not the same work.
    SDL_Surface* out = how.output;
    std::vector<Uint8> game(static_cast<std::size_t>(out->pitch * out->h));
    std::memcpy(game.data(), out->pixels, game.size());
    SDL_FillRect(out, nullptr, 0);
    g.drawing.replay(calls, how);
    if (std::memcmp(game.data(), out->pixels, game.size()) != 0) {
        state.SkipWithError("the played-back frame differs from the game's");
        return;
    }
    for (auto _ : state) g.drawing.replay(calls, how);
    counters(state, g, room);
    state.counters["calls"] = static_cast<double>(calls.size());
}

// The same frame the fastest way SDL alone offers: the game's frame as SDL calls, with every
// picture the interface stretches made once at its drawn size beforehand, so that each frame
// copies without scaling; the static layers are composed once (each tile layer one copy, the
// vignette at the view's size) and the view scaled up once, by a loop of its own. Checked pixel
// for pixel against the game's frame.
struct FastestFrame {
    std::vector<bench::DrawCall> calls;
    std::vector<SDL_Texture*> made;
    FastestFrame() = default;
    FastestFrame(const FastestFrame&) = delete;
    FastestFrame& operator=(const FastestFrame&) = delete;
    ~FastestFrame() {
        for (SDL_Texture* t : made) SDL_DestroyTexture(t);
    }
};

// A stretched copy on the output made once at its drawn size, or null when it is not one.
SDL_Texture* prescaled(SDL_Renderer* sdl, const bench::DrawCall& c) {
    const int w = static_cast<int>(c.dst.w), h = static_cast<int>(c.dst.h);  // SDL truncates, as here
    SDL_ScaleMode mode{};
    if (!c.hasSrc || !c.hasDst || (w == c.src.w && h == c.src.h) || w <= 0 || h <= 0 ||
        SDL_GetTextureScaleMode(c.texture, &mode) != 0 || mode != SDL_ScaleModeNearest)
        return nullptr;
    SDL_Texture* once = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!once) return nullptr;
    SDL_SetRenderTarget(sdl, once);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(c.texture, 255);
    const SDL_Rect whole{0, 0, w, h};
    SDL_RenderCopy(sdl, c.texture, &c.src, &whole);
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_SetTextureScaleMode(once, SDL_ScaleModeNearest);
    return once;
}

// Each stretched copy of the interface replaced by a plain copy of a picture made once, where that
// leaves the frame the same (SDL blends a stretched copy and a plain one with different roundings,
// so a picture with partly transparent pixels cannot be made once without changing the frame).
void prescale(bench::GameInPlay& g, const bench::ScaleUp& how, const std::vector<Uint8>& game, FastestFrame& frame) {
    SDL_Renderer* sdl = g.drawing.sdl();
    SDL_Surface* out = how.output;
    SDL_Texture* target = nullptr;
    for (bench::DrawCall& c : frame.calls) {
        if (c.kind == bench::DrawCall::Kind::SetTarget) target = c.texture;
        if (c.kind != bench::DrawCall::Kind::Copy || target) continue;
        SDL_Texture* once = prescaled(sdl, c);
        if (!once) continue;
        const bench::DrawCall stretched = c;
        c.texture = once;
        c.src = {0, 0, static_cast<int>(c.dst.w), static_cast<int>(c.dst.h)};
        c.dst = {std::trunc(c.dst.x), std::trunc(c.dst.y), static_cast<float>(c.src.w), static_cast<float>(c.src.h)};
        g.drawing.replay(frame.calls, how);
        if (std::memcmp(game.data(), out->pixels, game.size()) == 0) {
            frame.made.push_back(once);
        } else {
            c = stretched;
            SDL_DestroyTexture(once);
        }
    }
}

// Made once from the busiest room's frame, kept to the end of the process with the room;
// `draw()` is the reference's side of the comparison, the game's being `drawing.draw()`.
struct Fastest {
    FastestFrame frame;
    bench::ScaleUp how;
    std::string error;
    bench::GameInPlay* game = nullptr;

    explicit Fastest(bench::GameInPlay& g) : game(&g) {
        if (!g.error.empty()) {
            error = g.error;
            return;
        }
        frame.calls = g.drawing.record();
        how = g.drawing.scaling();
        SDL_Surface* out = how.output;
        std::vector<Uint8> drawn(static_cast<std::size_t>(out->pitch * out->h));
        std::memcpy(drawn.data(), out->pixels, drawn.size());
        prescale(g, how, drawn, frame);
        SDL_FillRect(out, nullptr, 0);
        draw();
        if (std::memcmp(drawn.data(), out->pixels, drawn.size()) != 0) error = "the fastest frame differs from the game's";
    }
    void draw() { game->drawing.replay(frame.calls, how); }
};
Fastest& fastest() {
    static auto* f = new Fastest(busiest().game);
    return *f;
}

void BareSdlFastestDrawRoom(benchmark::State& state) {
    auto& f = fastest();
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    for (auto _ : state) f.draw();
    counters(state, *f.game, busiest().room);
    state.counters["prescaled"] = static_cast<double>(f.frame.made.size());
}

BENCHMARK(DrawRoomInPlay)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BareSdlFastestDrawRoom)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BareSdlDrawRoom)->Unit(benchmark::kMicrosecond)->UseRealTime();

const bench::AddRatio draw("draw_room_vs_bare_sdl", "DrawRoomInPlay/real_time", "BareSdlDrawRoom/real_time", 1.3);
const bench::AddRatio toFastest("draw_room_vs_fastest_bare_sdl", "DrawRoomInPlay/real_time", "BareSdlFastestDrawRoom/real_time", 1.3);

}  // namespace
