// Drawing the busiest shipped room in play at 1280 x 720 on the software renderer (the room, its
// sprites and particles, the game view scaled up, the user interface over it), against a bare SDL
// program making the same SDL calls: the same frame's calls recorded, then played back with
// nothing of the engine between them, its game view scaled up by its own whole-number loop.
#include <benchmark/benchmark.h>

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

BENCHMARK(DrawRoomInPlay)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BareSdlDrawRoom)->Unit(benchmark::kMicrosecond)->UseRealTime();

const bench::AddRatio draw("draw_room_vs_bare_sdl", "DrawRoomInPlay/real_time", "BareSdlDrawRoom/real_time", 1.3);

}  // namespace
