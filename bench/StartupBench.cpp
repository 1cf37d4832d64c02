// Process start to the first frame of the main menu, headless, against a minimal SDL program that
// opens a window and closes it (the dummy video driver on both sides: no display is needed).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/Ratios.h"

extern char** environ;

namespace {

bool runToEnd(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void measure(benchmark::State& state, const std::vector<std::string>& args) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state)
        if (!runToEnd(args)) {
            state.SkipWithError(("failed: " + args[0]).c_str());
            return;
        }
}

void GameStartup(benchmark::State& state) { measure(state, {DEEPCAVE_GAME_BINARY, "--headless", "--frames", "1"}); }
void SdlOpenClose(benchmark::State& state) { measure(state, {DEEPCAVE_SDL_OPEN_CLOSE}); }

BENCHMARK(GameStartup)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SdlOpenClose)->Unit(benchmark::kMillisecond)->UseRealTime();

// No target was set: the ratio is reported for the record.
const bench::AddRatio startup("startup_vs_sdl_open_close", "GameStartup/real_time", "SdlOpenClose/real_time", 0);

}  // namespace
