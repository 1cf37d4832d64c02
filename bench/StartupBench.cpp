// A windowed start: process start to the first frame of the main menu drawn and presented (the
// dummy video and audio drivers: no display or sound card is needed), against a bare SDL program
// that opens a window, loads one PNG and draws it. Each side writes to a named pipe once its first
// frame is out: the game its report, which a one-frame run writes as soon as the frame is
// presented. The clock stops at the first byte; quitting (the sound device's last buffer) is not timed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Ratios.h"

extern char** environ;

namespace {

pid_t spawnQuiet(std::vector<std::string> args) {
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
    return failed ? -1 : pid;
}

// A scratch folder holding the named pipe "first-frame" and the game's data folder.
struct Scratch {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("deepcave-startup-" + std::to_string(getpid()));
    std::filesystem::path pipe = dir / "first-frame";
    Scratch() {
        std::filesystem::create_directories(dir);
        mkfifo(pipe.c_str(), 0600);
    }
    ~Scratch() { std::filesystem::remove_all(dir); }
};

// `args` must name the scratch pipe, which the program writes to once its first frame is out.
void measure(benchmark::State& state, const Scratch& scratch, const std::vector<std::string>& args) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state) {
        const pid_t pid = spawnQuiet(args);
        // Opening waits for the writer; reading, for its first byte.
        const int in = pid > 0 ? open(scratch.pipe.c_str(), O_RDONLY | O_CLOEXEC) : -1;
        char first = 0;
        const bool spoke = in >= 0 && read(in, &first, 1) == 1;
        state.PauseTiming();
        char rest[4096];
        while (in >= 0 && read(in, rest, sizeof rest) > 0) {}
        if (in >= 0) close(in);
        int status = 0;
        if (pid > 0) waitpid(pid, &status, 0);
        state.ResumeTiming();
        if (!spoke || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("no first frame from " + args[0]).c_str());
            return;
        }
    }
}

void GameWindowedStartup(benchmark::State& state) {
    Scratch s;
    measure(state, s, {DEEPCAVE_GAME_BINARY, "--frames", "1", "--report", s.pipe.string(), "--data-dir", (s.dir / "data").string()});
}

void SdlFirstFrame(benchmark::State& state) {
    Scratch s;
    measure(state, s, {DEEPCAVE_SDL_FIRST_FRAME, DEEPCAVE_CONTENT_DIR "/tiles/cave.png", s.pipe.string()});
}

BENCHMARK(GameWindowedStartup)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SdlFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game decodes its music on a thread of its own while it starts: on one core the two would
// take turns.
const bench::AddRatio startup("windowed_startup_vs_sdl_first_frame", "GameWindowedStartup/real_time",
                              "SdlFirstFrame/real_time", 3, bench::DefaultPairs, bench::Cores::Any);

}  // namespace
