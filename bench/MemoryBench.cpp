// Resident memory over 1000 real door transitions through the shipped rooms, drawn as played: the
// player is put a step from a door and walks into it, the door saves the room being left and takes it to the next (loaded
// fresh, or rebuilt from memory when it was visited before) behind the cover, and the new room
// plays until the cover has lifted. It walks from the first room to the last and back, again and again.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/GameInPlay.h"
#include "bench/Ratios.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "game/player/Player.h"
#include "game/state/Door.h"

namespace {

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct DoorWalk {
    bench::GameInPlay game;
    bool forward = true;
    std::string error;

    // The door onward in the current direction; at either end of the chain, the way back.
    game::Door* nextDoor() {
        const std::string here = game.world.scenes().activeName();
        const int number = std::stoi(here.substr(5));
        game::Door* back = nullptr;
        for (auto* d : game.world.findAll<game::Door>()) {
            if (d->goToScene.size() < 6) continue;
            const int to = std::stoi(d->goToScene.substr(5));
            if ((to > number) == forward) return d;
            back = d;
        }
        forward = !forward;
        return back;
    }

    bool transition() {
        game::Door* door = nextDoor();
        auto* player = game.world.find("Player");
        if (!door || !player) {
            error = "no door or no player in " + game.world.scenes().activeName();
            return false;
        }
        const std::string to = door->goToScene;
        player->require<game::Player>().untouchable = true;
        // A step inside the room from the door, then walk into it, as a player does.
        const engine::Vec3 at = door->object().position();
        const bool leftWall = at.x < 16;  // the rooms are at most 32 wide
        player->setPosition(at + engine::Vec3{leftWall ? 1.5f : -1.5f, 0, 0});
        if (auto* body = player->get<engine::RigidBody>()) body->setVelocity({0, 0});
        auto& input = *game.world.service<engine::Input>();
        const char* key = leftWall ? "A" : "D";
        input.keyDown(key);
        for (int frames = 0; game.world.scenes().activeName() != to; ++frames) {
            if (frames == 300) {
                error = "the door to " + to + " did not lead there";
                return false;
            }
            game.world.step(1.0 / 60.0);
        }
        input.keyUp(key);
        game.world.stepFrames(20);  // the cover lifts
        return true;
    }
};

void RoomTransitions(benchmark::State& state) {
    for (auto _ : state) {
        engine::LogCapture quiet;
        DoorWalk walk;
        if (!walk.game.error.empty() || !walk.game.drawing.ok()) {
            state.SkipWithError(walk.game.error.empty() ? "no software renderer" : walk.game.error.c_str());
            return;
        }
        double after10 = 0;
        for (int i = 0; i < 1000; ++i) {
            if (!walk.transition()) {
                state.SkipWithError(walk.error.c_str());
                return;
            }
            if (i == 9) after10 = residentMiB();
        }
        const double after1000 = residentMiB();
        state.counters["MiB_after_10"] = after10;
        state.counters["MiB_after_1000"] = after1000;
        state.counters["errors"] = static_cast<double>(quiet.errors().size());
        if (!quiet.errors().empty()) {
            state.SkipWithError(quiet.errors().front().c_str());
            return;
        }
        bench::reportRatio("memory_growth_mib_1000_vs_10_transitions", after1000 - after10, 2);
    }
}

// One walk is enough: memory does not vary from run to run as time does, and a walk takes 45 s.
BENCHMARK(RoomTransitions)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
